#pragma once
// Picture files made byte by byte in the tests, so each case is exactly the colour type, bit depth,
// transparency, interlacing or compression it names, whatever encoder is installed. Header-only:
// the SDL backend's tests compare the codec with SDL_image on the same files.

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace picturebytes {

inline void putBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

inline void pngChunk(std::string& out, const char* type, const std::string& body) {
    putBig32(out, static_cast<std::uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    putBig32(out, static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(typed.data()),
                                                   static_cast<uInt>(typed.size()))));
}

inline std::string zlibCompress(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

/// A PNG described by its pixels' sample values (one to four a pixel, by colour type), packed at
/// `bitDepth` and, when `interlaced`, laid out in the seven Adam7 passes.
struct Png {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colourType = 6; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
    std::vector<std::uint8_t> palette;      // PLTE: R, G, B a entry
    std::vector<std::uint8_t> transparency; // tRNS body as stored
    std::vector<std::uint16_t> samples;     // row after row, pixel after pixel

    int samplesPerPixel() const {
        switch (colourType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
        }
    }

    /// One scanline (filter byte "none" first) of the pixels at columns x0, x0 + dx, ... of row y.
    std::string scanline(int y, int x0, int dx) const {
        std::string line(1, '\0');
        int bits = 0;
        unsigned accumulator = 0;
        for (int x = x0; x < width; x += dx) {
            for (int s = 0; s < samplesPerPixel(); ++s) {
                const std::uint16_t value =
                    samples[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)) *
                                static_cast<std::size_t>(samplesPerPixel()) +
                            static_cast<std::size_t>(s)];
                if (bitDepth == 16) {
                    line.push_back(static_cast<char>(value >> 8));
                    line.push_back(static_cast<char>(value & 0xff));
                } else if (bitDepth == 8) {
                    line.push_back(static_cast<char>(value));
                } else {
                    accumulator = (accumulator << bitDepth) | value;
                    bits += bitDepth;
                    if (bits == 8) {
                        line.push_back(static_cast<char>(accumulator));
                        accumulator = 0;
                        bits = 0;
                    }
                }
            }
        }
        if (bits > 0) {
            line.push_back(static_cast<char>(accumulator << (8 - bits)));
        }
        return line;
    }

    std::string bytes() const {
        std::string out = "\x89PNG\r\n\x1a\n";
        std::string header;
        putBig32(header, static_cast<std::uint32_t>(width));
        putBig32(header, static_cast<std::uint32_t>(height));
        header.push_back(static_cast<char>(bitDepth));
        header.push_back(static_cast<char>(colourType));
        header.push_back('\0');
        header.push_back('\0');
        header.push_back(interlaced ? '\1' : '\0');
        pngChunk(out, "IHDR", header);
        if (!palette.empty()) {
            pngChunk(out, "PLTE", std::string(palette.begin(), palette.end()));
        }
        if (!transparency.empty()) {
            pngChunk(out, "tRNS", std::string(transparency.begin(), transparency.end()));
        }
        std::string raw;
        if (!interlaced) {
            for (int y = 0; y < height; ++y) {
                raw += scanline(y, 0, 1);
            }
        } else {
            struct Pass {
                int x0, y0, dx, dy;
            };
            for (const Pass p : {Pass{0, 0, 8, 8}, Pass{4, 0, 8, 8}, Pass{0, 4, 4, 8}, Pass{2, 0, 4, 4},
                                 Pass{0, 2, 2, 4}, Pass{1, 0, 2, 2}, Pass{0, 1, 1, 2}}) {
                if (p.x0 >= width) {
                    continue;
                }
                for (int y = p.y0; y < height; y += p.dy) {
                    raw += scanline(y, p.x0, p.dx);
                }
            }
        }
        pngChunk(out, "IDAT", zlibCompress(raw));
        pngChunk(out, "IEND", "");
        return out;
    }
};

