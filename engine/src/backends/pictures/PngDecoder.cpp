#include "PngDecoder.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace engine {

namespace {

// libpng reports a fault by calling the error function, which must not return: it jumps back to
// the setjmp of the step that was running. Everything the jump passes over is plain data, and the
// steps that set a jump point hold no object with a destructor, so nothing is skipped that needed
// running. The picture's memory is owned by the caller, outside the steps.

/// What the read callback and the error function share; plain data only.
struct PngReadState {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    char error[200];
};

void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
    if (state != nullptr && state->error[0] == '\0') {
        std::snprintf(state->error, sizeof state->error, "%s", message != nullptr ? message : "unknown");
    }
    png_longjmp(png, 1);
}

/// Warnings (a damaged ancillary chunk, say) are about pictures that still decode.
void onPngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (length > state->size - state->at) {
        png_error(png, "the picture ends early");
    }
    std::memcpy(out, state->data + state->at, length);
    state->at += length;
}

/// The decoded rows' layout once libpng has been told how to lay them out.
struct PngLayout {
    png_uint_32 width;
    png_uint_32 height;
    png_size_t rowBytes;
    int channels;
    int bitDepth;
};

/// Reads the header and asks for 8-bit RGBA rows, as SDL_image did: palettes expanded, grey made
/// RGB, 16 bits a sample cut to their high 8, a transparent colour or palette entries made alpha,
/// and opaque alpha added where the picture has none. Gamma is left alone, as it was.
bool readLayout(png_structp png, png_infop info, PngLayout* layout) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_info(png, info);
    const png_byte colourType = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    layout->width = png_get_image_width(png, info);
    layout->height = png_get_image_height(png, info);
    layout->rowBytes = png_get_rowbytes(png, info);
    layout->channels = png_get_channels(png, info);
    layout->bitDepth = png_get_bit_depth(png, info);
    return true;
}

/// Decodes every row (every pass of an interlaced picture). What follows the image data is not
/// read: a picture cut short after it still shows, as it did.
bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

} // namespace

bool PngDecoder::recognises(const std::uint8_t* data, std::size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool PngDecoder::decode(const std::uint8_t* data, std::size_t size, const DecodeLimit& limit, Image& out,
                        std::string& error) {
    PngReadState state{data, size, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    if (png == nullptr) {
        error = "libpng could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "libpng could not start";
        return false;
    }
    png_set_read_fn(png, &state, readFromMemory);
    // libpng itself then refuses a header beyond the limit's sides, as it reads it; the area is
    // checked below, still before a row is set aside.
    const auto side = static_cast<png_uint_32>(std::min<std::uint64_t>(limit.maxSide(), PNG_UINT_31_MAX));
    png_set_user_limits(png, side, side);
    PngLayout layout{};
    bool ok = readLayout(png, info, &layout);
    if (ok && !limit.allows(layout.width, layout.height)) {
        std::snprintf(state.error, sizeof state.error,
                      "a picture of %u x %u is more than it may be decoded at",
                      static_cast<unsigned>(layout.width), static_cast<unsigned>(layout.height));
        ok = false;
    }
    if (ok && (layout.channels != 4 || layout.bitDepth != 8 || layout.width == 0 || layout.height == 0 ||
               layout.rowBytes != static_cast<png_size_t>(layout.width) * 4)) {
        std::snprintf(state.error, sizeof state.error, "libpng made %d channels of %d bits, not RGBA",
                      layout.channels, layout.bitDepth);
        ok = false;
    }
    Image image;
    if (ok) {
        image.width = static_cast<int>(layout.width);
        image.height = static_cast<int>(layout.height);
        image.pixels.resize(static_cast<std::size_t>(layout.rowBytes) * layout.height);
        std::vector<png_bytep> rows(layout.height);
        for (png_uint_32 y = 0; y < layout.height; ++y) {
            rows[y] = image.pixels.data() + static_cast<std::size_t>(y) * layout.rowBytes;
        }
        ok = readRows(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = state.error[0] != '\0' ? state.error : "the PNG does not decode";
        return false;
    }
    out = std::move(image);
    return true;
}

} // namespace engine
