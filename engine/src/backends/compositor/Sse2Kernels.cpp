// Four pixels at a time in 128-bit registers, each channel widened to a 16-bit lane. The functions
// carry the instruction set as an attribute rather than the whole file being compiled for it, so no
// inline function of a shared header can come out of this file in a form other processors lack.
#include "RowKernels.hpp"
#include "engine/compositor/PixelArithmetic.hpp"

#include <emmintrin.h>

#define LUMI_SSE2 __attribute__((target("sse2")))

namespace engine::compositor::sse2 {
namespace {

/// div255 in every 16-bit lane. (t + (t >> 8)) >> 8 with t = x + 128 is the high half of t * 257
/// (t is below 2^16, so t >> 8 adds no carry the product would not): one multiply for two shifts
/// and an add, the same result.
LUMI_SSE2 inline __m128i divide255(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

/// The alpha lane of each of the two pixels in `wide` copied into all four of its lanes.
LUMI_SSE2 inline __m128i spreadAlpha(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

/// src over dst for two pixels widened to 16-bit lanes; a sum past 255 is clamped by the pack that
/// follows.
LUMI_SSE2 inline __m128i overWide(__m128i dst, __m128i src) {
    const __m128i remaining = _mm_xor_si128(spreadAlpha(src), _mm_set1_epi16(255));
    return _mm_add_epi16(src, divide255(_mm_mullo_epi16(dst, remaining)));
}

LUMI_SSE2 inline __m128i load(const std::uint32_t* pixels) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
}

LUMI_SSE2 inline void store(std::uint32_t* pixels, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
}

LUMI_SSE2 inline bool allClear(__m128i src) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(src, _mm_setzero_si128())) == 0xffff;
}

LUMI_SSE2 inline bool allOpaque(__m128i src) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlphaMask));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alpha), alpha)) == 0xffff;
}

/// With `skipClearAndOpaque`, four clear source pixels leave dst as it is and four opaque ones
/// replace it, without the arithmetic: the result is the same, only sooner where pictures have
/// large clear or solid parts.
template <bool skipClearAndOpaque>
LUMI_SSE2 void over(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = load(src + i);
        if constexpr (skipClearAndOpaque) {
            if (allOpaque(s)) {
                store(dst + i, s);
                continue;
            }
            if (allClear(s)) {
                continue;
            }
        }
        const __m128i d = load(dst + i);
        const __m128i low = overWide(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i high = overWide(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        store(dst + i, _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i) {
        dst[i] = overPixel(dst[i], src[i]);
    }
}

template <bool skipClearAndOpaque>
LUMI_SSE2 void overScaled(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                          std::uint32_t multiplier) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i factors = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(multiplier)), zero);
    // An opaque pixel stays opaque only when the multiplier keeps alpha whole.
    const bool keepsOpaque = alphaOf(multiplier) == 255;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = load(src + i);
        if constexpr (skipClearAndOpaque) {
            if (allClear(s)) {
                continue;
            }
        }
        const __m128i scaledLow = divide255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), factors));
        const __m128i scaledHigh = divide255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), factors));
        if constexpr (skipClearAndOpaque) {
            if (keepsOpaque && allOpaque(s)) {
                store(dst + i, _mm_packus_epi16(scaledLow, scaledHigh));
                continue;
            }
        }
        const __m128i d = load(dst + i);
        const __m128i low = overWide(_mm_unpacklo_epi8(d, zero), scaledLow);
        const __m128i high = overWide(_mm_unpackhi_epi8(d, zero), scaledHigh);
        store(dst + i, _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i) {
        dst[i] = overPixel(dst[i], scalePixel(src[i], multiplier));
    }
}

} // namespace

LUMI_SSE2 void overRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    over<true>(dst, src, count);
}

LUMI_SSE2 void overScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                             std::uint32_t multiplier) {
    overScaled<true>(dst, src, count, multiplier);
}

LUMI_SSE2 void overRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    over<false>(dst, src, count);
}

LUMI_SSE2 void overScaledRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                                       std::uint32_t multiplier) {
    overScaled<false>(dst, src, count, multiplier);
}

} // namespace engine::compositor::sse2
