/*
 * Works out a picture's width and height from its raw bytes, trying them as a PNG and then as a
 * TIFF. Each reader returns nothing for bytes that are not its own format, which is what lets the
 * next one try. Offsets and counts found in the data are held against its size before they are
 * followed. A side of 0 is turned away once, at the end, for both formats.
 */
#include "scene/PictureHeader.hpp"

#include <cstring>

namespace engine {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Each byte is widened before its shift, since a byte of 128 or more moved up 24 bits would
    // not fit a signed int. Bytes 0, 0, 1, 2 give 258.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::optional<PictureHeader> readPng(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then IHDR first of all chunks: its length (13), its type, width and height.
    constexpr std::size_t kIhdrEnd = 8 + 4 + 4 + 8;
    // The size is tested first, so the comparisons and the reads below stay inside the data.
    if (size < kIhdrEnd || std::memcmp(data, kSignature, sizeof kSignature) != 0 ||
        bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    PictureHeader header;
    header.width = bigEndian32(data + 16);
    header.height = bigEndian32(data + 20);
    return header;
}

std::optional<PictureHeader> readTiff(const std::uint8_t* data, std::size_t size) {
    if (size < 8) {
        return std::nullopt;
    }
    const bool little = std::memcmp(data, "II\x2a\x00", 4) == 0;
    if (!little && std::memcmp(data, "MM\x00\x2a", 4) != 0) {
        return std::nullopt;
    }
    const auto u16 = [&](std::size_t at) {
        return little ? static_cast<std::uint32_t>(data[at] | (data[at + 1] << 8))
                      : static_cast<std::uint32_t>((data[at] << 8) | data[at + 1]);
    };
    const auto u32 = [&](std::size_t at) {
        return little ? (u16(at + 2) << 16) | u16(at) : (u16(at) << 16) | u16(at + 2);
    };
    // The decoder reads the first image directory; so do we.
    const std::size_t directory = u32(4);
    // Size is at least 8 here, so the subtraction cannot wrap, and the two bytes of the entry
    // count fit.
    if (directory > size - 2) {
        return std::nullopt;
    }
    const std::size_t entries = u16(directory);
    // Dividing the room left avoids a product taken from the data: with 38 bytes and the directory
    // at 8, 28 / 12 leaves room for 2 entries, so a count of 3 is refused.
    if (entries > (size - directory - 2) / 12) {
        return std::nullopt;
    }
    constexpr std::uint32_t kImageWidth = 256;
    constexpr std::uint32_t kImageLength = 257;
    constexpr std::uint32_t kShort = 3;
    constexpr std::uint32_t kLong = 4;
    PictureHeader header;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * 12;
        const std::uint32_t tag = u16(entry);
        const std::uint32_t type = u16(entry + 2);
        // A side with no usable entry stays 0, which read() turns into nothing; if a tag comes
        // twice, the later entry wins.
        if ((tag != kImageWidth && tag != kImageLength) || u32(entry + 4) != 1 ||
            (type != kShort && type != kLong)) {
            continue;
        }
        (tag == kImageWidth ? header.width : header.height) =
            type == kShort ? u16(entry + 8) : u32(entry + 8);
    }
    return header;
}

} // namespace

std::optional<PictureHeader> PictureHeader::read(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) {
        return std::nullopt;
    }
    std::optional<PictureHeader> header = readPng(data, size);
    if (!header) {
        header = readTiff(data, size);
    }
    if (!header || header->width == 0 || header->height == 0) {
        return std::nullopt;
    }
    return header;
}

} // namespace engine
