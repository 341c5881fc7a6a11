#pragma once

#include "engine/backends/PictureCodec.hpp"

namespace engine {

/// Decodes and encodes nothing, for a host with no pictures: every picture the game asks for is
/// the texture cache's placeholder, and a capture is reported as not written.
class NullPictureCodec : public PictureCodec {
public:
    std::string name() const override { return "no pictures"; }
    using PictureCodec::decode;
    bool decode(const std::uint8_t* data, std::size_t size, PixelFormat format, const DecodeLimit& limit,
                Image& out, std::string& error) const override;
    bool encodePng(const Image& image, std::string& bytes, std::string& error) const override;
};

} // namespace engine
