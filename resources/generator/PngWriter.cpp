/*
 * Converts a cairo image surface to packed 8-bit rows and has libpng write them. write() first
 * scans for transparency to choose three or four channels, then undoes cairo's premultiplied alpha
 * into its own buffer, and opens the file only once the pixels are ready. The libpng calls that
 * may fail sit in writeRows(), which reports failure as false, so write() can release the structs
 * and the file on one path.
 */
#include "PngWriter.hpp"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <png.h>
#include <vector>

namespace lumi::assets {

namespace {

// libpng reports an error by jumping back to the setjmp of writeRows; that function holds no
// object with a destructor, so the jump skips nothing that needed running and no exception ever
// meets libpng's C frames.

void onPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Passing an empty handler keeps libpng from printing warnings to stderr, as it does by default.
void onPngWarning(png_structp, png_const_charp) {}

bool writeRows(png_structp png, png_infop info, std::FILE* file, png_uint_32 width, png_uint_32 height,
               int colourType, png_bytepp rows) {
    // A failing call below lands here a second time with a nonzero result, so this has to run
    // before any of them.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    // libpng keeps the row pointers without copying the pixels, so the caller's buffers must
    // outlive png_write_png.
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

/// A premultiplied channel back to straight alpha, rounded as cairo's own writer rounds it.
std::uint8_t straight(std::uint32_t premultiplied, std::uint32_t alpha) {
    // Adding alpha / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha
    // must not be 0, which the caller handles separately.
    return static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha);
}

} // namespace

bool PngWriter::write(cairo_surface_t* surface, const std::string& path) {
    // Pending drawing has to reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (data == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    auto pixel = [&](std::size_t x, std::size_t y) {
        // The stride counts bytes and may include padding, so the row is found on the byte pointer
        // before the cast to whole pixels.
        return reinterpret_cast<const std::uint32_t*>(data + y * static_cast<std::size_t>(stride))[x];
    };
    bool opaque = true;
    for (std::size_t y = 0; y < h && opaque; ++y) {
        for (std::size_t x = 0; x < w && opaque; ++x) {
            opaque = (pixel(x, y) >> 24) == 255;
        }
    }
    const std::size_t channels = opaque ? 3 : 4;
    std::vector<png_byte> bytes(w * h * channels);
    std::vector<png_bytep> rows(h);
    for (std::size_t y = 0; y < h; ++y) {
        png_byte* out = bytes.data() + y * w * channels;
        rows[y] = out;
        for (std::size_t x = 0; x < w; ++x, out += channels) {
            const std::uint32_t p = pixel(x, y);
            const std::uint32_t a = p >> 24;
            if (a == 0) {
                out[0] = out[1] = out[2] = 0;
            } else {
                out[0] = straight((p >> 16) & 0xFF, a);
                out[1] = straight((p >> 8) & 0xFF, a);
                out[2] = straight(p & 0xFF, a);
            }
            if (!opaque) {
                out[3] = static_cast<png_byte>(a);
            }
        }
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    const bool written =
        info != nullptr &&
        writeRows(png, info, file, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                  opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, rows.data());
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only at fclose, so a full disk can show up here first.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

} // namespace lumi::assets
