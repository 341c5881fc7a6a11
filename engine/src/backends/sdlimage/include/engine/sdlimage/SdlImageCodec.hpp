#pragma once

#include "engine/backends/PictureCodec.hpp"

namespace engine {

/// Pictures through SDL_image (its bundled PNG decoder and encoder), for a host that has SDL_image
/// and not libpng and libtiff (the browser build, where PngTiffCodec would bring both only for
/// this). PNG is lossless, so the game's pictures come out the same pixels as
/// on the desktop. TIFF (which particle editors may embed) is not read here: such a picture fails
/// to decode and is drawn as the missing-picture checker.
class SdlImageCodec : public PictureCodec {
public:
    std::string name() const override { return "SDL_image"; }
    using PictureCodec::decode;
    bool decode(const std::uint8_t* data, std::size_t size, PixelFormat format, const DecodeLimit& limit,
                Image& out, std::string& error) const override;
    bool encodePng(const Image& image, std::string& bytes, std::string& error) const override;
};

} // namespace engine
