#pragma once

#include <cstdint>

namespace engine {

/// A small, seeded pseudo-random source (xoshiro128**). The same seed gives the same sequence on
/// every machine, so scripted runs repeat exactly.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint32_t nextU32();
    /// Uniform in [0, 1).
    float nextUnit();
    /// Uniform in [-1, 1].
    float nextSigned();

private:
    std::uint32_t state_[4]{};
};

} // namespace engine
