#pragma once

#include <cstdint>

namespace engine {

/// The largest picture the codec sets memory aside for, whoever calls it. The engine holds the
/// pictures it loads to far less (a few screens, see PictureLimit) before the codec sees them; this
/// only keeps a direct caller's damaged or hostile file from claiming gigabytes.
class PictureSize {
public:
    static constexpr std::uint64_t kMostSide = 1u << 15;
    static constexpr std::uint64_t kMostPixels = 1u << 26;
    static bool decodable(std::uint64_t width, std::uint64_t height) {
        return width > 0 && height > 0 && width <= kMostSide && height <= kMostSide &&
               width * height <= kMostPixels;
    }
};

} // namespace engine
