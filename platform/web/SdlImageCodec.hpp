#pragma once

#include "engine/backends/PictureCodec.hpp"

namespace web {

/// Pictures through SDL_image (its bundled PNG decoder and encoder), the picture library the
/// browser build already has: the engine's own codec needs libpng and libtiff, which the page
/// would carry only for this. PNG is lossless, so the game's pictures come out the same pixels as
/// on the desktop. TIFF (which particle editors may embed) is not read here: such a picture fails
/// to decode and is drawn as the missing-picture checker.
class SdlImageCodec : public engine::PictureCodec {
public:
    std::string name() const override { return "SDL_image"; }
    using engine::PictureCodec::decode;
    bool decode(const std::uint8_t* data, std::size_t size, engine::PixelFormat format,
                const engine::DecodeLimit& limit, engine::Image& out, std::string& error) const override;
    bool encodePng(const engine::Image& image, std::string& bytes, std::string& error) const override;
};

} // namespace web
