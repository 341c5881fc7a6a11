/*
 * Converts image pixels in place between straight and premultiplied alpha, rounding to nearest.
 */
#include "engine/backends/PixelConversion.hpp"

#include <algorithm>

namespace engine {

std::uint8_t PixelConversion::premultiply(std::uint8_t colour, std::uint8_t alpha) {
    // Adding 127 rounds: 200 at alpha 128 is 25727 / 255, which gives 100.
    return static_cast<std::uint8_t>((unsigned{colour} * alpha + 127u) / 255u);
}

std::uint8_t PixelConversion::unpremultiply(std::uint8_t colour, std::uint8_t alpha) {
    if (alpha == 0) {
        return 0;
    }
    // Going back, 100 at alpha 128 gives 199, not 200: a round trip can lose a little. The minimum
    // holds a colour greater than its alpha at 255.
    return static_cast<std::uint8_t>(std::min(255u, (unsigned{colour} * 255u + alpha / 2u) / alpha));
}

void PixelConversion::convert(Image& image, PixelFormat format) {
    if (image.format == format) {
        return;
    }
    const bool toPremultiplied = format == PixelFormat::PremultipliedRgba;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const std::uint8_t alpha = image.pixels[i + 3];
        // Opaque pixels are the same in both formats; most of a picture is opaque or clear.
        if (alpha == 255) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            std::uint8_t& colour = image.pixels[i + c];
            colour = toPremultiplied ? premultiply(colour, alpha) : unpremultiply(colour, alpha);
        }
    }
    image.format = format;
}

} // namespace engine
