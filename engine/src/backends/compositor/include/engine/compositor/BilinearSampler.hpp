#pragma once

#include <cstddef>
#include <cstdint>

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
/// A row of samples walks from (u, v) by (du, dv) a pixel: every kernel set has its own
/// PixelKernels::sampleRow, each giving this one sample's bytes.
class BilinearSampler {
public:
    /// One sample, the reference every set's row of samples is held to.
    static std::uint32_t sample(const TexelSource& source, std::int64_t u, std::int64_t v);
};

} // namespace engine::compositor
