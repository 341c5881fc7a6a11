#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine::compositor {

/// The texels a quad draws from: a rectangle of a premultiplied picture. Samples never read
/// outside it; a position past an edge takes the edge's texels, so a quad's border is as sharp
/// as its picture's.
struct TexelSource {
    const std::uint32_t* pixels = nullptr; ///< the picture's first pixel
    std::size_t stride = 0;                ///< pixels from one row of the picture to the next
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Bilinear filtering of premultiplied pictures in integer fixed point: positions in 16.16
/// texels (relative to the source rectangle's top-left, texel centres at half-texels), weights of
/// 8 bits, one rounding at the end. Filtering premultiplied texels keeps a sprite's edge from
/// darkening where it meets its clear surroundings.
///
/// A row of samples walks from (u, v) by (du, dv) a pixel. Every path gives the scalar
/// reference's bytes; the SIMD ones are reachable by name for the tests.
class BilinearSampler {
public:
    using SampleRow = void (*)(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                               std::int64_t dv, std::uint32_t* out, std::size_t count);

    struct Path {
        std::string_view name;
        SampleRow sampleRow = nullptr;
    };

    /// One sample, the reference every path is held to.
    static std::uint32_t sample(const TexelSource& source, std::int64_t u, std::int64_t v);
    /// A row of samples with the fastest path this processor runs.
    static void sampleRow(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                          std::int64_t dv, std::uint32_t* out, std::size_t count);
    /// "scalar" first, then every SIMD path this build holds and this processor runs.
    static std::span<const Path> paths();
};

} // namespace engine::compositor
