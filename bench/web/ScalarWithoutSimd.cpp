// The scalar kernel set exactly as a browser build without SIMD compiles it (this file is built
// with -mno-simd128, see CMakeLists.txt): the library's own source under another namespace name,
// so the benchmark holds the SIMD sets to what the page ran before, in the same run. In a build for
// SIMD the compiler vectorises the scalar loops by itself, so the library's "scalar" set is no
// longer that baseline.
#include "engine/compositor/PixelArithmetic.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__wasm_simd128__)
#error "ScalarWithoutSimd.cpp must be compiled without SIMD"
#endif

#define scalar scalarWithoutSimd
#include "../../engine/src/backends/compositor/kernels/scalar/ScalarKernels.cpp"
#undef scalar
