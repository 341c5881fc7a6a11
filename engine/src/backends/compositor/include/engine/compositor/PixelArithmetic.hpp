#pragma once

#include <cstdint>

// The arithmetic of one premultiplied pixel, shared by the scalar kernels, the tails of the SIMD
// kernels and whatever draws a single pixel. A pixel is a little-endian uint32: colour channels in
// bytes 0-2 (red, green, blue or blue, green, red: the kernels treat the three alike), alpha in
// byte 3, every colour channel already multiplied by alpha.
namespace engine::compositor {

constexpr std::uint32_t kAlphaShift = 24;
constexpr std::uint32_t kAlphaMask = 0xff000000u;

/// round(x / 255) for 0 <= x <= 255 * 255, with adds and shifts only. No intermediate reaches 2^16,
/// so the SIMD paths compute it in 16-bit lanes and give the very same bytes.
constexpr std::uint32_t div255(std::uint32_t x) {
    const std::uint32_t rounded = x + 128;
    return (rounded + (rounded >> 8)) >> 8;
}

constexpr std::uint32_t channelOf(std::uint32_t pixel, int channel) {
    return (pixel >> (8 * channel)) & 0xffu;
}

constexpr std::uint32_t alphaOf(std::uint32_t pixel) {
    return pixel >> kAlphaShift;
}

constexpr std::uint32_t packPixel(std::uint32_t c0, std::uint32_t c1, std::uint32_t c2, std::uint32_t alpha) {
    return c0 | (c1 << 8) | (c2 << 16) | (alpha << kAlphaShift);
}

/// The multiplier that fades a picture to `opacity` (0 clear, 255 as drawn).
constexpr std::uint32_t opacityMultiplier(std::uint32_t opacity) {
    return packPixel(opacity, opacity, opacity, opacity);
}

/// The multiplier that tints a picture with the colour (c0, c1, c2) and fades it to `opacity`: the
/// colour is premultiplied by the opacity like any pixel, so the tinted picture stays premultiplied.
constexpr std::uint32_t tintMultiplier(std::uint32_t c0, std::uint32_t c1, std::uint32_t c2,
                                       std::uint32_t opacity) {
    return packPixel(div255(c0 * opacity), div255(c1 * opacity), div255(c2 * opacity), opacity);
}

/// Every channel of `pixel` times the same channel of `multiplier`, over 255.
constexpr std::uint32_t scalePixel(std::uint32_t pixel, std::uint32_t multiplier) {
    return packPixel(div255(channelOf(pixel, 0) * channelOf(multiplier, 0)),
                     div255(channelOf(pixel, 1) * channelOf(multiplier, 1)),
                     div255(channelOf(pixel, 2) * channelOf(multiplier, 2)),
                     div255(channelOf(pixel, 3) * channelOf(multiplier, 3)));
}

/// `src` drawn over `dst`: src + dst * (255 - src alpha) / 255 a channel. A premultiplied pixel
/// never sums past 255; a malformed one (a colour above its alpha) is clamped there, the way the
/// SIMD paths' saturating packs clamp it, so every path agrees on any input.
constexpr std::uint32_t overPixel(std::uint32_t dst, std::uint32_t src) {
    const std::uint32_t remaining = 255 - alphaOf(src);
    std::uint32_t result = 0;
    for (int channel = 0; channel < 4; ++channel) {
        const std::uint32_t sum = channelOf(src, channel) + div255(channelOf(dst, channel) * remaining);
        result |= (sum > 255 ? 255u : sum) << (8 * channel);
    }
    return result;
}

/// `src` added to `dst`, a channel at a time, stopping at 255: light on what is there.
constexpr std::uint32_t addPixel(std::uint32_t dst, std::uint32_t src) {
    std::uint32_t result = 0;
    for (int channel = 0; channel < 4; ++channel) {
        const std::uint32_t sum = channelOf(dst, channel) + channelOf(src, channel);
        result |= (sum > 255 ? 255u : sum) << (8 * channel);
    }
    return result;
}

/// A pixel of R, G, B, A bytes as the 0xAARRGGBB word a window image holds (red and blue trade
/// places), alpha made opaque: a window shows no see-through pixels.
constexpr std::uint32_t windowOrderPixel(std::uint32_t pixel) {
    return 0xff000000u | ((pixel & 0xffu) << 16) | (pixel & 0xff00u) | ((pixel >> 16) & 0xffu);
}

} // namespace engine::compositor
