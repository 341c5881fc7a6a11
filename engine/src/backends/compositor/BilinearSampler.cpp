#include "engine/compositor/BilinearSampler.hpp"

#include "engine/compositor/PixelArithmetic.hpp"
#include "engine/compositor/PixelPlacement.hpp"

#include <algorithm>
#include <vector>

#if defined(LUMI_COMPOSITOR_X86)
#include <emmintrin.h>
#define LUMI_SSE2 __attribute__((target("sse2")))
#endif

namespace engine::compositor {

namespace {

constexpr std::int64_t kHalfTexel = kTexelOne / 2;
constexpr int kWeightShift = kTexelFractionBits - 8;
constexpr std::uint32_t kWeightOne = 256;

/// Where a sample falls: the four texels around it (their offsets in the picture) and the 8-bit
/// weights of the right-hand and lower ones.
struct Footprint {
    std::size_t topLeft;
    std::size_t topRight;
    std::size_t bottomLeft;
    std::size_t bottomRight;
    std::uint32_t rightWeight;
    std::uint32_t lowerWeight;
};

Footprint footprintOf(const TexelSource& source, std::int64_t u, std::int64_t v) {
    // Texel centres sit at half-texels: a sample half a texel in reads exactly one texel.
    const std::int64_t su = u - kHalfTexel;
    const std::int64_t sv = v - kHalfTexel;
    const std::int64_t column = su >> kTexelFractionBits;
    const std::int64_t row = sv >> kTexelFractionBits;
    const auto clampTo = [](std::int64_t value, int size) {
        return static_cast<std::size_t>(std::clamp<std::int64_t>(value, 0, size - 1));
    };
    const std::size_t left = clampTo(column, source.width) + static_cast<std::size_t>(source.x);
    const std::size_t right = clampTo(column + 1, source.width) + static_cast<std::size_t>(source.x);
    const std::size_t top =
        (clampTo(row, source.height) + static_cast<std::size_t>(source.y)) * source.stride;
    const std::size_t bottom =
        (clampTo(row + 1, source.height) + static_cast<std::size_t>(source.y)) * source.stride;
    return {top + left,
            top + right,
            bottom + left,
            bottom + right,
            static_cast<std::uint32_t>((su >> kWeightShift) & 0xff),
            static_cast<std::uint32_t>((sv >> kWeightShift) & 0xff)};
}

std::uint32_t blend(const TexelSource& source, const Footprint& at) {
    const std::uint32_t p00 = source.pixels[at.topLeft];
    const std::uint32_t p01 = source.pixels[at.topRight];
    const std::uint32_t p10 = source.pixels[at.bottomLeft];
    const std::uint32_t p11 = source.pixels[at.bottomRight];
    const std::uint32_t fx = at.rightWeight;
    const std::uint32_t fy = at.lowerWeight;
    std::uint32_t result = 0;
    for (int channel = 0; channel < 4; ++channel) {
        // Each weighted pair is below 2^16 and the final sum below 2^24: no lane of a SIMD path
        // overflows either.
        const std::uint32_t top = channelOf(p00, channel) * (kWeightOne - fx) + channelOf(p01, channel) * fx;
        const std::uint32_t bottom =
            channelOf(p10, channel) * (kWeightOne - fx) + channelOf(p11, channel) * fx;
        const std::uint32_t value = (top * (kWeightOne - fy) + bottom * fy + 32768u) >> 16;
        result |= value << (8 * channel);
    }
    return result;
}

void sampleRowScalar(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                     std::int64_t dv, std::uint32_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, u += du, v += dv) {
        out[i] = blend(source, footprintOf(source, u, v));
    }
}

#if defined(LUMI_COMPOSITOR_X86)
// A pixel at a time: its four texels widened to 16-bit lanes, the horizontal weighting in 16 bits
// (each pair sums below 2^16), the vertical one in 32 bits from the low and high halves of 16-bit
// products. Fetching the texels stays scalar; the arithmetic is what this saves.
LUMI_SSE2 void sampleRowSse2(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                             std::int64_t dv, std::uint32_t* out, std::size_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i rounding = _mm_set1_epi32(32768);
    for (std::size_t i = 0; i < count; ++i, u += du, v += dv) {
        const Footprint at = footprintOf(source, u, v);
        const __m128i upper = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(source.pixels[at.topLeft])),
                               _mm_cvtsi32_si128(static_cast<int>(source.pixels[at.topRight]))),
            zero);
        const __m128i lower = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(source.pixels[at.bottomLeft])),
                               _mm_cvtsi32_si128(static_cast<int>(source.pixels[at.bottomRight]))),
            zero);
        const auto fx = static_cast<short>(at.rightWeight);
        const auto fy = static_cast<short>(at.lowerWeight);
        const auto gx = static_cast<short>(kWeightOne - at.rightWeight);
        const auto gy = static_cast<short>(kWeightOne - at.lowerWeight);
        const __m128i horizontal = _mm_set_epi16(fx, fx, fx, fx, gx, gx, gx, gx);
        const __m128i upperWeighted = _mm_mullo_epi16(upper, horizontal);
        const __m128i lowerWeighted = _mm_mullo_epi16(lower, horizontal);
        // Left and right texels summed: the top row's four channels in the low half, the bottom
        // row's in the high half.
        const __m128i top = _mm_add_epi16(upperWeighted, _mm_srli_si128(upperWeighted, 8));
        const __m128i bottom = _mm_add_epi16(lowerWeighted, _mm_srli_si128(lowerWeighted, 8));
        const __m128i rows = _mm_unpacklo_epi64(top, bottom);
        const __m128i vertical = _mm_set_epi16(fy, fy, fy, fy, gy, gy, gy, gy);
        const __m128i low = _mm_mullo_epi16(rows, vertical);
        const __m128i high = _mm_mulhi_epu16(rows, vertical);
        const __m128i topProducts = _mm_unpacklo_epi16(low, high);
        const __m128i bottomProducts = _mm_unpackhi_epi16(low, high);
        const __m128i sum =
            _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(topProducts, bottomProducts), rounding), 16);
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(sum, zero), zero);
        out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
    }
}
#endif

std::vector<BilinearSampler::Path> runnablePaths() {
    std::vector<BilinearSampler::Path> paths{{"scalar", sampleRowScalar}};
#if defined(LUMI_COMPOSITOR_X86)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) {
        paths.push_back({"sse2", sampleRowSse2});
    }
#endif
    return paths;
}

} // namespace

std::uint32_t BilinearSampler::sample(const TexelSource& source, std::int64_t u, std::int64_t v) {
    return blend(source, footprintOf(source, u, v));
}

std::span<const BilinearSampler::Path> BilinearSampler::paths() {
    static const std::vector<Path> all = runnablePaths();
    return all;
}

void BilinearSampler::sampleRow(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                                std::int64_t dv, std::uint32_t* out, std::size_t count) {
    static const SampleRow fastest = paths().back().sampleRow;
    fastest(source, u, v, du, dv, out, count);
}

} // namespace engine::compositor
