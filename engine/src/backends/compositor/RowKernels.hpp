#pragma once

#include <cstddef>
#include <cstdint>

// The row kernels of each instruction set, one source file a set, every set the same three
// functions (see PixelKernels.hpp). A set for another instruction set (NEON) is one more namespace
// here, one more file beside the others, and one more entry in PixelKernels.cpp.
namespace engine::compositor {

namespace scalar {
void copyRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier);
} // namespace scalar

#if defined(LUMI_COMPOSITOR_X86)
namespace sse2 {
void overRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier);
void overRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overScaledRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                             std::uint32_t multiplier);
} // namespace sse2

namespace avx2 {
void overRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier);
void overRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overScaledRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                             std::uint32_t multiplier);
} // namespace avx2
#endif

#if defined(__wasm_simd128__)
namespace wasm_simd {
void overRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overScaledRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t multiplier);
void overRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
void overScaledRowEveryPixel(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                             std::uint32_t multiplier);
} // namespace wasm_simd
#endif

} // namespace engine::compositor
