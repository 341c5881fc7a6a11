#include "fakes/WholePng.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <zlib.h>

namespace {

constexpr std::uint32_t kLargestSide = 16384;

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

/// Samples per pixel of a colour type; 0 for a type PNG does not have.
int channelsOf(int colourType) {
    switch (colourType) {
    case 0:
        return 1;
    case 2:
        return 3;
    case 3:
        return 1;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

bool depthAllowed(int colourType, int depth) {
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default:
        return depth == 8 || depth == 16;
    }
}

/// One pass of rows of the picture's data: how many rows, how many bytes each (without the filter
/// byte). A picture that is not interlaced has one pass; an Adam7 one has up to seven.
struct Pass {
    std::uint64_t rows = 0;
    std::uint64_t rowBytes = 0;
};

std::vector<Pass> passesOf(std::uint32_t width, std::uint32_t height, int bitsPerPixel, bool interlaced) {
    auto rowBytes = [bitsPerPixel](std::uint64_t pixels) {
        return (pixels * static_cast<std::uint64_t>(bitsPerPixel) + 7) / 8;
    };
    if (!interlaced) {
        return {{height, rowBytes(width)}};
    }
    // Adam7: where each pass starts and how far apart its pixels are, across and down.
    static constexpr std::array<std::array<std::uint32_t, 4>, 7> kAdam7{{
        {0, 0, 8, 8},
        {4, 0, 8, 8},
        {0, 4, 4, 8},
        {2, 0, 4, 4},
        {0, 2, 2, 4},
        {1, 0, 2, 2},
        {0, 1, 1, 2},
    }};
    std::vector<Pass> passes;
    for (const auto& [x0, y0, dx, dy] : kAdam7) {
        const std::uint64_t across = width > x0 ? (width - x0 + dx - 1) / dx : 0;
        const std::uint64_t down = height > y0 ? (height - y0 + dy - 1) / dy : 0;
        if (across > 0 && down > 0) {
            passes.push_back({down, rowBytes(across)});
        }
    }
    return passes;
}

/// Inflates `data` as one whole zlib stream that must come to exactly `expected` bytes.
std::string inflateProblem(const std::string& data, std::uint64_t expected, std::string& out) {
    out.assign(static_cast<std::size_t>(expected) + 1, '\0');
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return "zlib would not start";
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const std::uint64_t produced = stream.total_out;
    const uInt left = stream.avail_in;
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        return "the picture data does not inflate to its end (zlib status " + std::to_string(status) +
               " after " + std::to_string(produced) + " of " + std::to_string(expected) + " bytes)";
    }
    if (produced != expected) {
        return "the picture data inflates to " + std::to_string(produced) + " bytes, not the " +
               std::to_string(expected) + " its header calls for";
    }
    if (left != 0) {
        return std::to_string(left) + " bytes follow the end of the picture data's zlib stream";
    }
    out.resize(static_cast<std::size_t>(expected));
    return {};
}

/// What IHDR says of the picture.
struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    int colourType = 0;
    bool interlaced = false;
};

/// Reads the first chunk, which must be a 13-byte IHDR describing a picture PNG allows.
std::string headerProblem(const std::string& type, const std::string& body, Header& header) {
    if (type != "IHDR" || body.size() != 13) {
        return "the first chunk is " + type + " of " + std::to_string(body.size()) +
               " bytes, not a 13-byte IHDR";
    }
    header.width = bigEndian(body, 0);
    header.height = bigEndian(body, 4);
    header.depth = static_cast<unsigned char>(body[8]);
    header.colourType = static_cast<unsigned char>(body[9]);
    const int compression = static_cast<unsigned char>(body[10]);
    const int filter = static_cast<unsigned char>(body[11]);
    const int interlace = static_cast<unsigned char>(body[12]);
    if (header.width == 0 || header.height == 0 || header.width > kLargestSide ||
        header.height > kLargestSide) {
        return "a size of " + std::to_string(header.width) + " x " + std::to_string(header.height);
    }
    if (channelsOf(header.colourType) == 0 || !depthAllowed(header.colourType, header.depth)) {
        return "colour type " + std::to_string(header.colourType) + " with bit depth " +
               std::to_string(header.depth);
    }
    if (compression != 0 || filter != 0 || interlace > 1) {
        return "compression " + std::to_string(compression) + ", filter " + std::to_string(filter) +
               ", interlace " + std::to_string(interlace);
    }
    header.interlaced = interlace == 1;
    return {};
}

