/*
 * Turns PNG or TIFF bytes into pixels of the format the caller asks for, and pixels back into PNG
 * bytes. Decoding tries the PNG check first, then TIFF, and converts the winner's result once.
 * Encoding converts to straight colour before PngEncoder runs; neither method keeps state between
 * calls.
 */
#include "engine/pictures/PngTiffCodec.hpp"

#include "PngDecoder.hpp"
#include "PngEncoder.hpp"
#include "TiffDecoder.hpp"
#include "engine/backends/PixelConversion.hpp"

#include <cstring>

namespace engine {

bool PngTiffCodec::decode(const std::uint8_t* data, std::size_t size, PixelFormat format,
                          const DecodeLimit& limit, Image& out, std::string& error) const {
    if (data == nullptr || size == 0) {
        error = "there are no picture bytes";
        return false;
    }
    const DecodeLimit held = limit.within(DecodeLimit::codecs());
    // Decoding goes into a local, so a failure leaves the caller's `out` untouched.
    Image decoded;
    bool ok = false;
    if (PngDecoder::recognises(data, size)) {
        ok = PngDecoder::decode(data, size, held, decoded, error);
    } else if (TiffDecoder::recognises(data, size)) {
        ok = TiffDecoder::decode(data, size, held, decoded, error);
    } else {
        error = "neither a PNG nor a TIFF";
    }
    if (!ok) {
        return false;
    }
    // Once, here, so no frame multiplies a pixel again.
    PixelConversion::convert(decoded, format);
    out = std::move(decoded);
    return true;
}

bool PngTiffCodec::encodePng(const Image& image, std::string& bytes, std::string& error) const {
    // Cleared before the checks, so a refused image leaves no earlier bytes behind.
    bytes.clear();
    if (image.empty() || image.pixels.size() != image.byteCount()) {
        error = "there is no picture to encode";
        return false;
    }
    // Straight pixels skip the full copy that conversion needs because `image` is const.
    if (image.format == PixelFormat::StraightRgba) {
        return PngEncoder::encode(image, bytes, error);
    }
    // A file holds straight colour: the premultiplied pixels are turned back first.
    Image straight = image;
    PixelConversion::convert(straight, PixelFormat::StraightRgba);
    return PngEncoder::encode(straight, bytes, error);
}

} // namespace engine
