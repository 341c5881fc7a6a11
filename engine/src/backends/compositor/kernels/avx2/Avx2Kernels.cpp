// Eight pixels at a time in 256-bit registers, each channel in a 16-bit lane of its own as in the
// SSE2 set; the last one to seven pixels of a row through masked loads and stores, so a short row
// (a sprite's) costs one more step and no pixel-by-pixel tail. Like the SSE2 set, the functions
// carry the instruction set as an attribute, so the library still runs, on the sets below this
// one, where AVX2 is missing.
#include "../KernelRegistry.hpp"
#include "../SamplerWalk.hpp"
#include "../scalar/ScalarKernels.hpp"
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

LUMI_AVX2 void addRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        store(dst + i, _mm256_adds_epu8(load(dst + i), load(src + i)));
    }
    if (i < count) {
        const __m256i lanes = firstLanes(count - i);
        storeFirst(dst + i, lanes, _mm256_adds_epu8(loadFirst(dst + i, lanes), loadFirst(src + i, lanes)));
    }
}

LUMI_AVX2 void addScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                            std::uint32_t multiplier) {
    const __m256i factors = _mm256_set1_epi32(static_cast<int>(multiplier));
    const __m256i evenFactors = evenChannels(factors);
    const __m256i oddFactors = oddChannels(factors);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        store(dst + i, _mm256_adds_epu8(load(dst + i), scaled8(load(src + i), evenFactors, oddFactors)));
    }
    if (i < count) {
        const __m256i lanes = firstLanes(count - i);
        storeFirst(dst + i, lanes,
                   _mm256_adds_epu8(loadFirst(dst + i, lanes),
                                    scaled8(loadFirst(src + i, lanes), evenFactors, oddFactors)));
    }
}

LUMI_AVX2 void replaceScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                                std::uint32_t multiplier) {
    const __m256i factors = _mm256_set1_epi32(static_cast<int>(multiplier));
    const __m256i evenFactors = evenChannels(factors);
    const __m256i oddFactors = oddChannels(factors);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        store(dst + i, scaled8(load(src + i), evenFactors, oddFactors));
    }
    if (i < count) {
        const __m256i lanes = firstLanes(count - i);
        storeFirst(dst + i, lanes, scaled8(loadFirst(src + i, lanes), evenFactors, oddFactors));
    }
}

/// One channel pair (even or odd, each channel in a 16-bit lane) of eight samples weighed, as the
/// SSE2 set does four: across in 16 bits, down in 32 bits from the low and high halves of the
/// 16-bit products. The unpacks and the pack work within each 128-bit half alike, so the lanes
/// come back in their order.
LUMI_AVX2 inline __m256i weighChannels(__m256i p00, __m256i p01, __m256i p10, __m256i p11, __m256i left,
                                       __m256i right, __m256i upper, __m256i lower) {
    const __m256i top = _mm256_add_epi16(_mm256_mullo_epi16(p00, left), _mm256_mullo_epi16(p01, right));
    const __m256i bottom = _mm256_add_epi16(_mm256_mullo_epi16(p10, left), _mm256_mullo_epi16(p11, right));
    const __m256i topLow = _mm256_mullo_epi16(top, upper);
    const __m256i topHigh = _mm256_mulhi_epu16(top, upper);
    const __m256i bottomLow = _mm256_mullo_epi16(bottom, lower);
    const __m256i bottomHigh = _mm256_mulhi_epu16(bottom, lower);
    const __m256i half = _mm256_set1_epi32(32768);
    const __m256i first =
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(_mm256_unpacklo_epi16(topLow, topHigh),
                                                            _mm256_unpacklo_epi16(bottomLow, bottomHigh)),
                                           half),
                          16);
    const __m256i second =
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(_mm256_unpackhi_epi16(topLow, topHigh),
                                                            _mm256_unpackhi_epi16(bottomLow, bottomHigh)),
                                           half),
                          16);
    return _mm256_packs_epi32(first, second);
}

LUMI_AVX2 void weighBlock(const sampling::SampleBlock<8>& block, std::uint32_t* out) {
    const __m256i p00 = load(block.p00);
    const __m256i p01 = load(block.p01);
    const __m256i p10 = load(block.p10);
    const __m256i p11 = load(block.p11);
    // Eight clear samples (a sprite's surroundings) weigh to clear.
    if (allClear(_mm256_or_si256(_mm256_or_si256(p00, p01), _mm256_or_si256(p10, p11)))) {
        store(out, _mm256_setzero_si256());
        return;
    }
    const __m256i left = load(block.leftWeight);
    const __m256i right = load(block.rightWeight);
    const __m256i upper = load(block.upperWeight);
    const __m256i lower = load(block.lowerWeight);
    const __m256i even = weighChannels(evenChannels(p00), evenChannels(p01), evenChannels(p10),
                                       evenChannels(p11), left, right, upper, lower);
    const __m256i odd = weighChannels(oddChannels(p00), oddChannels(p01), oddChannels(p10), oddChannels(p11),
                                      left, right, upper, lower);
    store(out, joinChannels(even, odd));
}

LUMI_AVX2 void sampleRow(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                         std::int64_t dv, std::uint32_t* out, std::size_t count) {
    sampling::walkRowInBlocks<8>(source, u, v, du, dv, out, count, weighBlock);
}

/// Bytes 0 and 2 of every pixel traded by one byte shuffle, alpha made opaque.
LUMI_AVX2 void toWindowOrderRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, //
                                           2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kAlphaMask));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        store(dst + i, _mm256_or_si256(_mm256_shuffle_epi8(load(src + i), order), opaque));
    }
    if (i < count) {
        const __m256i lanes = firstLanes(count - i);
        storeFirst(dst + i, lanes,
                   _mm256_or_si256(_mm256_shuffle_epi8(loadFirst(src + i, lanes), order), opaque));
    }
}

} // namespace

} // namespace engine::compositor::avx2

namespace engine::compositor::kernels {

void register_avx2(KernelRegistry& registry) {
    __builtin_cpu_init();
    const bool runs = __builtin_cpu_supports("avx2") != 0;
    const auto set = [](std::string_view name, int rank, PixelKernels::OverRow over,
                        PixelKernels::OverScaledRow overScaled) {
        return PixelKernels{name,
                            rank,
                            scalar::copyRow,
                            over,
                            overScaled,
                            avx2::addRow,
                            avx2::addScaledRow,
                            avx2::replaceScaledRow,
                            avx2::sampleRow,
                            avx2::toWindowOrderRow};
    };
    registry.add(set("avx2-every-pixel", 20, avx2::over<false>, avx2::overScaled<false>), runs);
    registry.add(set("avx2", 21, avx2::over<true>, avx2::overScaled<true>), runs);
}

} // namespace engine::compositor::kernels
