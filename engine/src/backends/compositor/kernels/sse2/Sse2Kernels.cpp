// Four pixels at a time in 128-bit registers. Each pixel's channels are split in place into two
// pairs of 16-bit lanes, channels 0 and 2 and channels 1 and 3 (alpha), so the multiplies need no
// unpacking and packing. The functions carry the instruction set as an attribute rather than the
// whole file being compiled for it, so no inline function of a shared header can come out of this
// file in a form other processors lack.
#include "../KernelRegistry.hpp"
#include "../SamplerWalk.hpp"
#include "../scalar/ScalarKernels.hpp"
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

LUMI_SSE2 void addRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        store(dst + i, _mm_adds_epu8(load(dst + i), load(src + i)));
    }
    for (; i < count; ++i) {
        dst[i] = addPixel(dst[i], src[i]);
    }
}

LUMI_SSE2 void addScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                            std::uint32_t multiplier) {
    const __m128i factors = _mm_set1_epi32(static_cast<int>(multiplier));
    const __m128i evenFactors = evenChannels(factors);
    const __m128i oddFactors = oddChannels(factors);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        store(dst + i, _mm_adds_epu8(load(dst + i), scaled4(load(src + i), evenFactors, oddFactors)));
    }
    for (; i < count; ++i) {
        dst[i] = addPixel(dst[i], scalePixel(src[i], multiplier));
    }
}

LUMI_SSE2 void replaceScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                                std::uint32_t multiplier) {
    const __m128i factors = _mm_set1_epi32(static_cast<int>(multiplier));
    const __m128i evenFactors = evenChannels(factors);
    const __m128i oddFactors = oddChannels(factors);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        store(dst + i, scaled4(load(src + i), evenFactors, oddFactors));
    }
    for (; i < count; ++i) {
        dst[i] = scalePixel(src[i], multiplier);
    }
}

/// One channel pair (even or odd, each channel in a 16-bit lane) of four samples weighed: across
/// in 16 bits (each weighted pair sums below 2^16), down in 32 bits from the low and high halves
/// of the 16-bit products, rounded once.
LUMI_SSE2 inline __m128i weighChannels(__m128i p00, __m128i p01, __m128i p10, __m128i p11, __m128i left,
                                       __m128i right, __m128i upper, __m128i lower) {
    const __m128i top = _mm_add_epi16(_mm_mullo_epi16(p00, left), _mm_mullo_epi16(p01, right));
    const __m128i bottom = _mm_add_epi16(_mm_mullo_epi16(p10, left), _mm_mullo_epi16(p11, right));
    const __m128i topLow = _mm_mullo_epi16(top, upper);
    const __m128i topHigh = _mm_mulhi_epu16(top, upper);
    const __m128i bottomLow = _mm_mullo_epi16(bottom, lower);
    const __m128i bottomHigh = _mm_mulhi_epu16(bottom, lower);
    const __m128i half = _mm_set1_epi32(32768);
    const __m128i first =
        _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(topLow, topHigh),
                                                   _mm_unpacklo_epi16(bottomLow, bottomHigh)),
                                     half),
                       16);
    const __m128i second =
        _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(topLow, topHigh),
                                                   _mm_unpackhi_epi16(bottomLow, bottomHigh)),
                                     half),
                       16);
    return _mm_packs_epi32(first, second);
}

LUMI_SSE2 inline const __m128i* lanes(const std::uint32_t* words) {
    return reinterpret_cast<const __m128i*>(words);
}

LUMI_SSE2 void weighBlock(const sampling::SampleBlock<4>& block, std::uint32_t* out) {
    const __m128i p00 = _mm_load_si128(lanes(block.p00));
    const __m128i p01 = _mm_load_si128(lanes(block.p01));
    const __m128i p10 = _mm_load_si128(lanes(block.p10));
    const __m128i p11 = _mm_load_si128(lanes(block.p11));
    // Four clear samples (a sprite's surroundings) weigh to clear.
    if (allClear(_mm_or_si128(_mm_or_si128(p00, p01), _mm_or_si128(p10, p11)))) {
        store(out, _mm_setzero_si128());
        return;
    }
    const __m128i left = _mm_load_si128(lanes(block.leftWeight));
    const __m128i right = _mm_load_si128(lanes(block.rightWeight));
    const __m128i upper = _mm_load_si128(lanes(block.upperWeight));
    const __m128i lower = _mm_load_si128(lanes(block.lowerWeight));
    const __m128i even = weighChannels(evenChannels(p00), evenChannels(p01), evenChannels(p10),
                                       evenChannels(p11), left, right, upper, lower);
    const __m128i odd = weighChannels(oddChannels(p00), oddChannels(p01), oddChannels(p10), oddChannels(p11),
                                      left, right, upper, lower);
    store(out, joinChannels(even, odd));
}

LUMI_SSE2 void sampleRow(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                         std::int64_t dv, std::uint32_t* out, std::size_t count) {
    sampling::walkRowInBlocks<4>(source, u, v, du, dv, out, count, weighBlock);
}

/// Bytes 0 and 2 of every pixel traded, alpha made opaque.
LUMI_SSE2 void toWindowOrderRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    const __m128i kept = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kAlphaMask));
    const __m128i low = _mm_set1_epi32(0xff);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i p = load(src + i);
        const __m128i traded = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16),
                                            _mm_and_si128(_mm_srli_epi32(p, 16), low));
        store(dst + i, _mm_or_si128(_mm_or_si128(_mm_and_si128(p, kept), traded), opaque));
    }
    for (; i < count; ++i) {
        dst[i] = windowOrderPixel(src[i]);
    }
}

} // namespace

} // namespace engine::compositor::sse2

namespace engine::compositor::kernels {

void register_sse2(KernelRegistry& registry) {
    __builtin_cpu_init();
    const bool runs = __builtin_cpu_supports("sse2") != 0;
    const auto set = [](std::string_view name, int rank, PixelKernels::OverRow over,
                        PixelKernels::OverScaledRow overScaled) {
        return PixelKernels{name,
                            rank,
                            scalar::copyRow,
                            over,
                            overScaled,
                            sse2::addRow,
                            sse2::addScaledRow,
                            sse2::replaceScaledRow,
                            sse2::sampleRow,
                            sse2::toWindowOrderRow};
    };
    registry.add(set("sse2-every-pixel", 10, sse2::over<false>, sse2::overScaled<false>), runs);
    registry.add(set("sse2", 11, sse2::over<true>, sse2::overScaled<true>), runs);
}

} // namespace engine::compositor::kernels
