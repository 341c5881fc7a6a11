#include "engine/compositor/BilinearSampler.hpp"

#include "engine/compositor/PixelArithmetic.hpp"
#include "engine/compositor/PixelPlacement.hpp"

#include <algorithm>
#include <vector>

#if defined(LUMI_COMPOSITOR_X86)
#include <emmintrin.h>
#define LUMI_SSE2 __attribute__((target("sse2")))
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace engine::compositor {

namespace {

constexpr std::int64_t kHalfTexel = kTexelOne / 2;
constexpr int kWeightShift = kTexelFractionBits - 8;
constexpr std::uint32_t kWeightOne = 256;

/// The two texel columns around a sample position and the 8-bit weight of the right-hand one.
struct Columns {
    std::size_t left;
    std::size_t right;
    std::uint32_t rightWeight;
};

/// The two texel rows around a sample position and the 8-bit weight of the lower one.
struct Rows {
    const std::uint32_t* upper;
    const std::uint32_t* lower;
    std::uint32_t lowerWeight;
};

// Texel centres sit at half-texels: a sample half a texel in reads exactly one texel. Past an
// edge both neighbours are the edge texel.
inline Columns columnsAt(const TexelSource& source, std::int64_t u) {
    const std::int64_t su = u - kHalfTexel;
    const std::int64_t column = su >> kTexelFractionBits;
    const std::int64_t last = source.width - 1;
    return {static_cast<std::size_t>(std::clamp<std::int64_t>(column, 0, last) + source.x),
            static_cast<std::size_t>(std::clamp<std::int64_t>(column + 1, 0, last) + source.x),
            static_cast<std::uint32_t>((su >> kWeightShift) & 0xff)};
}

inline Rows rowsAt(const TexelSource& source, std::int64_t v) {
    const std::int64_t sv = v - kHalfTexel;
    const std::int64_t row = sv >> kTexelFractionBits;
    const std::int64_t last = source.height - 1;
    const auto upper = static_cast<std::size_t>(std::clamp<std::int64_t>(row, 0, last) + source.y);
    const auto lower = static_cast<std::size_t>(std::clamp<std::int64_t>(row + 1, 0, last) + source.y);
    return {source.pixels + upper * source.stride, source.pixels + lower * source.stride,
            static_cast<std::uint32_t>((sv >> kWeightShift) & 0xff)};
}

/// The reference weighing of four texels. Each weighted pair is below 2^16 and the final sum below
/// 2^24: no lane of a SIMD path overflows either.
inline std::uint32_t weighScalar(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10, std::uint32_t p11,
                                 std::uint32_t fx, std::uint32_t fy) {
    std::uint32_t result = 0;
    for (int channel = 0; channel < 4; ++channel) {
        const std::uint32_t top = channelOf(p00, channel) * (kWeightOne - fx) + channelOf(p01, channel) * fx;
        const std::uint32_t bottom =
            channelOf(p10, channel) * (kWeightOne - fx) + channelOf(p11, channel) * fx;
        result |= ((top * (kWeightOne - fy) + bottom * fy + 32768u) >> 16) << (8 * channel);
    }
    return result;
}

/// Walks a row of samples, weighing each with `weigh`. Two cases give the weighing's result
/// without it, exactly: four clear texels (most of a sprite's surroundings) and a sample on a
/// texel's centre (a mirrored picture at its own size). A row that keeps to one texel row (any
/// axis-aligned quad) finds its rows once.
template <class Weigh>
inline void walkRow(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                    std::int64_t dv, std::uint32_t* out, std::size_t count, Weigh weigh) {
    const auto one = [&](std::size_t i, const Rows& rows, std::int64_t at) {
        const Columns columns = columnsAt(source, at);
        const std::uint32_t p00 = rows.upper[columns.left];
        if ((columns.rightWeight | rows.lowerWeight) == 0) {
            out[i] = p00;
            return;
        }
        const std::uint32_t p01 = rows.upper[columns.right];
        const std::uint32_t p10 = rows.lower[columns.left];
        const std::uint32_t p11 = rows.lower[columns.right];
        out[i] = (p00 | p01 | p10 | p11) == 0
                     ? 0
                     : weigh(p00, p01, p10, p11, columns.rightWeight, rows.lowerWeight);
    };
    if (dv == 0) {
        const Rows rows = rowsAt(source, v);
        for (std::size_t i = 0; i < count; ++i, u += du) {
            one(i, rows, u);
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i, u += du, v += dv) {
        one(i, rowsAt(source, v), u);
    }
}

void sampleRowScalar(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                     std::int64_t dv, std::uint32_t* out, std::size_t count) {
    walkRow(source, u, v, du, dv, out, count, weighScalar);
}

#if defined(LUMI_COMPOSITOR_X86)
// The four texels widened to 16-bit lanes, the horizontal weighting in 16 bits (each pair sums
// below 2^16), the vertical one in 32 bits from the low and high halves of 16-bit products.
LUMI_SSE2 inline std::uint32_t weighSse2(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10,
                                         std::uint32_t p11, std::uint32_t rightWeight,
                                         std::uint32_t lowerWeight) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i upper = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)),
                                                               _mm_cvtsi32_si128(static_cast<int>(p01))),
                                            zero);
    const __m128i lower = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p10)),
                                                               _mm_cvtsi32_si128(static_cast<int>(p11))),
                                            zero);
    const auto fx = static_cast<short>(rightWeight);
    const auto fy = static_cast<short>(lowerWeight);
    const auto gx = static_cast<short>(kWeightOne - rightWeight);
    const auto gy = static_cast<short>(kWeightOne - lowerWeight);
    const __m128i horizontal = _mm_set_epi16(fx, fx, fx, fx, gx, gx, gx, gx);
    const __m128i upperWeighted = _mm_mullo_epi16(upper, horizontal);
    const __m128i lowerWeighted = _mm_mullo_epi16(lower, horizontal);
    // Left and right texels summed: the top row's four channels in the low half, the bottom row's
    // in the high half.
    const __m128i top = _mm_add_epi16(upperWeighted, _mm_srli_si128(upperWeighted, 8));
    const __m128i bottom = _mm_add_epi16(lowerWeighted, _mm_srli_si128(lowerWeighted, 8));
    const __m128i rows = _mm_unpacklo_epi64(top, bottom);
    const __m128i vertical = _mm_set_epi16(fy, fy, fy, fy, gy, gy, gy, gy);
    const __m128i low = _mm_mullo_epi16(rows, vertical);
    const __m128i high = _mm_mulhi_epu16(rows, vertical);
    const __m128i topProducts = _mm_unpacklo_epi16(low, high);
    const __m128i bottomProducts = _mm_unpackhi_epi16(low, high);
    const __m128i sum =
        _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(topProducts, bottomProducts), _mm_set1_epi32(32768)), 16);
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(sum, zero), zero);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
}

