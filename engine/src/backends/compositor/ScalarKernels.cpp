// The reference every other set is held to, and the set of a build for a processor with no SIMD
// set of its own here (a browser build, an ARM one until its NEON set exists).
#include "RowKernels.hpp"
#include "engine/compositor/PixelArithmetic.hpp"

#include <cstring>

namespace engine::compositor::scalar {

void copyRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    // memcpy of nothing is still undefined for a null pointer, and an empty row may have one.
    if (count > 0) {
        std::memcpy(dst, src, count * sizeof(std::uint32_t));
    }
}

void overRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        dst[i] = overPixel(dst[i], src[i]);
    }
}

void overScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                   std::uint32_t multiplier) {
    for (std::size_t i = 0; i < count; ++i) {
        dst[i] = overPixel(dst[i], scalePixel(src[i], multiplier));
    }
}

} // namespace engine::compositor::scalar
