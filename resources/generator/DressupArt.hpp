#pragma once
// The dress-up screen: the whole figure, seven worn layers in ten variants each, the list
// pictures, the category buttons and the tray.

#include "Canvas.hpp"

#include <array>
#include <cairo.h>

namespace lumi::assets {

class DressupArt {
public:
    /// Chosen variant of each category (index 1 to 7; 0 unused).
    using Look = std::array<int, 8>;
    /// What the screen wears when built on a fresh run: outfit 10, everything else 1.
    static Look defaultLook();

    static void paintBackground(Canvas& c);
    static void paintBody(Canvas& c);
    static void paintSidePanel(Canvas& c);
    static void paintCategoryButton(Canvas& c, int category);
    /// The category button, its shadow included, `extent` points from its centre at the origin
    /// to its edge (the button's picture is drawn at 46 of its 48), in local space, y up.
    static void drawCategoryButton(cairo_t* cr, double extent, int category);
    static void paintWorn(Canvas& c, int category, int variant);
    static void paintVariantCard(Canvas& c, int category, int variant);

    /// Draws, in screen points, the figure wearing `look`, layered as the screen layers it.
    static void drawScene(cairo_t* cr, const Look& look);
    static void drawLayer(cairo_t* cr, int category, int variant);
    /// A dress-on-a-hanger pictogram `size` across, centred at the origin.
    static void drawPictogram(cairo_t* cr, double size);
};

} // namespace lumi::assets
