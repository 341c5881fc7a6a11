#pragma once

#include "engine/backends/PictureCodec.hpp"

namespace engine {

/// Pictures through libpng and libtiff, the libraries SDL_image decodes with, so pictures come out
/// the same pixels they did when SDL_image decoded them: PNG of every colour type and bit depth
/// (palettes expanded, grey made RGB, 16 bits cut to 8, a transparent colour made alpha, interlacing
/// undone) and TIFF of any kind libtiff reads (uncompressed or compressed, as particle editors
/// embed them). Encodes 8-bit RGBA PNG.
class PngTiffCodec : public PictureCodec {
public:
    std::string name() const override { return "libpng and libtiff"; }
    using PictureCodec::decode;
    bool decode(const std::uint8_t* data, std::size_t size, PixelFormat format, const DecodeLimit& limit,
                Image& out, std::string& error) const override;
    bool encodePng(const Image& image, std::string& bytes, std::string& error) const override;
};

} // namespace engine
