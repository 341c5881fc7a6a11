#pragma once
// The makeup screen: the portrait with see-through eyes, the whites behind them, the eleven
// worn layers in ten variants each, the list pictures, the category buttons and the trays.

#include "Canvas.hpp"

#include <array>
#include <cairo.h>
#include <functional>

namespace lumi::assets {

class MakeupArt {
public:
    /// Chosen variant of each category (index 1 to 11; 0 unused).
    using Look = std::array<int, 12>;
    static Look defaultLook();

    static void paintBackground(Canvas& c);
    static void paintCharacter(Canvas& c);
    static void paintEyeBack(Canvas& c);
    static void paintBottomPanel(Canvas& c);
    static void paintSidePanel(Canvas& c);
    static void paintCategoryButton(Canvas& c, int category);
    static void paintWorn(Canvas& c, int category, int variant);
    static void paintVariantCard(Canvas& c, int category, int variant);

    /// Draws, in screen points, the character wearing `look`, layered as the screen layers it.
    /// `shown`, when given, picks which worn layers are drawn.
    static void drawScene(cairo_t* cr, const Look& look, const std::function<bool(int)>& shown = {});
    /// One worn layer in screen points.
    static void drawLayer(cairo_t* cr, int category, int variant);
};

} // namespace lumi::assets