/// Every row of every pass starts with one of the five filter types.
std::string rowFilterProblem(const std::string& raw, const std::vector<Pass>& passes) {
    std::size_t row = 0;
    for (const Pass& pass : passes) {
        for (std::uint64_t r = 0; r < pass.rows; ++r) {
            const auto filterType = static_cast<unsigned char>(raw[row]);
            if (filterType > 4) {
                return "a row with filter type " + std::to_string(filterType);
            }
            row += static_cast<std::size_t>(1 + pass.rowBytes);
        }
    }
    return {};
}

} // namespace

std::string WholePng::problem(const std::string& bytes) {
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < kSignature.size() || bytes.compare(0, kSignature.size(), kSignature) != 0) {
        return bytes.empty() ? "the file is empty" : "no PNG signature";
    }
    std::size_t at = kSignature.size();
    Header header;
    bool sawHeader = false, sawPalette = false, sawEnd = false;
    enum class DataRun { Before, In, After } run = DataRun::Before;
    std::string data;
    for (int index = 0; at < bytes.size(); ++index) {
        if (sawEnd) {
            return std::to_string(bytes.size() - at) + " bytes after IEND";
        }
        if (bytes.size() - at < 12) {
            return "chunk " + std::to_string(index) + " is cut short at byte " + std::to_string(at);
        }
        const std::uint32_t length = bigEndian(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (length > 0x7fffffffu || bytes.size() - at - 12 < length) {
            return "chunk " + std::to_string(index) + " (" + type + ") claims " + std::to_string(length) +
                   " bytes; the file ends first";
        }
        const std::uint32_t stored = bigEndian(bytes, at + 8 + length);
        const auto crc = static_cast<std::uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), static_cast<uInt>(length + 4)));
        if (crc != stored) {
            return "chunk " + std::to_string(index) + " (" + type + ") has a wrong CRC";
        }
        const std::string body = bytes.substr(at + 8, length);
        at += 12 + static_cast<std::size_t>(length);
        if (index == 0) {
            if (std::string why = headerProblem(type, body, header); !why.empty()) {
                return why;
            }
            sawHeader = true;
            continue;
        }
        if (type == "IHDR") {
            return "a second IHDR";
        }
        if (type == "PLTE") {
            sawPalette = true;
        } else if (type == "IDAT") {
            if (run == DataRun::After) {
                return "IDAT chunks apart from one another";
            }
            run = DataRun::In;
            data += body;
            continue;
        } else if (type == "IEND") {
            if (length != 0) {
                return "an IEND that is not empty";
            }
            sawEnd = true;
        }
        if (run == DataRun::In) {
            run = DataRun::After;
        }
    }
    if (!sawHeader) {
        return "no chunks";
    }
    if (!sawEnd) {
        return "no IEND: the file is cut short";
    }
    if (run == DataRun::Before) {
        return "no IDAT";
    }
    if (header.colourType == 3 && !sawPalette) {
        return "a palette picture without PLTE";
    }
    const std::vector<Pass> passes = passesOf(
        header.width, header.height, channelsOf(header.colourType) * header.depth, header.interlaced);
    std::uint64_t expected = 0;
    for (const Pass& pass : passes) {
        expected += pass.rows * (1 + pass.rowBytes);
    }
    std::string raw;
    if (std::string why = inflateProblem(data, expected, raw); !why.empty()) {
        return why;
    }
    return rowFilterProblem(raw, passes);
}

std::string WholePng::problemOfFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return "cannot read " + path;
    }
    std::string bytes;
    char chunk[65536];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, n);
    }
    const bool readAll = std::ferror(file) == 0;
    std::fclose(file);
    if (!readAll) {
        return "cannot read " + path;
    }
    return problem(bytes);
}
