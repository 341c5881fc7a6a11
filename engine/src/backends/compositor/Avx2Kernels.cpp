// Eight pixels at a time in 256-bit registers, each channel in a 16-bit lane of its own as in the
// SSE2 set; the last one to seven pixels of a row through masked loads and stores, so a short row
// (a sprite's) costs one more step and no pixel-by-pixel tail. Like the SSE2 set, the functions
// carry the instruction set as an attribute, so the library still runs, on the sets below this
// one, where AVX2 is missing.
#include "RowKernels.hpp"
#include "engine/compositor/PixelArithmetic.hpp"

#include <immintrin.h>

#define LUMI_AVX2 __attribute__((target("avx2")))

namespace engine::compositor::avx2 {
namespace {

/// div255 in every 16-bit lane, as the high half of (x + 128) * 257 (see the SSE2 set for why that
/// is the same number).
LUMI_AVX2 inline __m256i divide255(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

/// Channels 0 and 2 of every pixel, each in a 16-bit lane.
LUMI_AVX2 inline __m256i evenChannels(__m256i pixels) {
    return _mm256_and_si256(pixels, _mm256_set1_epi32(0x00ff00ff));
}

/// Channels 1 and 3 (alpha) of every pixel, each in a 16-bit lane.
LUMI_AVX2 inline __m256i oddChannels(__m256i pixels) {
    return _mm256_srli_epi16(pixels, 8);
}

/// Even and odd channels back into pixels; every lane holds at most 255.
LUMI_AVX2 inline __m256i joinChannels(__m256i even, __m256i odd) {
    return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

/// 255 - alpha in both 16-bit lanes of each pixel, taken straight from the packed pixels.
LUMI_AVX2 inline __m256i remainingOf(__m256i pixels) {
    const __m256i alphaBytes = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, //
                                                3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    return _mm256_xor_si256(_mm256_shuffle_epi8(pixels, alphaBytes), _mm256_set1_epi16(255));
}

/// The same from pixels already split into odd channels, where alpha is the upper 16-bit lane.
LUMI_AVX2 inline __m256i remainingOfOdd(__m256i odd) {
    const __m256i alphaBytes = _mm256_setr_epi8(2, -1, 2, -1, 6, -1, 6, -1, 10, -1, 10, -1, 14, -1, 14, -1, //
                                                2, -1, 2, -1, 6, -1, 6, -1, 10, -1, 10, -1, 14, -1, 14, -1);
    return _mm256_xor_si256(_mm256_shuffle_epi8(odd, alphaBytes), _mm256_set1_epi16(255));
}

/// src over dst for eight pixels whose source alpha has been spread as `remaining`; the saturating
/// add clamps a malformed source as the scalar set does.
LUMI_AVX2 inline __m256i overWith(__m256i d, __m256i s, __m256i remaining) {
    const __m256i even = divide255(_mm256_mullo_epi16(evenChannels(d), remaining));
    const __m256i odd = divide255(_mm256_mullo_epi16(oddChannels(d), remaining));
    return _mm256_adds_epu8(s, joinChannels(even, odd));
}

LUMI_AVX2 inline __m256i over8(__m256i d, __m256i s) {
    return overWith(d, s, remainingOf(s));
}

/// src times the multiplier, split into its even and odd channels, for eight pixels.
LUMI_AVX2 inline __m256i scaled8(__m256i s, __m256i evenFactors, __m256i oddFactors) {
    return joinChannels(divide255(_mm256_mullo_epi16(evenChannels(s), evenFactors)),
                        divide255(_mm256_mullo_epi16(oddChannels(s), oddFactors)));
}

/// (src times the multiplier) over dst for eight pixels; the scaled alpha is taken before the
/// channels are joined, so the blend need not wait for the join.
LUMI_AVX2 inline __m256i overScaled8(__m256i d, __m256i s, __m256i evenFactors, __m256i oddFactors) {
    const __m256i even = divide255(_mm256_mullo_epi16(evenChannels(s), evenFactors));
    const __m256i odd = divide255(_mm256_mullo_epi16(oddChannels(s), oddFactors));
    return overWith(d, joinChannels(even, odd), remainingOfOdd(odd));
}

LUMI_AVX2 inline __m256i load(const std::uint32_t* pixels) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
}

LUMI_AVX2 inline void store(std::uint32_t* pixels, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), value);
}

/// All ones in the first `count` (below 8) 32-bit lanes: the pixels a row's last step covers.
LUMI_AVX2 inline __m256i firstLanes(std::size_t count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count)),
                              _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The masked forms touch no memory in the lanes left out, so the last step reads and writes only
// the row's own pixels.
LUMI_AVX2 inline __m256i loadFirst(const std::uint32_t* pixels, __m256i lanes) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(pixels), lanes);
}

LUMI_AVX2 inline void storeFirst(std::uint32_t* pixels, __m256i lanes, __m256i value) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(pixels), lanes, value);
}

LUMI_AVX2 inline bool allClear(__m256i src) {
    return _mm256_testz_si256(src, src) != 0;
}

LUMI_AVX2 inline bool allOpaque(__m256i src) {
    return _mm256_testc_si256(src, _mm256_set1_epi32(static_cast<int>(kAlphaMask))) != 0;
}

/// With `skipClearAndOpaque`, eight clear source pixels leave dst as it is and eight opaque ones
/// replace it, without the arithmetic: the same result, sooner where pictures have large clear or
/// solid parts.
template <bool skipClearAndOpaque>
LUMI_AVX2 void over(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = load(src + i);
        if constexpr (skipClearAndOpaque) {
            if (allClear(s)) {
                continue;
            }
            if (allOpaque(s)) {
                store(dst + i, s);
                continue;
            }
        }
        store(dst + i, over8(load(dst + i), s));
    }
    if (i < count) {
        const __m256i lanes = firstLanes(count - i);
        storeFirst(dst + i, lanes, over8(loadFirst(dst + i, lanes), loadFirst(src + i, lanes)));
    }
}

template <bool skipClearAndOpaque>
LUMI_AVX2 void overScaled(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                          std::uint32_t multiplier) {
    const __m256i factors = _mm256_set1_epi32(static_cast<int>(multiplier));
    const __m256i evenFactors = evenChannels(factors);
    const __m256i oddFactors = oddChannels(factors);
    // An opaque pixel stays opaque only when the multiplier keeps alpha whole.
    const bool keepsOpaque = alphaOf(multiplier) == 255;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = load(src + i);
        if constexpr (skipClearAndOpaque) {
            if (allClear(s)) {
                continue;
            }
            if (keepsOpaque && allOpaque(s)) {
                store(dst + i, scaled8(s, evenFactors, oddFactors));
                continue;
            }
        }
        store(dst + i, overScaled8(load(dst + i), s, evenFactors, oddFactors));
    }
    if (i < count) {
        const __m256i lanes = firstLanes(count - i);
        storeFirst(
            dst + i, lanes,
            overScaled8(loadFirst(dst + i, lanes), loadFirst(src + i, lanes), evenFactors, oddFactors));
    }
}

} // namespace

LUMI_AVX2 void overRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    over<true>(dst, src, count);
}

LUMI_AVX2 void overScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                             std::uint32_t multiplier) {
    overScaled<true>(dst, src, count, multiplier);
}

LUMI_AVX2 void overRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    over<false>(dst, src, count);
}

LUMI_AVX2 void overScaledRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                                       std::uint32_t multiplier) {
    overScaled<false>(dst, src, count, multiplier);
}

} // namespace engine::compositor::avx2
