#include "engine/sdlimage/SdlImageCodec.hpp"

#include "engine/backends/PixelConversion.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <limits>

namespace engine {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

/// A write-only SDL stream that appends to a string: IMG_SavePNG_RW writes the whole file through it.
struct StringSink {
    static Sint64 size(SDL_RWops*) { return -1; }
    static Sint64 seek(SDL_RWops*, Sint64, int) { return -1; }
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t write(SDL_RWops* context, const void* from, size_t size, size_t count) {
        auto* bytes = static_cast<std::string*>(context->hidden.unknown.data1);
        bytes->append(static_cast<const char*>(from), size * count);
        return count;
    }
    static int close(SDL_RWops* context) {
        SDL_FreeRW(context);
        return 0;
    }
};

} // namespace

bool SdlImageCodec::decode(const std::uint8_t* data, std::size_t size, PixelFormat format,
                           const DecodeLimit& limit, Image& out, std::string& error) const {
    if (data == nullptr || size == 0) {
        error = "there are no picture bytes";
        return false;
    }
    // SDL_image guesses from the bytes; only a PNG is accepted, as the desktop accepts only PNG
    // and TIFF, so other kinds fail the same way everywhere.
    if (size < sizeof(kPngSignature) || std::memcmp(data, kPngSignature, sizeof(kPngSignature)) != 0) {
        error = "not a PNG";
        return false;
    }
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "the picture is too large";
        return false;
    }
    // SDL_image sets the surface aside at the size of the first IHDR, which directly follows the
    // signature and its own length and type; a second IHDR is refused by its decoder.
    constexpr std::size_t kIhdrEnd = 8 + 4 + 4 + 8;
    const auto big32 = [data](std::size_t at) {
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
               (std::uint32_t{data[at + 2]} << 8) | data[at + 3];
    };
    const DecodeLimit held = limit.within(DecodeLimit::codecs());
    if (size < kIhdrEnd) {
        error = "the PNG ends before its header";
        return false;
    }
    if (!held.allows(big32(16), big32(20))) {
        error = "the PNG claims more pixels than it may be decoded at";
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* loaded = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    if (loaded == nullptr) {
        error = std::string("the PNG does not decode: ") + IMG_GetError();
        return false;
    }
    // R, G, B, A in memory order whatever the source kind: palettes and grey expanded, a
    // transparent colour made alpha by the conversion, as libpng's transformations do on the desktop.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = std::string("the PNG cannot be made RGBA: ") + SDL_GetError();
        return false;
    }
    Image decoded;
    decoded.width = rgba->w;
    decoded.height = rgba->h;
    decoded.format = PixelFormat::StraightRgba;
    decoded.pixels.resize(decoded.byteCount());
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(decoded.pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                    rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), rowBytes);
    }
    SDL_FreeSurface(rgba);
    if (decoded.empty()) {
        error = "the PNG has no pixels";
        return false;
    }
    // Once, here, so no frame multiplies a pixel again.
    PixelConversion::convert(decoded, format);
    out = std::move(decoded);
    return true;
}

bool SdlImageCodec::encodePng(const Image& image, std::string& bytes, std::string& error) const {
    bytes.clear();
    if (image.empty() || image.pixels.size() != image.byteCount()) {
        error = "there is no picture to encode";
        return false;
    }
    // A file holds straight colour: premultiplied pixels are turned back first.
    Image straight = image;
    PixelConversion::convert(straight, PixelFormat::StraightRgba);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(straight.pixels.data(), straight.width, straight.height, 32,
                                           straight.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_RWops* sink = SDL_AllocRW();
    if (sink == nullptr) {
        SDL_FreeSurface(surface);
        error = SDL_GetError();
        return false;
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->size = StringSink::size;
    sink->seek = StringSink::seek;
    sink->read = StringSink::read;
    sink->write = StringSink::write;
    sink->close = StringSink::close;
    sink->hidden.unknown.data1 = &bytes;
    // The stream is closed by the call (freesrc 1), whatever happens.
    const int result = IMG_SavePNG_RW(surface, sink, 1);
    SDL_FreeSurface(surface);
    if (result != 0 || bytes.empty()) {
        error = std::string("the PNG could not be encoded: ") + IMG_GetError();
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace engine
