#include "Colour.hpp"

namespace lumi::assets {

Colour Colour::hex(std::uint32_t rgb, double alpha) {
    return Colour{static_cast<double>((rgb >> 16) & 0xFF) / 255.0,
                  static_cast<double>((rgb >> 8) & 0xFF) / 255.0, static_cast<double>(rgb & 0xFF) / 255.0,
                  alpha};
}

Colour Colour::mix(const Colour& other, double t) const {
    return Colour{r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

Colour Colour::lighter(double t) const {
    return Colour{r + (1.0 - r) * t, g + (1.0 - g) * t, b + (1.0 - b) * t, a};
}

Colour Colour::darker(double t) const {
    // Multiplying keeps the hue; a touch of purple keeps shadows warm and friendly instead of muddy.
    const double k = 1.0 - t;
    return Colour{r * k + 0.06 * t, g * k * 0.96, b * k + 0.12 * t, a};
}

Colour Colour::withAlpha(double alpha) const {
    return Colour{r, g, b, alpha};
}

} // namespace lumi::assets
