#pragma once

#include "engine/compositor/BilinearSampler.hpp"

#include <cstddef>
#include <cstdint>

// The scalar reference set's kernels, which the other sets take where they have nothing faster
// (a copy is memcpy everywhere: the C library's already uses the widest moves the processor has).
namespace engine::compositor::scalar {

void copyRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier);
void addRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void addScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier);
void replaceScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                      std::uint32_t multiplier);
void sampleRow(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
               std::uint32_t* out, std::size_t count);
void toWindowOrderRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);

} // namespace engine::compositor::scalar
