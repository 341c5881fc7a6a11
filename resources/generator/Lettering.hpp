#pragma once
// The game's name in round, bubbly letters, drawn as strokes so it needs no font.

#include <cairo.h>

namespace lumi::assets {

class Lettering {
public:
    /// Width of the name in letter-height units (letters are 1 unit tall).
    static double width();
    /// Draws the name with its baseline's left end at (x, y), letters `height` tall. `shine`
    /// (0 to 1, negative for none) places a gleam sweeping across the letters; `bounce` lifts
    /// alternate letters by that fraction of their height.
    static void draw(cairo_t* cr, double x, double y, double height, double shine, double bounce);
};

} // namespace lumi::assets
