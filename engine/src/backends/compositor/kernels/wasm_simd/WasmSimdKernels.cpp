// Four pixels at a time in WebAssembly's 128-bit vectors, the same split as the SSE2 set: each
// pixel's channels in place as two pairs of 16-bit lanes, channels 0 and 2 and channels 1 and 3
// (alpha), so the multiplies need no unpacking and packing. WebAssembly has no way to ask at run
// time whether the browser runs SIMD: a module holding one SIMD instruction does not load without
// it. So there is no attribute per function as on x86; the browser build is compiled for SIMD as a
// whole, and a build without it leaves this file out (LUMI_WEB_SIMD).
#include "../KernelRegistry.hpp"
#include "../SamplerWalk.hpp"
#include "../scalar/ScalarKernels.hpp"
#include "engine/compositor/PixelArithmetic.hpp"

#include <wasm_simd128.h>

namespace engine::compositor::wasm_simd {
namespace {

/// div255 in every 16-bit lane, as written: (t + (t >> 8)) >> 8 with t = x + 128. WebAssembly has
/// no high half of a 16-bit product (SSE2's trick with 257), and two shifts and two adds are as
/// quick as widening to 32 bits for it.
inline v128_t divide255(v128_t x) {
    const v128_t rounded = wasm_i16x8_add(x, wasm_i16x8_const_splat(128));
    return wasm_u16x8_shr(wasm_i16x8_add(rounded, wasm_u16x8_shr(rounded, 8)), 8);
}

/// Channels 0 and 2 of every pixel, each in a 16-bit lane.
inline v128_t evenChannels(v128_t pixels) {
    return wasm_v128_and(pixels, wasm_i32x4_const_splat(0x00ff00ff));
}

/// Channels 1 and 3 (alpha) of every pixel, each in a 16-bit lane.
inline v128_t oddChannels(v128_t pixels) {
    return wasm_u16x8_shr(pixels, 8);
}

/// Even and odd channels back into pixels; every lane holds at most 255.
inline v128_t joinChannels(v128_t even, v128_t odd) {
    return wasm_v128_or(even, wasm_i16x8_shl(odd, 8));
}

/// 255 - alpha in both 16-bit lanes of each pixel. Shifts rather than a byte shuffle: a browser
/// turns any shuffle into a table lookup unless it knows the pattern, and shifts it never has to.
inline v128_t remainingOf(v128_t pixels) {
    const v128_t alpha = wasm_u32x4_shr(pixels, kAlphaShift);
    return wasm_v128_xor(wasm_v128_or(alpha, wasm_i32x4_shl(alpha, 16)), wasm_i16x8_const_splat(255));
}

/// src over dst for four pixels whose source alpha has been spread as `remaining`; the saturating
/// add clamps a malformed source as the scalar set does.
inline v128_t overWith(v128_t d, v128_t s, v128_t remaining) {
    const v128_t even = divide255(wasm_i16x8_mul(evenChannels(d), remaining));
    const v128_t odd = divide255(wasm_i16x8_mul(oddChannels(d), remaining));
    return wasm_u8x16_add_sat(s, joinChannels(even, odd));
}

inline v128_t over4(v128_t d, v128_t s) {
    return overWith(d, s, remainingOf(s));
}

inline v128_t scaled4(v128_t s, v128_t evenFactors, v128_t oddFactors) {
    return joinChannels(divide255(wasm_i16x8_mul(evenChannels(s), evenFactors)),
                        divide255(wasm_i16x8_mul(oddChannels(s), oddFactors)));
}

/// src times the multiplier, split into its even and odd channels, over dst for four pixels.
inline v128_t overScaled4(v128_t d, v128_t s, v128_t evenFactors, v128_t oddFactors) {
    const v128_t scaled = scaled4(s, evenFactors, oddFactors);
    return overWith(d, scaled, remainingOf(scaled));
}

// WebAssembly's loads and stores take any address: no alignment is assumed of a row.
inline v128_t load(const std::uint32_t* pixels) {
    return wasm_v128_load(pixels);
}

inline void store(std::uint32_t* pixels, v128_t value) {
    wasm_v128_store(pixels, value);
}

inline bool allClear(v128_t src) {
    return !wasm_v128_any_true(src);
}

inline bool allOpaque(v128_t src) {
    // No alpha bit missing: (alpha mask and not src) has no bit set.
    const v128_t alpha = wasm_i32x4_const_splat(static_cast<int>(kAlphaMask));
    return !wasm_v128_any_true(wasm_v128_andnot(alpha, src));
}

/// Eight pixels a step, then four, then one. With `skipClearAndOpaque`, eight (or four) clear
/// source pixels leave dst as it is and eight (or four) opaque ones replace it, without the
/// arithmetic: the result is the same, only sooner where pictures have large clear or solid parts.
/// Eight at once because under node one test for two vectors makes a screen of the game's pictures
/// 1.4 to 1.7 times as fast as a test a vector (bench/web/bench_web_kernels.cpp), and costs a
/// picture soft throughout less.
template <bool skipClearAndOpaque>
void over(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const v128_t s0 = load(src + i);
        const v128_t s1 = load(src + i + 4);
        if constexpr (skipClearAndOpaque) {
            if (allClear(wasm_v128_or(s0, s1))) {
                continue;
            }
            if (allOpaque(wasm_v128_and(s0, s1))) {
                store(dst + i, s0);
                store(dst + i + 4, s1);
                continue;
            }
        }
        store(dst + i, over4(load(dst + i), s0));
        store(dst + i + 4, over4(load(dst + i + 4), s1));
    }
    for (; i + 4 <= count; i += 4) {
        const v128_t s = load(src + i);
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
void overScaled(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier) {
    const v128_t factors = wasm_u32x4_splat(multiplier);
    const v128_t evenFactors = evenChannels(factors);
    const v128_t oddFactors = oddChannels(factors);
    // An opaque pixel stays opaque only when the multiplier keeps alpha whole.
    const bool keepsOpaque = alphaOf(multiplier) == 255;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const v128_t s0 = load(src + i);
        const v128_t s1 = load(src + i + 4);
        if constexpr (skipClearAndOpaque) {
            if (allClear(wasm_v128_or(s0, s1))) {
                continue;
            }
            if (keepsOpaque && allOpaque(wasm_v128_and(s0, s1))) {
                store(dst + i, scaled4(s0, evenFactors, oddFactors));
                store(dst + i + 4, scaled4(s1, evenFactors, oddFactors));
                continue;
            }
        }
        store(dst + i, overScaled4(load(dst + i), s0, evenFactors, oddFactors));
        store(dst + i + 4, overScaled4(load(dst + i + 4), s1, evenFactors, oddFactors));
    }
    for (; i + 4 <= count; i += 4) {
        const v128_t s = load(src + i);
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

void addRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        store(dst + i, wasm_u8x16_add_sat(load(dst + i), load(src + i)));
    }
    for (; i < count; ++i) {
        dst[i] = addPixel(dst[i], src[i]);
    }
}

void addScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier) {
    const v128_t factors = wasm_u32x4_splat(multiplier);
    const v128_t evenFactors = evenChannels(factors);
    const v128_t oddFactors = oddChannels(factors);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        store(dst + i, wasm_u8x16_add_sat(load(dst + i), scaled4(load(src + i), evenFactors, oddFactors)));
    }
    for (; i < count; ++i) {
        dst[i] = addPixel(dst[i], scalePixel(src[i], multiplier));
    }
}

void replaceScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                      std::uint32_t multiplier) {
    const v128_t factors = wasm_u32x4_splat(multiplier);
    const v128_t evenFactors = evenChannels(factors);
    const v128_t oddFactors = oddChannels(factors);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        store(dst + i, scaled4(load(src + i), evenFactors, oddFactors));
    }
    for (; i < count; ++i) {
        dst[i] = scalePixel(src[i], multiplier);
    }
}

/// One channel pair (even or odd, each channel in a 16-bit lane) of four samples weighed: across
/// in 16 bits (each weighted pair sums below 2^16), down widened to 32 bits by WebAssembly's own
/// extending multiplies, rounded once.
inline v128_t weighChannels(v128_t p00, v128_t p01, v128_t p10, v128_t p11, v128_t left, v128_t right,
                            v128_t upper, v128_t lower) {
    const v128_t top = wasm_i16x8_add(wasm_i16x8_mul(p00, left), wasm_i16x8_mul(p01, right));
    const v128_t bottom = wasm_i16x8_add(wasm_i16x8_mul(p10, left), wasm_i16x8_mul(p11, right));
    const v128_t half = wasm_i32x4_const_splat(32768);
    const v128_t first =
        wasm_u32x4_shr(wasm_i32x4_add(wasm_i32x4_add(wasm_u32x4_extmul_low_u16x8(top, upper),
                                                     wasm_u32x4_extmul_low_u16x8(bottom, lower)),
                                      half),
                       16);
    const v128_t second =
        wasm_u32x4_shr(wasm_i32x4_add(wasm_i32x4_add(wasm_u32x4_extmul_high_u16x8(top, upper),
                                                     wasm_u32x4_extmul_high_u16x8(bottom, lower)),
                                      half),
                       16);
    return wasm_i16x8_narrow_i32x4(first, second);
}

