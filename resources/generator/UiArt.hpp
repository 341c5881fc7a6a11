#pragma once
// Buttons, panels, cards and the title: round buttons with clear pictograms, nothing to read.

#include "Canvas.hpp"
#include "Colour.hpp"

#include <cairo.h>
#include <functional>
#include <string_view>

namespace lumi::assets {

class UiArt {
public:
    // Pieces other screens' art builds on (local space: origin at the centre, y up).
    /// A round button reaching `extent` from its centre: soft shadow, white rim, tinted face
    /// with a gleam.
    static void badge(cairo_t* cr, double extent, const Colour& tint);
    /// A list picture's card, `w` x `h`: white with a tinted border, a tinted window in which
    /// `drawInside` paints in screen space, cropped so that the screen point (cropX, cropY) is the
    /// window's top-left corner and `cropWidth` screen points fill its width, and a gloss on top.
    static void variantCard(cairo_t* cr, double w, double h, const Colour& tint, double cropX, double cropY,
                            double cropWidth, const std::function<void(cairo_t*)>& drawInside);
    /// A counter along the bottom of a screen, `w` x `h`, filling its picture.
    static void shelf(cairo_t* cr, double w, double h, const Colour& top, const Colour& edge);
    /// A tall rounded tray for a scroll list.
    static void sideTray(cairo_t* cr, double w, double h, const Colour& fill, const Colour& edge);

    static void paintButtonPanel(Canvas& c);
    static void paintMoreApps(Canvas& c);
    static void paintSpeaker(Canvas& c, bool on);
    static void paintPlay(Canvas& c);
    /// Title frame 0, 1 or 2: the name with a sparkle travelling over it.
    static void paintTitle(Canvas& c, int frame);
    /// The card of the activity in folder `activity` ("spa", "makeup", ...), frame 0 or 1 (the
    /// lights alternate).
    static void paintCard(Canvas& c, std::string_view activity, int frame);
    static void paintArrow(Canvas& c);
    static void paintHome(Canvas& c);
    /// Settings-panel button n (1 settings, 2 level, 3 music, 4 share); `on` for the music switch.
    static void paintSetting(Canvas& c, int n, bool on);

private:
    static void cardFrame(cairo_t* cr, double w, double h, const Colour& tint);
    static void cardWindow(cairo_t* cr, double w, double h);
    static void cardGloss(cairo_t* cr, double w, double h);
};

} // namespace lumi::assets
