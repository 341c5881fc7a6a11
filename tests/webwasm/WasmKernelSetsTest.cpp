// What the browser build offers: the WebAssembly SIMD sets beside the scalar reference, the
// shortcut set chosen, when it is compiled for SIMD; the scalar one alone when it is not. Their
// bytes are held to the scalar ones by PixelKernelsTest.cpp and BilinearSamplerTest.cpp, which
// this program runs too.
#include "engine/compositor/PixelKernels.hpp"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

using engine::compositor::PixelKernels;

std::vector<std::string_view> namesOf(std::span<const PixelKernels> sets) {
    std::vector<std::string_view> names;
    for (const PixelKernels& set : sets) {
        names.push_back(set.name);
    }
    return names;
}

TEST(PixelKernelsInTheBrowser, OffersTheSimdSetsWhenBuiltForSimdAndChoosesTheShortcutOne) {
#if defined(__wasm_simd128__)
    EXPECT_EQ(namesOf(PixelKernels::available()),
              (std::vector<std::string_view>{"scalar", "wasm-simd-every-pixel", "wasm-simd"}));
    EXPECT_EQ(PixelKernels::best().name, "wasm-simd");
#else
    EXPECT_EQ(namesOf(PixelKernels::available()), (std::vector<std::string_view>{"scalar"}));
    EXPECT_EQ(PixelKernels::best().name, "scalar");
#endif
    EXPECT_EQ(PixelKernels::find("sse2"), nullptr);
    EXPECT_EQ(PixelKernels::find("avx2"), nullptr);
    EXPECT_EQ(PixelKernels::find("neon"), nullptr);
}

} // namespace
