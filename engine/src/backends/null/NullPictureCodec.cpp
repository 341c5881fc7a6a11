/*
 * Fails every decode and encode with a fixed error text and a false return, without looking at the
 * input.
 */
#include "engine/null/NullPictureCodec.hpp"

namespace engine {

// The caller's image stays exactly as it was passed in.
bool NullPictureCodec::decode(const std::uint8_t* /*data*/, std::size_t /*size*/, PixelFormat /*format*/,
                              const DecodeLimit& /*limit*/, Image& /*out*/, std::string& error) const {
    error = "this host decodes no pictures";
    return false;
}

bool NullPictureCodec::encodePng(const Image& /*image*/, std::string& bytes, std::string& error) const {
    // A reused string would otherwise still hold earlier bytes after the failure.
    bytes.clear();
    error = "this host encodes no pictures";
    return false;
}

} // namespace engine
