#pragma once
// The spa facial: the close-up face, its blemishes, the face masks, the towel, the tray and the
// twelve tools. Each tool picture puts its working end where the game's hit probe goes relative
// to the finger (see Layout.hpp).

#include "Canvas.hpp"
#include "Layout.hpp"

#include <cairo.h>
#include <string>

namespace lumi::assets {

class SpaArt {
public:
    static void paintPanel(Canvas& c);
    static void paintCharacter(Canvas& c);
    static void paintPimple(Canvas& c);
    /// `right`: the shadow under the eye on the screen's right.
    static void paintShadow(Canvas& c, bool right);
    /// `characterLeft`: "brow_left.png", on the screen's right.
    static void paintBushyBrow(Canvas& c, bool characterLeft);
    static void paintMask(Canvas& c, int mask);
    static void paintTowel(Canvas& c);
    static void paintWaterDrops(Canvas& c);
    static void paintDirt(Canvas& c, int n);
    static void paintPluckedHair(Canvas& c);
    static void paintIcon(Canvas& c, int tool);
    /// Tool n's picture; `frame` 1 is the second pad (tool 8) or the pinched tweezers (tool 10).
    static void paintTool(Canvas& c, int tool, int frame);
    static layout::Sz toolSize(int tool, int frame);
    static std::string toolRole(int tool, int frame);

    /// The face in screen points wearing the towel and the cucumber pads, for the spa card.
    static void drawCardScene(cairo_t* cr);
    /// A towel-and-bubbles pictogram `size` across, centred at the origin.
    static void drawPictogram(cairo_t* cr, double size);
};

} // namespace lumi::assets
