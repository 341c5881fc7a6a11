#include "scene/PictureHeader.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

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
    if (size < kIhdrEnd || std::memcmp(data, kSignature, sizeof kSignature) != 0 ||
        bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // A second IHDR before the image data would be a second claim of size: whichever one a
    // decoder believed, the picture is not what this header says, so the file is not trusted.
    // Each chunk is its length, type, data and checksum; the walk stops where the bytes do.
    std::size_t at = 8 + 8 + 13 + 4;
    while (at <= size && size - at >= 8) {
        const std::uint64_t length = bigEndian32(data + at);
        const std::uint8_t* type = data + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        if (std::memcmp(type, "IHDR", 4) == 0) {
            return std::nullopt;
        }
        if (length + 12 > size - at) {
            break;
        }
        at += static_cast<std::size_t>(length) + 12;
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
    if (directory > size - 2) {
        return std::nullopt;
    }
    const std::size_t entries = u16(directory);
    if (entries > (size - directory - 2) / 12) {
        return std::nullopt;
    }
    // The tags that decide how many pixels there are, how many bytes each takes and where they
    // are read from. libtiff keeps the first entry of a tag and passes over any repeat, so the
    // first is the one read here too; a repeat that says something else is a file telling two
    // readers two sizes, and it is refused.
    constexpr std::uint32_t kImageWidth = 256;
    constexpr std::uint32_t kImageLength = 257;
    constexpr std::uint32_t kSizeTags[] = {kImageWidth, kImageLength, 258, 259, 262, 273, 277, 278,
                                           279,         284,          322, 323, 324, 325, 530};
    constexpr std::size_t kNotSeen = SIZE_MAX;
    std::size_t first[std::size(kSizeTags)];
    std::fill(std::begin(first), std::end(first), kNotSeen);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * 12;
        const std::uint32_t tag = u16(entry);
        const auto* known = std::find(std::begin(kSizeTags), std::end(kSizeTags), tag);
        if (known == std::end(kSizeTags)) {
            continue;
        }
        std::size_t& seen = first[static_cast<std::size_t>(known - std::begin(kSizeTags))];
        if (seen == kNotSeen) {
            seen = entry;
        } else if (std::memcmp(data + seen + 2, data + entry + 2, 10) != 0) {
            return std::nullopt;
        }
    }
    // The width and the length, each one value, as a short or a long (what libtiff is given
    // otherwise is not worth reading a size from).
    constexpr std::uint32_t kShort = 3;
    constexpr std::uint32_t kLong = 4;
    const auto sideAt = [&](std::size_t entry) -> std::uint32_t {
        if (entry == kNotSeen || u32(entry + 4) != 1) {
            return 0;
        }
        const std::uint32_t type = u16(entry + 2);
        return type == kShort ? u16(entry + 8) : type == kLong ? u32(entry + 8) : 0;
    };
    PictureHeader header;
    header.width = sideAt(first[0]);
    header.height = sideAt(first[1]);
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
