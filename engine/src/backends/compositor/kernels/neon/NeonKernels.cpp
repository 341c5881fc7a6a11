// Four pixels at a time in ARM's 128-bit Advanced SIMD (NEON) registers, the same split as the
// SSE2 set: each pixel's channels in place as two pairs of 16-bit lanes, channels 0 and 2 and
// channels 1 and 3 (alpha), so the multiplies need no unpacking and packing. Every 64-bit ARM
// processor has NEON, so the set needs no question at run time and no attribute per function.
#include "../KernelRegistry.hpp"
#include "../SamplerWalk.hpp"
#include "../scalar/ScalarKernels.hpp"
#include "engine/compositor/PixelArithmetic.hpp"

#include <arm_neon.h>

namespace engine::compositor::neon {
namespace {

/// div255 in every 16-bit lane, as written: (t + (t >> 8)) >> 8 with t = x + 128, the shift and
/// add being one shift-right-and-accumulate.
inline uint16x8_t divide255(uint16x8_t x) {
    const uint16x8_t rounded = vaddq_u16(x, vdupq_n_u16(128));
    return vshrq_n_u16(vsraq_n_u16(rounded, rounded, 8), 8);
}

/// Channels 0 and 2 of every pixel, each in a 16-bit lane.
inline uint16x8_t evenChannels(uint32x4_t pixels) {
    return vreinterpretq_u16_u32(vandq_u32(pixels, vdupq_n_u32(0x00ff00ffu)));
}

/// Channels 1 and 3 (alpha) of every pixel, each in a 16-bit lane.
inline uint16x8_t oddChannels(uint32x4_t pixels) {
    return vshrq_n_u16(vreinterpretq_u16_u32(pixels), 8);
}

/// Even and odd channels back into pixels; every lane holds at most 255, so inserting the odd
/// ones shifted into the upper bytes is an or.
inline uint32x4_t joinChannels(uint16x8_t even, uint16x8_t odd) {
    return vreinterpretq_u32_u16(vsliq_n_u16(even, odd, 8));
}

/// 255 - alpha in both 16-bit lanes of each pixel.
inline uint16x8_t remainingOf(uint32x4_t pixels) {
    const uint32x4_t alpha = vshrq_n_u32(pixels, kAlphaShift);
    return veorq_u16(vreinterpretq_u16_u32(vsliq_n_u32(alpha, alpha, 16)), vdupq_n_u16(255));
}

/// src over dst for four pixels whose source alpha has been spread as `remaining`; the saturating
/// add clamps a malformed source as the scalar set does.
inline uint32x4_t overWith(uint32x4_t d, uint32x4_t s, uint16x8_t remaining) {
    const uint16x8_t even = divide255(vmulq_u16(evenChannels(d), remaining));
    const uint16x8_t odd = divide255(vmulq_u16(oddChannels(d), remaining));
    return vreinterpretq_u32_u8(
        vqaddq_u8(vreinterpretq_u8_u32(s), vreinterpretq_u8_u32(joinChannels(even, odd))));
}

inline uint32x4_t scaled4(uint32x4_t s, uint16x8_t evenFactors, uint16x8_t oddFactors) {
    return joinChannels(divide255(vmulq_u16(evenChannels(s), evenFactors)),
                        divide255(vmulq_u16(oddChannels(s), oddFactors)));
}

inline uint32x4_t addSaturated(uint32x4_t d, uint32x4_t s) {
    return vreinterpretq_u32_u8(vqaddq_u8(vreinterpretq_u8_u32(d), vreinterpretq_u8_u32(s)));
}

inline uint32x4_t load(const std::uint32_t* pixels) {
    return vld1q_u32(pixels);
}

inline void store(std::uint32_t* pixels, uint32x4_t value) {
    vst1q_u32(pixels, value);
}

inline bool allClear(uint32x4_t src) {
    return vmaxvq_u32(src) == 0;
}

inline bool allOpaque(uint32x4_t src) {
    return vminvq_u32(vorrq_u32(src, vdupq_n_u32(~kAlphaMask))) == 0xffffffffu;
}

/// With `skipClearAndOpaque`, four clear source pixels leave dst as it is and four opaque ones
/// replace it, without the arithmetic: the same result, sooner where pictures have large clear or
/// solid parts.
template <bool skipClearAndOpaque>
void over(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint32x4_t s = load(src + i);
        if constexpr (skipClearAndOpaque) {
            if (allClear(s)) {
                continue;
            }
            if (allOpaque(s)) {
                store(dst + i, s);
                continue;
            }
        }
        store(dst + i, overWith(load(dst + i), s, remainingOf(s)));
    }
    for (; i < count; ++i) {
        dst[i] = overPixel(dst[i], src[i]);
    }
}

template <bool skipClearAndOpaque>
void overScaled(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier) {
    const uint32x4_t factors = vdupq_n_u32(multiplier);
    const uint16x8_t evenFactors = evenChannels(factors);
    const uint16x8_t oddFactors = oddChannels(factors);
    // An opaque pixel stays opaque only when the multiplier keeps alpha whole.
    const bool keepsOpaque = alphaOf(multiplier) == 255;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint32x4_t s = load(src + i);
        if constexpr (skipClearAndOpaque) {
            if (allClear(s)) {
                continue;
            }
            if (keepsOpaque && allOpaque(s)) {
                store(dst + i, scaled4(s, evenFactors, oddFactors));
                continue;
            }
        }
        const uint32x4_t scaled = scaled4(s, evenFactors, oddFactors);
        store(dst + i, overWith(load(dst + i), scaled, remainingOf(scaled)));
    }
    for (; i < count; ++i) {
        dst[i] = overPixel(dst[i], scalePixel(src[i], multiplier));
    }
}

void addRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        store(dst + i, addSaturated(load(dst + i), load(src + i)));
    }
    for (; i < count; ++i) {
        dst[i] = addPixel(dst[i], src[i]);
    }
}

void addScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier) {
    const uint32x4_t factors = vdupq_n_u32(multiplier);
    const uint16x8_t evenFactors = evenChannels(factors);
    const uint16x8_t oddFactors = oddChannels(factors);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        store(dst + i, addSaturated(load(dst + i), scaled4(load(src + i), evenFactors, oddFactors)));
    }
    for (; i < count; ++i) {
        dst[i] = addPixel(dst[i], scalePixel(src[i], multiplier));
    }
}

void replaceScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                      std::uint32_t multiplier) {
    const uint32x4_t factors = vdupq_n_u32(multiplier);
    const uint16x8_t evenFactors = evenChannels(factors);
    const uint16x8_t oddFactors = oddChannels(factors);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        store(dst + i, scaled4(load(src + i), evenFactors, oddFactors));
    }
    for (; i < count; ++i) {
        dst[i] = scalePixel(src[i], multiplier);
    }
}

/// One channel pair (even or odd, each channel in a 16-bit lane) of four samples weighed: across
/// in 16 bits (each weighted pair sums below 2^16), down in widening multiply-adds to 32 bits, and
/// the one rounding, (x + 2^15) >> 16, is NEON's own rounding narrow.
inline uint16x8_t weighChannels(uint16x8_t p00, uint16x8_t p01, uint16x8_t p10, uint16x8_t p11,
                                uint16x8_t left, uint16x8_t right, uint16x8_t upper, uint16x8_t lower) {
    const uint16x8_t top = vmlaq_u16(vmulq_u16(p00, left), p01, right);
    const uint16x8_t bottom = vmlaq_u16(vmulq_u16(p10, left), p11, right);
    const uint32x4_t first = vmlal_u16(vmull_u16(vget_low_u16(top), vget_low_u16(upper)),
                                       vget_low_u16(bottom), vget_low_u16(lower));
    const uint32x4_t second = vmlal_high_u16(vmull_high_u16(top, upper), bottom, lower);
    return vrshrn_high_n_u32(vrshrn_n_u32(first, 16), second, 16);
}

void weighBlock(const sampling::SampleBlock<4>& block, std::uint32_t* out) {
    const uint32x4_t p00 = load(block.p00);
    const uint32x4_t p01 = load(block.p01);
    const uint32x4_t p10 = load(block.p10);
    const uint32x4_t p11 = load(block.p11);
    // Four clear samples (a sprite's surroundings) weigh to clear.
    if (allClear(vorrq_u32(vorrq_u32(p00, p01), vorrq_u32(p10, p11)))) {
        store(out, vdupq_n_u32(0));
        return;
    }
    const uint16x8_t left = vreinterpretq_u16_u32(load(block.leftWeight));
    const uint16x8_t right = vreinterpretq_u16_u32(load(block.rightWeight));
    const uint16x8_t upper = vreinterpretq_u16_u32(load(block.upperWeight));
    const uint16x8_t lower = vreinterpretq_u16_u32(load(block.lowerWeight));
    const uint16x8_t even = weighChannels(evenChannels(p00), evenChannels(p01), evenChannels(p10),
                                          evenChannels(p11), left, right, upper, lower);
    const uint16x8_t odd = weighChannels(oddChannels(p00), oddChannels(p01), oddChannels(p10),
                                         oddChannels(p11), left, right, upper, lower);
    store(out, joinChannels(even, odd));
}

void sampleRow(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
               std::uint32_t* out, std::size_t count) {
    sampling::walkRowInBlocks<4>(source, u, v, du, dv, out, count, weighBlock);
}

/// Bytes 0 and 2 of every pixel traded by one table lookup, alpha made opaque.
void toWindowOrderRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    static constexpr std::uint8_t kOrder[16] = {2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15};
    const uint8x16_t order = vld1q_u8(kOrder);
    const uint32x4_t opaque = vdupq_n_u32(kAlphaMask);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint8x16_t traded = vqtbl1q_u8(vreinterpretq_u8_u32(load(src + i)), order);
        store(dst + i, vorrq_u32(vreinterpretq_u32_u8(traded), opaque));
    }
    for (; i < count; ++i) {
        dst[i] = windowOrderPixel(src[i]);
    }
}

} // namespace

} // namespace engine::compositor::neon

namespace engine::compositor::kernels {

void register_neon(KernelRegistry& registry) {
    const auto set = [](std::string_view name, int rank, PixelKernels::OverRow over,
                        PixelKernels::OverScaledRow overScaled) {
        return PixelKernels{name,
                            rank,
                            scalar::copyRow,
                            over,
                            overScaled,
                            neon::addRow,
                            neon::addScaledRow,
                            neon::replaceScaledRow,
                            neon::sampleRow,
                            neon::toWindowOrderRow};
    };
    registry.add(set("neon-every-pixel", 10, neon::over<false>, neon::overScaled<false>), true);
    registry.add(set("neon", 11, neon::over<true>, neon::overScaled<true>), true);
}

} // namespace engine::compositor::kernels
