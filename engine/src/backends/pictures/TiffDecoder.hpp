#pragma once

#include "engine/backends/DecodeLimit.hpp"
#include "engine/scene/Texture.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Decodes the first image of TIFF bytes with libtiff into 8-bit RGBA, top row first.
class TiffDecoder {
public:
    static bool recognises(const std::uint8_t* data, std::size_t size);
    /// False with libtiff's first complaint in `error` when the bytes do not decode whole; before
    /// any pixel is set aside, false when the size libtiff reads is beyond `limit` or its strips
    /// (or tiles) cannot hold the picture they are said to.
    static bool decode(const std::uint8_t* data, std::size_t size, const DecodeLimit& limit, Image& out,
                       std::string& error);
};

} // namespace engine
