// Four pixels at a time in WebAssembly's 128-bit vectors, the same split as the SSE2 set: each
// pixel's channels in place as two pairs of 16-bit lanes, channels 0 and 2 and channels 1 and 3
// (alpha), so the multiplies need no unpacking and packing. WebAssembly has no way to ask at run
// time whether the browser runs SIMD: a module holding one SIMD instruction does not load without
// it. So there is no attribute per function as on x86; the browser build is compiled for SIMD as a
// whole, and a build without it leaves this file out (LUMI_WEB_SIMD).
#include "RowKernels.hpp"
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

} // namespace

void overRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    over<true>(dst, src, count);
}

void overScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                   std::uint32_t multiplier) {
    overScaled<true>(dst, src, count, multiplier);
}

void overRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    over<false>(dst, src, count);
}

void overScaledRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                             std::uint32_t multiplier) {
    overScaled<false>(dst, src, count, multiplier);
}

} // namespace engine::compositor::wasm_simd
