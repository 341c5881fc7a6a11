#pragma once

#include "engine/backends/DecodeLimit.hpp"
#include "engine/backends/PixelFormat.hpp"
#include "engine/scene/Texture.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Turns picture files into pixels and pixels into PNG files: a backend, so the engine itself
/// needs no picture library. The director holds the one a host hands it (EngineServices::pictures).
/// Its methods are called from several threads at once (captures are encoded on a worker), so an
/// implementation keeps no state between calls.
class PictureCodec {
public:
    virtual ~PictureCodec() = default;
    /// Which codec this is, for logs.
    virtual std::string name() const = 0;
    /// Decodes the bytes of a PNG or a TIFF into 8-bit RGBA rows, top row first, in `format`. False
    /// with the reason in `error` when they do not decode; `out` is then left as it was. Any bytes
    /// at all may come in (a damaged file, an embedded picture from a definition found anywhere):
    /// they fail, they never crash. A picture larger than `limit` (or than DecodeLimit::codecs(),
    /// whichever is tighter), by the size the decoding library itself reads, fails before memory
    /// for its pixels is set aside.
    virtual bool decode(const std::uint8_t* data, std::size_t size, PixelFormat format,
                        const DecodeLimit& limit, Image& out, std::string& error) const = 0;
    /// The same, held only to DecodeLimit::codecs().
    bool decode(const std::uint8_t* data, std::size_t size, PixelFormat format, Image& out,
                std::string& error) const {
        return decode(data, size, format, DecodeLimit::codecs(), out, error);
    }
    /// Encodes `image` as an 8-bit RGBA PNG with straight alpha (whatever its format). False with
    /// the reason in `error` when it cannot; `bytes` then holds nothing.
    virtual bool encodePng(const Image& image, std::string& bytes, std::string& error) const = 0;
};

} // namespace engine