void weighBlock(const sampling::SampleBlock<4>& block, std::uint32_t* out) {
    const v128_t p00 = load(block.p00);
    const v128_t p01 = load(block.p01);
    const v128_t p10 = load(block.p10);
    const v128_t p11 = load(block.p11);
    // Four clear samples (a sprite's surroundings) weigh to clear.
    if (allClear(wasm_v128_or(wasm_v128_or(p00, p01), wasm_v128_or(p10, p11)))) {
        store(out, wasm_i32x4_const_splat(0));
        return;
    }
    const v128_t left = load(block.leftWeight);
    const v128_t right = load(block.rightWeight);
    const v128_t upper = load(block.upperWeight);
    const v128_t lower = load(block.lowerWeight);
    const v128_t even = weighChannels(evenChannels(p00), evenChannels(p01), evenChannels(p10),
                                      evenChannels(p11), left, right, upper, lower);
    const v128_t odd = weighChannels(oddChannels(p00), oddChannels(p01), oddChannels(p10), oddChannels(p11),
                                     left, right, upper, lower);
    store(out, joinChannels(even, odd));
}

void sampleRow(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
               std::uint32_t* out, std::size_t count) {
    sampling::walkRowInBlocks<4>(source, u, v, du, dv, out, count, weighBlock);
}

/// Bytes 0 and 2 of every pixel traded with shifts and masks (see remainingOf() for why not a
/// shuffle), alpha made opaque.
void toWindowOrderRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    const v128_t kept = wasm_i32x4_const_splat(static_cast<int>(0xff00ff00u));
    const v128_t low = wasm_i32x4_const_splat(0xff);
    const v128_t opaque = wasm_i32x4_const_splat(static_cast<int>(kAlphaMask));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const v128_t p = load(src + i);
        const v128_t traded = wasm_v128_or(wasm_i32x4_shl(wasm_v128_and(p, low), 16),
                                           wasm_v128_and(wasm_u32x4_shr(p, 16), low));
        store(dst + i, wasm_v128_or(wasm_v128_or(wasm_v128_and(p, kept), traded), opaque));
    }
    for (; i < count; ++i) {
        dst[i] = windowOrderPixel(src[i]);
    }
}

} // namespace

} // namespace engine::compositor::wasm_simd

namespace engine::compositor::kernels {

// Nothing to ask: a browser without SIMD would not have loaded this program at all. The copy is
// memcpy here too: Emscripten's copies a long row with the browser's own typed-array move.
void register_wasm_simd(KernelRegistry& registry) {
    const auto set = [](std::string_view name, int rank, PixelKernels::OverRow over,
                        PixelKernels::OverScaledRow overScaled) {
        return PixelKernels{name,
                            rank,
                            scalar::copyRow,
                            over,
                            overScaled,
                            wasm_simd::addRow,
                            wasm_simd::addScaledRow,
                            wasm_simd::replaceScaledRow,
                            wasm_simd::sampleRow,
                            wasm_simd::toWindowOrderRow};
    };
    registry.add(set("wasm-simd-every-pixel", 10, wasm_simd::over<false>, wasm_simd::overScaled<false>),
                 true);
    registry.add(set("wasm-simd", 11, wasm_simd::over<true>, wasm_simd::overScaled<true>), true);
}

} // namespace engine::compositor::kernels
