#include "engine/compositor/PixelKernels.hpp"

#include "RowKernels.hpp"

#include <vector>

namespace engine::compositor {
namespace {

std::vector<PixelKernels> runnableSets() {
    std::vector<PixelKernels> sets;
    sets.push_back({"scalar", scalar::copyRow, scalar::overRow, scalar::overScaledRow});
#if defined(LUMI_COMPOSITOR_X86)
    // A copy is memory-bound: the C library's memcpy already uses the widest moves it may.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) {
        sets.push_back(
            {"sse2-every-pixel", scalar::copyRow, sse2::overRowEveryPixel, sse2::overScaledRowEveryPixel});
        sets.push_back({"sse2", scalar::copyRow, sse2::overRow, sse2::overScaledRow});
    }
    if (__builtin_cpu_supports("avx2")) {
        sets.push_back(
            {"avx2-every-pixel", scalar::copyRow, avx2::overRowEveryPixel, avx2::overScaledRowEveryPixel});
        sets.push_back({"avx2", scalar::copyRow, avx2::overRow, avx2::overScaledRow});
    }
#endif
#if defined(__wasm_simd128__)
    // Nothing to ask: a browser without SIMD would not have loaded this program at all. The copy
    // is memcpy here too: Emscripten's copies a long row with the browser's own typed-array move.
    sets.push_back({"wasm-simd-every-pixel", scalar::copyRow, wasm_simd::overRowEveryPixel,
                    wasm_simd::overScaledRowEveryPixel});
    sets.push_back({"wasm-simd", scalar::copyRow, wasm_simd::overRow, wasm_simd::overScaledRow});
#endif
    return sets;
}

} // namespace

std::span<const PixelKernels> PixelKernels::available() {
    static const std::vector<PixelKernels> sets = runnableSets();
    return sets;
}

const PixelKernels* PixelKernels::find(std::string_view name) {
    for (const PixelKernels& set : available()) {
        if (set.name == name) {
            return &set;
        }
    }
    return nullptr;
}

// The shortcut sets, not the every-pixel ones: the game's pictures are mostly clear surroundings
// and solid insides, and on a screen of them the shortcut halves the time of a blend (see
// bench/bench_engine_kernels.cpp), while on pictures soft throughout it costs about a tenth.
const PixelKernels& PixelKernels::best() {
    static const PixelKernels& chosen = []() -> const PixelKernels& {
        for (std::string_view fastest : {"avx2", "sse2", "wasm-simd"}) {
            if (const PixelKernels* set = find(fastest)) {
                return *set;
            }
        }
        return available().front();
    }();
    return chosen;
}

} // namespace engine::compositor
