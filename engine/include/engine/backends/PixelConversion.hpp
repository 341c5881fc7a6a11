#pragma once

#include "engine/backends/PixelFormat.hpp"
#include "engine/scene/Texture.hpp"

#include <cstdint>

namespace engine {

/// Turns a picture from one pixel format into the other, in place.
class PixelConversion {
public:
    /// `colour` times `alpha` / 255, rounded to nearest.
    static std::uint8_t premultiply(std::uint8_t colour, std::uint8_t alpha);
    /// The straight colour whose premultiplied value is `colour`, rounded to nearest and held to
    /// 255; 0 where the pixel is clear (its colour is gone).
    static std::uint8_t unpremultiply(std::uint8_t colour, std::uint8_t alpha);
    /// Converts every pixel of `image` into `format` and records it; nothing when it already is.
    static void convert(Image& image, PixelFormat format);
};

} // namespace engine
