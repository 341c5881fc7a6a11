#pragma once
// A built-in 5 x 7 pixel font for the contact sheet's labels, so the sheet looks the same on every
// machine whatever fonts are installed.

#include "Colour.hpp"

#include <cairo.h>
#include <string_view>

namespace lumi::assets {

class PixelFont {
public:
    /// Advance of one character at `scale`, in pixels.
    static int advance(int scale) { return 6 * scale; }
    /// Draws `text` with its top-left corner at (x, y) in device pixels (y down).
    static void draw(cairo_t* cr, double x, double y, std::string_view text, int scale, const Colour& c);
};

} // namespace lumi::assets
