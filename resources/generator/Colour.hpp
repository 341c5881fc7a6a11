#pragma once
// A straight-alpha colour for the drawings, with the few tints the flat style needs.

#include <cstdint>

namespace lumi::assets {

struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    /// 0xRRGGBB.
    static Colour hex(std::uint32_t rgb, double alpha = 1.0);
    /// Mixed toward `other` by t (0 keeps this colour, 1 gives `other`); alpha mixes too.
    Colour mix(const Colour& other, double t) const;
    /// Toward white by t.
    Colour lighter(double t) const;
    /// Toward a deeper shade of the same hue by t (not toward grey), for outlines and shading.
    Colour darker(double t) const;
    Colour withAlpha(double alpha) const;
};

} // namespace lumi::assets
