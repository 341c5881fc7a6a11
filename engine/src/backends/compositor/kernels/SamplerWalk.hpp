#pragma once

#include "engine/compositor/BilinearSampler.hpp"
#include "engine/compositor/PixelArithmetic.hpp"
#include "engine/compositor/PixelPlacement.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// How a row of bilinear samples finds its texels and weights, shared by the scalar reference and
// every SIMD sampler: they differ only in how they weigh the four texels of a sample.
namespace engine::compositor::sampling {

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

/// Walks a row of samples one at a time, weighing each with weighScalar(). Two cases give the
/// weighing's result without it, exactly: four clear texels (most of a sprite's surroundings) and
/// a sample on a texel's centre (a mirrored picture at its own size). A row that keeps to one texel
/// row (any axis-aligned quad) finds its rows once.
inline void walkRow(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                    std::int64_t dv, std::uint32_t* out, std::size_t count) {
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
                     : weighScalar(p00, p01, p10, p11, columns.rightWeight, rows.lowerWeight);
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

/// The texels and weights of N samples laid out for vector loads: texel k of each corner in lane
/// k, each weight spread over both 16-bit halves of its lane, where a pixel's even channels (0
/// and 2) and its odd ones (1 and alpha) sit once split.
template <std::size_t N> struct SampleBlock {
    alignas(32) std::uint32_t p00[N];
    alignas(32) std::uint32_t p01[N];
    alignas(32) std::uint32_t p10[N];
    alignas(32) std::uint32_t p11[N];
    alignas(32) std::uint32_t leftWeight[N];
    alignas(32) std::uint32_t rightWeight[N];
    alignas(32) std::uint32_t upperWeight[N];
    alignas(32) std::uint32_t lowerWeight[N];
};

constexpr std::uint32_t spreadWeight(std::uint32_t weight) {
    return weight * 0x00010001u;
}

/// Walks a row of samples N at a time: finding the texels stays scalar (a clamp per coordinate
/// and four loads), `weighBlock(block, out)` weighs N at once, and the last few go through the
/// scalar walk. Every weighing gives weighScalar()'s bytes, so which sample goes which way does
/// not show.
template <std::size_t N, class WeighBlock>
inline void walkRowInBlocks(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                            std::int64_t dv, std::uint32_t* out, std::size_t count, WeighBlock weighBlock) {
    SampleBlock<N> block;
    Rows rows = rowsAt(source, v);
    std::size_t i = 0;
    for (; i + N <= count; i += N) {
        for (std::size_t k = 0; k < N; ++k, u += du, v += dv) {
            if (dv != 0) {
                rows = rowsAt(source, v);
            }
            const Columns columns = columnsAt(source, u);
            block.p00[k] = rows.upper[columns.left];
            block.p01[k] = rows.upper[columns.right];
            block.p10[k] = rows.lower[columns.left];
            block.p11[k] = rows.lower[columns.right];
            block.leftWeight[k] = spreadWeight(kWeightOne - columns.rightWeight);
            block.rightWeight[k] = spreadWeight(columns.rightWeight);
            block.upperWeight[k] = spreadWeight(kWeightOne - rows.lowerWeight);
            block.lowerWeight[k] = spreadWeight(rows.lowerWeight);
        }
        weighBlock(block, out + i);
    }
    walkRow(source, u, v, du, dv, out + i, count - i);
}

} // namespace engine::compositor::sampling
