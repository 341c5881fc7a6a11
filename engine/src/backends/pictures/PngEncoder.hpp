#pragma once

#include "engine/scene/Texture.hpp"

#include <string>

namespace engine {

/// Encodes straight 8-bit RGBA as a PNG with libpng.
class PngEncoder {
public:
    /// False with libpng's reason in `error`; `bytes` is then empty.
    static bool encode(const Image& image, std::string& bytes, std::string& error);
};

} // namespace engine
