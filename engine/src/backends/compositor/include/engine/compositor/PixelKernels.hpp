#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine::compositor {

/// The row kernels the compositor draws with, one set per instruction set, all giving the same
/// bytes (see PixelArithmetic.hpp for the pixel format and the arithmetic). Each kernel works on
/// `count` pixels from `dst` and `src`, which need no alignment beyond a pixel's and must not
/// overlap.
///
/// The set for this machine is chosen once, on first use; every set this build holds and this
/// processor runs stays reachable by name, for the tests that hold them to the scalar one and the
/// benchmarks that compare them.
struct PixelKernels {
    /// dst = src: an opaque picture drawn as it is.
    using CopyRow = void (*)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
    /// dst = src over dst.
    using OverRow = void (*)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);
    /// dst = (src times `multiplier`, channel by channel, over 255) over dst: opacity and tint (see
    /// opacityMultiplier() and tintMultiplier()).
    using OverScaledRow = void (*)(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                                   std::uint32_t multiplier);

    /// "scalar", "sse2", "avx2"; "sse2-every-pixel" and "avx2-every-pixel" are the same sets
    /// without the shortcut for a block of clear or solid source pixels, kept so the benchmark shows
    /// what the shortcut gains on the game's pictures and costs on soft ones.
    std::string_view name;
    CopyRow copy = nullptr;
    OverRow over = nullptr;
    OverScaledRow overScaled = nullptr;

    /// The fastest set this processor runs.
    static const PixelKernels& best();
    /// The set of that name, or nullptr when this build lacks it or this processor cannot run it.
    static const PixelKernels* find(std::string_view name);
    /// Every set this build holds and this processor runs, the scalar reference first and the
    /// fastest last.
    static std::span<const PixelKernels> available();
};

} // namespace engine::compositor
