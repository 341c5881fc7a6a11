#pragma once

#include "engine/scene/Texture.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Decodes the first image of TIFF bytes with libtiff into 8-bit RGBA, top row first.
class TiffDecoder {
public:
    static bool recognises(const std::uint8_t* data, std::size_t size);
    /// False with libtiff's first complaint in `error` when the bytes do not decode whole.
    static bool decode(const std::uint8_t* data, std::size_t size, Image& out, std::string& error);
};

} // namespace engine
