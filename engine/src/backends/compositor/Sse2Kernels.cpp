// Four pixels at a time in 128-bit registers. Each pixel's channels are split in place into two
// pairs of 16-bit lanes, channels 0 and 2 and channels 1 and 3 (alpha), so the multiplies need no
// unpacking and packing. The functions carry the instruction set as an attribute rather than the
// whole file being compiled for it, so no inline function of a shared header can come out of this
// file in a form other processors lack.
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

/// Channels 0 and 2 of every pixel, each in a 16-bit lane.
LUMI_SSE2 inline __m128i evenChannels(__m128i pixels) {
    return _mm_and_si128(pixels, _mm_set1_epi32(0x00ff00ff));
}

/// Channels 1 and 3 (alpha) of every pixel, each in a 16-bit lane.
LUMI_SSE2 inline __m128i oddChannels(__m128i pixels) {
    return _mm_srli_epi16(pixels, 8);
}

/// Even and odd channels back into pixels; every lane holds at most 255.
LUMI_SSE2 inline __m128i joinChannels(__m128i even, __m128i odd) {
    return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
}

/// 255 - alpha in both 16-bit lanes of each pixel, from its odd channels.
LUMI_SSE2 inline __m128i remainingOf(__m128i odd) {
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(odd, _MM_SHUFFLE(3, 3, 1, 1)), _MM_SHUFFLE(3, 3, 1, 1));
    return _mm_xor_si128(alpha, _mm_set1_epi16(255));
}

/// src over dst for four pixels whose source alpha has been spread as `remaining`; the saturating
/// add clamps a malformed source as the scalar set does.
LUMI_SSE2 inline __m128i overWith(__m128i d, __m128i s, __m128i remaining) {
    const __m128i even = divide255(_mm_mullo_epi16(evenChannels(d), remaining));
    const __m128i odd = divide255(_mm_mullo_epi16(oddChannels(d), remaining));
    return _mm_adds_epu8(s, joinChannels(even, odd));
}

LUMI_SSE2 inline __m128i over4(__m128i d, __m128i s) {
    return overWith(d, s, remainingOf(oddChannels(s)));
}

/// src times the multiplier, split into its even and odd channels, over dst for four pixels.
LUMI_SSE2 inline __m128i overScaled4(__m128i d, __m128i s, __m128i evenFactors, __m128i oddFactors) {
    const __m128i even = divide255(_mm_mullo_epi16(evenChannels(s), evenFactors));
    const __m128i odd = divide255(_mm_mullo_epi16(oddChannels(s), oddFactors));
    return overWith(d, joinChannels(even, odd), remainingOf(odd));
}

LUMI_SSE2 inline __m128i scaled4(__m128i s, __m128i evenFactors, __m128i oddFactors) {
    return joinChannels(divide255(_mm_mullo_epi16(evenChannels(s), evenFactors)),
                        divide255(_mm_mullo_epi16(oddChannels(s), oddFactors)));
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
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = load(src + i);
        if constexpr (skipClearAndOpaque) {
            if (allClear(s)) {
                continue;
            }
            if (allOpaque(s)) {
                store(dst + i, s);
                continue;
            }
        }
        store(dst + i, over4(load(dst + i), s));
    }
    for (; i < count; ++i) {
        dst[i] = overPixel(dst[i], src[i]);
    }
}

template <bool skipClearAndOpaque>
LUMI_SSE2 void overScaled(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                          std::uint32_t multiplier) {
    const __m128i factors = _mm_set1_epi32(static_cast<int>(multiplier));
    const __m128i evenFactors = evenChannels(factors);
    const __m128i oddFactors = oddChannels(factors);
    // An opaque pixel stays opaque only when the multiplier keeps alpha whole.
    const bool keepsOpaque = alphaOf(multiplier) == 255;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = load(src + i);
        if constexpr (skipClearAndOpaque) {
            if (allClear(s)) {
                continue;
            }
            if (keepsOpaque && allOpaque(s)) {
                store(dst + i, scaled4(s, evenFactors, oddFactors));
                continue;
            }
        }
        store(dst + i, overScaled4(load(dst + i), s, evenFactors, oddFactors));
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