LUMI_SSE2 void sampleRowSse2(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                             std::int64_t dv, std::uint32_t* out, std::size_t count) {
    walkRow(source, u, v, du, dv, out, count, weighSse2);
}
#endif

#if defined(__wasm_simd128__)
/// (256 - w) in the low four 16-bit lanes, w in the high four: a splat, a subtraction and an
/// absolute value, cheaper in a browser than building the vector lane by lane.
inline v128_t pairOfWeights(std::uint32_t weight) {
    return wasm_i16x8_abs(wasm_i16x8_sub(wasm_i16x8_const(256, 256, 256, 256, 0, 0, 0, 0),
                                         wasm_i16x8_splat(static_cast<std::int16_t>(weight))));
}

// The SSE2 weighing's shape: the four texels widened to 16-bit lanes, the horizontal weighting in
// 16 bits (each pair sums below 2^16), the vertical one widened to 32 bits by WebAssembly's own
// extending multiplies.
inline std::uint32_t weighWasmSimd(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10, std::uint32_t p11,
                                   std::uint32_t rightWeight, std::uint32_t lowerWeight) {
    const v128_t texels = wasm_u32x4_make(p00, p01, p10, p11);
    const v128_t horizontal = pairOfWeights(rightWeight);
    const v128_t upperWeighted = wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(texels), horizontal);
    const v128_t lowerWeighted = wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(texels), horizontal);
    // Left and right texels summed: the top row's four channels in the low half, the bottom
    // row's in the high half (whole 64-bit halves moved, which every engine does in one step).
    const v128_t rows = wasm_i16x8_add(wasm_i64x2_shuffle(upperWeighted, lowerWeighted, 0, 2),
                                       wasm_i64x2_shuffle(upperWeighted, lowerWeighted, 1, 3));
    const v128_t vertical = pairOfWeights(lowerWeight);
    const v128_t sum = wasm_i32x4_add(wasm_u32x4_extmul_low_u16x8(rows, vertical),
                                      wasm_u32x4_extmul_high_u16x8(rows, vertical));
    const v128_t rounded = wasm_u32x4_shr(wasm_i32x4_add(sum, wasm_i32x4_const_splat(32768)), 16);
    const v128_t narrow = wasm_i16x8_narrow_i32x4(rounded, rounded);
    return wasm_u32x4_extract_lane(wasm_u8x16_narrow_i16x8(narrow, narrow), 0);
}

void sampleRowWasmSimd(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                       std::int64_t dv, std::uint32_t* out, std::size_t count) {
    walkRow(source, u, v, du, dv, out, count, weighWasmSimd);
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
#if defined(__wasm_simd128__)
    // A module with SIMD in it loads only where the browser runs SIMD: nothing to ask.
    paths.push_back({"wasm-simd", sampleRowWasmSimd});
#endif
    return paths;
}

} // namespace

std::uint32_t BilinearSampler::sample(const TexelSource& source, std::int64_t u, std::int64_t v) {
    const Columns columns = columnsAt(source, u);
    const Rows rows = rowsAt(source, v);
    return weighScalar(rows.upper[columns.left], rows.upper[columns.right], rows.lower[columns.left],
                       rows.lower[columns.right], columns.rightWeight, rows.lowerWeight);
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
