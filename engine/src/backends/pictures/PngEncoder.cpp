/*
 * Turns an RGBA image into PNG bytes held in a string. The encode method points libpng at a write
 * state on its own stack, then runs the one step that can jump; libpng hands finished pieces to
 * the append callback, which grows a plain buffer. Success copies that buffer into the caller's
 * string, failure copies the recorded reason, and both paths free it.
 */
#include "PngEncoder.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <vector>

namespace engine {

namespace {

// As in decoding, libpng's error function jumps back to the step's setjmp; the step holds no object
// with a destructor and the bytes are gathered in plain memory, grown with realloc, so a jump
// skips nothing that needed running and no exception ever meets libpng's C frames.

struct PngWriteState {
    // Owned here until encode frees it. `size` never exceeds `capacity`, so the unsigned `capacity
    // - size` cannot wrap.
    unsigned char* bytes;
    std::size_t size;
    std::size_t capacity;
    char error[200];
};

void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    // The first message is kept; a later one does not overwrite it.
    if (state != nullptr && state->error[0] == '\0') {
        std::snprintf(state->error, sizeof state->error, "%s", message != nullptr ? message : "unknown");
    }
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void appendToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    if (length > state->capacity - state->size) {
        std::size_t capacity = state->capacity == 0 ? 4096 : state->capacity;
        // Doubles until the piece fits behind what is already stored: an empty buffer given 10000
        // bytes goes 4096, 8192, 16384.
        while (length > capacity - state->size) {
            if (capacity > SIZE_MAX / 2) {
                png_error(png, "the picture is too large to encode");
            }
            capacity *= 2;
        }
        // A failed realloc leaves the old block allocated, so `state->bytes` is replaced only
        // after the check and encode can still free it.
        auto* grown = static_cast<unsigned char*>(std::realloc(state->bytes, capacity));
        if (grown == nullptr) {
            png_error(png, "out of memory for the encoded picture");
        }
        state->bytes = grown;
        state->capacity = capacity;
    }
    std::memcpy(state->bytes + state->size, data, length);
    state->size += length;
}

// Memory needs no flushing, but a null callback would make libpng fall back to its own, which
// takes the io pointer for a FILE.
void flushNothing(png_structp) {}

bool writeImage(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

} // namespace

bool PngEncoder::encode(const Image& image, std::string& bytes, std::string& error) {
    bytes.clear();
    PngWriteState state{nullptr, 0, 0, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    if (png == nullptr) {
        error = "libpng could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "libpng could not start";
        return false;
    }
    png_set_write_fn(png, &state, appendToMemory, flushNothing);
    // libpng reads the rows only; it never writes through these pointers.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // Rows are packed with no padding, four bytes a pixel: at width 10, row 2 starts at byte
        // 80.
        rows[y] = const_cast<png_bytep>(image.pixels.data() + y * static_cast<std::size_t>(image.width) * 4);
    }
    const bool ok = writeImage(png, info, static_cast<png_uint_32>(image.width),
                               static_cast<png_uint_32>(image.height), rows.data());
    png_destroy_write_struct(&png, &info);
    if (ok) {
        bytes.assign(reinterpret_cast<const char*>(state.bytes), state.size);
    } else {
        error = state.error[0] != '\0' ? state.error : "the PNG could not be encoded";
    }
    std::free(state.bytes);
    return ok && !bytes.empty();
}

} // namespace engine
