#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

/// The largest picture a decoder may set memory aside for: no side longer than maxSide() pixels
/// and no more than maxPixels() pixels in all. The engine holds a picture's header to a limit
/// before it hands the bytes on, and hands the decoder that same limit, so a file that shows the
/// header one size and the decoding library another (a tag given twice, a second header chunk)
/// is refused before anything of the larger size is allocated.
class DecodeLimit {
public:
    constexpr DecodeLimit(std::uint64_t maxSide, std::uint64_t maxPixels)
        : maxSide_(maxSide), maxPixels_(maxPixels) {}

    /// The most any codec decodes, whoever calls it: 32,768 a side and 67,108,864 pixels (256 MiB
    /// of RGBA). The engine's own limit for what it loads is far lower (a few screens); this keeps
    /// a direct caller's damaged or hostile file from claiming gigabytes.
    static constexpr DecodeLimit codecs() { return {std::uint64_t{1} << 15, std::uint64_t{1} << 26}; }

    constexpr bool allows(std::uint64_t width, std::uint64_t height) const {
        // Sides first, so the product cannot overflow.
        return width > 0 && height > 0 && width <= maxSide_ && height <= maxSide_ &&
               width * height <= maxPixels_;
    }
    /// The tighter of this limit and `other`, side and area each.
    constexpr DecodeLimit within(const DecodeLimit& other) const {
        return {std::min(maxSide_, other.maxSide_), std::min(maxPixels_, other.maxPixels_)};
    }
    constexpr std::uint64_t maxSide() const { return maxSide_; }
    constexpr std::uint64_t maxPixels() const { return maxPixels_; }

private:
    std::uint64_t maxSide_;
    std::uint64_t maxPixels_;
};

} // namespace engine
