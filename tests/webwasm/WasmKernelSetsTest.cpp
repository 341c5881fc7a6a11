// What the browser build offers: the WebAssembly SIMD sets and bilinear path beside the scalar
// reference, the shortcut set chosen, when it is compiled for SIMD; the scalar ones alone when it
// is not. Their bytes are held to the scalar ones by PixelKernelsTest.cpp and
// BilinearSamplerTest.cpp, which this program runs too.
#include "engine/compositor/BilinearSampler.hpp"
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
}

TEST(BilinearSamplerInTheBrowser, OffersTheSimdPathLastWhenBuiltForSimd) {
    // The renderer samples with the last path; BilinearSamplerTest.cpp holds each to the scalar.
    std::vector<std::string_view> names;
    for (const engine::compositor::BilinearSampler::Path& path :
         engine::compositor::BilinearSampler::paths()) {
        names.push_back(path.name);
    }
#if defined(__wasm_simd128__)
    EXPECT_EQ(names, (std::vector<std::string_view>{"scalar", "wasm-simd"}));
#else
    EXPECT_EQ(names, (std::vector<std::string_view>{"scalar"}));
#endif
}

} // namespace