/// A TIFF of one strip of 8-bit samples, RGB or RGBA, little- or big-endian.
struct Tiff {
    enum Compression : std::uint16_t { None = 1, Deflate = 8, PackBits = 32773 };
    int width = 1;
    int height = 1;
    int samplesPerPixel = 3;
    /// For four samples: 1 associated (premultiplied) alpha, 2 unassociated.
    int extraSamples = 2;
    Compression compression = None;
    bool bigEndian = false;
    std::vector<std::uint8_t> pixels;
    /// One directory entry: a tag, its type (3 short, 4 long), its count and its value or offset.
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count, value;
    };

    void put16(std::string& out, std::uint32_t value) const {
        const char hi = static_cast<char>((value >> 8) & 0xff);
        const char lo = static_cast<char>(value & 0xff);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    void put32(std::string& out, std::uint32_t value) const {
        if (bigEndian) {
            put16(out, value >> 16);
            put16(out, value & 0xffff);
        } else {
            put16(out, value & 0xffff);
            put16(out, value >> 16);
        }
    }

    std::string strip() const {
        const std::string raw(pixels.begin(), pixels.end());
        if (compression == Deflate) {
            return zlibCompress(raw);
        }
        if (compression == PackBits) {
            // Each row packed on its own: literal runs of up to 128 bytes, and a repeat run where
            // a row starts with the same byte twice, so both kinds of run are read.
            std::string packed;
            const std::size_t rowBytes =
                static_cast<std::size_t>(width) * static_cast<std::size_t>(samplesPerPixel);
            for (std::size_t row = 0; row < raw.size(); row += rowBytes) {
                std::size_t at = row;
                const std::size_t end = row + rowBytes;
                if (end - at >= 2 && raw[at] == raw[at + 1]) {
                    packed.push_back(static_cast<char>(-1)); // the next byte twice
                    packed.push_back(raw[at]);
                    at += 2;
                }
                while (at < end) {
                    const std::size_t run = std::min<std::size_t>(128, end - at);
                    packed.push_back(static_cast<char>(run - 1));
                    packed += raw.substr(at, run);
                    at += run;
                }
            }
            return packed;
        }
        return raw;
    }

    std::string bytes() const { return bytesWith({}, 4); }

    /// The file with `leading` entries written ahead of the picture's own, as they are (a tag
    /// given twice is read by libtiff from its first entry), and its own width and length
    /// entries of `sizeType`.
    std::string bytesWith(const std::vector<Entry>& leading, std::uint16_t sizeType) const {
        const std::string data = strip();
        std::string out = bigEndian ? "MM" : "II";
        put16(out, 42);
        const std::uint32_t stripAt = 8;
        const std::uint32_t bitsAt = stripAt + static_cast<std::uint32_t>(data.size());
        const std::uint32_t directoryAt = bitsAt + 8;
        put32(out, directoryAt);
        out += data;
        for (int s = 0; s < 4; ++s) {
            put16(out, 8);
        }
        std::vector<Entry> entries = leading;
        entries.insert(entries.end(), {
                                          {256, sizeType, 1, static_cast<std::uint32_t>(width)},
                                          {257, sizeType, 1, static_cast<std::uint32_t>(height)},
                                          {258, 3, static_cast<std::uint32_t>(samplesPerPixel), bitsAt},
                                          {259, 3, 1, compression},
                                          {262, 3, 1, 2},
                                          {273, 4, 1, stripAt},
                                          {277, 3, 1, static_cast<std::uint32_t>(samplesPerPixel)},
                                          {278, 4, 1, static_cast<std::uint32_t>(height)},
                                          {279, 4, 1, static_cast<std::uint32_t>(data.size())},
                                          {284, 3, 1, 1},
                                      });
        if (samplesPerPixel == 4) {
            entries.push_back({338, 3, 1, static_cast<std::uint32_t>(extraSamples)});
        }
        put16(out, static_cast<std::uint32_t>(entries.size()));
        for (const Entry& e : entries) {
            put16(out, e.tag);
            put16(out, e.type);
            put32(out, e.count);
            if (e.type == 3 && e.count == 1) {
                // A short sits at the start of the value field, whatever the byte order.
                put16(out, e.value);
                put16(out, 0);
            } else {
                put32(out, e.value);
            }
        }
        put32(out, 0);
        return out;
    }
};

inline const std::uint8_t* data(const std::string& bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

} // namespace picturebytes
