/*
 * Reads one bilinear sample: the column and row lookups pick the four neighbouring texels and the
 * two weights, and the scalar weighing routine blends them into one pixel.
 */
#include "engine/compositor/BilinearSampler.hpp"

#include "kernels/SamplerWalk.hpp"

namespace engine::compositor {

std::uint32_t BilinearSampler::sample(const TexelSource& source, std::int64_t u, std::int64_t v) {
    const sampling::Columns columns = sampling::columnsAt(source, u);
    const sampling::Rows rows = sampling::rowsAt(source, v);
    return sampling::weighScalar(rows.upper[columns.left], rows.upper[columns.right],
                                 rows.lower[columns.left], rows.lower[columns.right], columns.rightWeight,
                                 rows.lowerWeight);
}

} // namespace engine::compositor
