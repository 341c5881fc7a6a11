#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

/// The pixel size a picture's bytes claim, read from its header alone, before a pixel is decoded:
/// the IHDR chunk of a PNG, the first image directory of a TIFF. A decoder sets aside memory for
/// the size it is told, so the size is worth knowing before the bytes are handed to one.
class PictureHeader {
public:
    /// The claimed size; nothing for bytes that are neither, or whose header is cut short, names a
    /// side of 0 or leaves the width or height out, and nothing for a header that claims two sizes
    /// (a PNG with a second IHDR before its image data, a TIFF directory that repeats a tag of its
    /// size or layout with another value). A TIFF's tags are read as libtiff reads them: the first
    /// entry of each.
    static std::optional<PictureHeader> read(const std::uint8_t* data, std::size_t size);

    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

} // namespace engine
