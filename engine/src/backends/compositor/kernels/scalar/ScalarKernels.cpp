// The reference every other set is held to, and the set of a build for a processor with no SIMD
// set of its own here (a browser build without SIMD, a processor of another family). Its
// registration is in ScalarRegistration.cpp, so the browser's kernel benchmark can compile these
// loops a second time, without SIMD, under another name (bench/web/ScalarWithoutSimd.cpp).
#include "ScalarKernels.hpp"

#include "../SamplerWalk.hpp"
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

void addRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        dst[i] = addPixel(dst[i], src[i]);
    }
}

void addScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier) {
    for (std::size_t i = 0; i < count; ++i) {
        dst[i] = addPixel(dst[i], scalePixel(src[i], multiplier));
    }
}

void replaceScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                      std::uint32_t multiplier) {
    for (std::size_t i = 0; i < count; ++i) {
        dst[i] = scalePixel(src[i], multiplier);
    }
}

void sampleRow(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
               std::uint32_t* out, std::size_t count) {
    sampling::walkRow(source, u, v, du, dv, out, count);
}

void toWindowOrderRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        dst[i] = windowOrderPixel(src[i]);
    }
}

} // namespace engine::compositor::scalar
