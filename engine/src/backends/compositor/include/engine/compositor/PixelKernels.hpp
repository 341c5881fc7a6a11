#pragma once

#include "engine/compositor/BilinearSampler.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine::compositor {

/// Every per-pixel loop the compositor and the window run, one set per instruction set, all giving
/// the same bytes (see PixelArithmetic.hpp for the pixel format and the arithmetic). Each row
/// kernel works on `count` pixels from `dst` and `src`, which need no alignment beyond a pixel's
/// and must not overlap.
///
/// Each set lives in a folder of its own under engine/src/backends/compositor/kernels/ and is
/// registered there once, with its rank. The set drawn with is the highest-ranked one this
/// processor runs among those LUMI_KERNELS allows (see allows()), chosen once, on first use; every
/// set this build holds and this processor runs stays reachable by name, for the tests that hold
/// them to the scalar one and the benchmarks that compare them.
struct PixelKernels {
    /// dst = src: an opaque picture drawn as it is.
    using CopyRow = void (*)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
    /// dst = src over dst.
    using OverRow = void (*)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
    /// dst = (src times `multiplier`, channel by channel, over 255) over dst: opacity and tint (see
    /// opacityMultiplier() and tintMultiplier()).
    using OverScaledRow = void (*)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                                   std::uint32_t multiplier);
    /// dst = dst + src a channel, stopping at 255: light added to what is there.
    using AddRow = void (*)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
    /// dst = dst + (src times `multiplier`) a channel, stopping at 255.
    using AddScaledRow = void (*)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                                  std::uint32_t multiplier);
    /// dst = src times `multiplier`: a picture that replaces what is under it, faded or tinted.
    using ReplaceScaledRow = void (*)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                                      std::uint32_t multiplier);
    /// A row of bilinear samples walking from (u, v) by (du, dv) a pixel, each the bytes of
    /// BilinearSampler::sample() there.
    using SampleRow = void (*)(const TexelSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                               std::int64_t dv, std::uint32_t* out, std::size_t count);
    /// R, G, B, A bytes (R in the low byte) into 0xAARRGGBB words, alpha made opaque: a frame in the
    /// canvas's own order copied into a window image of the other one.
    using WindowOrderRow = void (*)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);

    /// "scalar", "sse2", "avx2", "neon", "wasm-simd"; "sse2-every-pixel" and the like are the same
    /// sets without the blends' shortcut for a block of clear or solid source pixels, kept so the
    /// benchmark shows what the shortcut gains on the game's pictures and costs on soft ones.
    std::string_view name;
    /// Of two sets a processor runs, the one of higher rank is chosen: the scalar reference 0, a
    /// set of 128-bit vectors 10, of 256-bit vectors 20, and one more for the shortcut sets than
    /// for their every-pixel twins: the game's pictures are mostly clear surroundings and solid
    /// insides, and on a screen of them the shortcut halves the time of a blend (see
    /// bench/bench_engine_kernels.cpp), while on pictures soft throughout it costs about a tenth.
    int rank = 0;
    CopyRow copy = nullptr;
    OverRow over = nullptr;
    OverScaledRow overScaled = nullptr;
    AddRow add = nullptr;
    AddScaledRow addScaled = nullptr;
    ReplaceScaledRow replaceScaled = nullptr;
    SampleRow sampleRow = nullptr;
    WindowOrderRow toWindowOrder = nullptr;

    /// The set drawn with: choose(available(), the value of LUMI_KERNELS), worked out once.
    static const PixelKernels& best();
    /// The set of that name, or nullptr when this build lacks it or this processor cannot run it.
    static const PixelKernels* find(std::string_view name);
    /// Every set this build holds and this processor runs, the scalar reference first, whatever
    /// LUMI_KERNELS says.
    static std::span<const PixelKernels> available();

    /// Whether `allowed`, a value of LUMI_KERNELS, lets the set `name` be chosen. The value is a
    /// list of set names separated by commas (blanks around a name do not count): only the sets
    /// named may be chosen, and the scalar reference always may, so there is always one to draw
    /// with. A value with no name in it (unset, empty, only commas) allows every set. Names are
    /// whole: "sse2" does not allow "sse2-every-pixel".
    static bool allows(std::string_view allowed, std::string_view name);
    /// The highest-ranked set of `sets` that `allowed` allows (the first of them on a tie), or the
    /// first of `sets` when it allows none; `sets` must not be empty.
    static const PixelKernels& choose(std::span<const PixelKernels> sets, std::string_view allowed);
    /// choose(available(), LUMI_KERNELS) worked out again now, logging under "kernels" each name
    /// the variable gives that is no set here and, when it is set, which set it leaves chosen.
    static const PixelKernels& chooseFromEnvironment();
};

} // namespace engine::compositor
