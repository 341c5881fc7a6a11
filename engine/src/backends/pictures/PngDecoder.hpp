#pragma once

#include "engine/backends/DecodeLimit.hpp"
#include "engine/scene/Texture.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Decodes PNG bytes with libpng into straight 8-bit RGBA.
class PngDecoder {
public:
    static bool recognises(const std::uint8_t* data, std::size_t size);
    /// False with libpng's reason in `error` when the bytes do not decode whole, or when the size
    /// libpng reads is beyond `limit` (found before any row is set aside).
    static bool decode(const std::uint8_t* data, std::size_t size, const DecodeLimit& limit, Image& out,
                       std::string& error);
};

} // namespace engine
