#pragma once
// The accessories both the makeup portrait and the dress-up figure wear (they share the head
// accessory, earring and necklace counters): ten of each, drawn around the wearer's head or
// neck so the same variant looks the same on both.

#include "Layout.hpp"

#include <cairo.h>

namespace lumi::assets {

/// Where a necklace lies: the front of the neck's base, and the size of the wearer.
struct NeckFrame {
    double x;
    double y;
    double scale;
};

class AccessoryArt {
public:
    /// On the head, within x -1..1 and y 0.75..1.8 of its half width.
    static void headpiece(cairo_t* cr, const layout::Head& h, int variant);
    /// Hanging from both ear lobes, within y -1.15..-0.2.
    static void earrings(cairo_t* cr, const layout::Head& h, int variant);
    /// Around the neck, within x -90..78 and y -125..15 of the frame (times its scale).
    static void necklace(cairo_t* cr, const NeckFrame& f, int variant);
};

} // namespace lumi::assets
