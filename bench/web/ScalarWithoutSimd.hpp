#pragma once

#include <cstddef>
#include <cstdint>

// The scalar kernel set as compiled without SIMD (ScalarWithoutSimd.cpp).
namespace engine::compositor::scalarWithoutSimd {
void copyRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier);
} // namespace engine::compositor::scalarWithoutSimd
