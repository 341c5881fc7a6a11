#pragma once
// A small seeded random source for scattered details (sparkles, drops, freckles), so that every
// run draws the same picture.

#include <cstdint>
#include <string_view>

namespace lumi::assets {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    /// Seeded from a name, so each picture has its own stable sequence.
    explicit Random(std::string_view name);

    std::uint64_t next();
    /// Uniform in [0, 1).
    double unit();
    /// Uniform in [lo, hi).
    double range(double lo, double hi);

private:
    std::uint64_t state_;
};

} // namespace lumi::assets
