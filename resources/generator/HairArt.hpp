#pragma once
// The ten hairstyles. Both the makeup portrait and the dress-up figure wear them (they share the
// hair counter), so each is drawn around a head (centre and half width) and frames the face:
// the face below the style's hairline is left clear, and the hair covers the whole scalp.

#include "Colour.hpp"
#include "Layout.hpp"

#include <cairo.h>

namespace lumi::assets {

class HairArt {
public:
    static constexpr int kStyles = 10;
    /// Draws style `variant` (1 to 10) on the head `h` in the current user space.
    static void draw(cairo_t* cr, const layout::Head& h, int variant);
    static Colour colour(int variant);
};

} // namespace lumi::assets
