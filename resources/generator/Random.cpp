/*
 * Folds a name into a 64-bit state, then advances and mixes that state on each draw, so the same
 * seed and the same order of calls repeat the same numbers.
 */
#include "Random.hpp"

namespace lumi::assets {

Random::Random(std::string_view name) : state_(1469598103934665603ull) {
    for (char c : name) {
        state_ ^= static_cast<unsigned char>(c);
        state_ *= 1099511628211ull;
    }
}

std::uint64_t Random::next() {
    // SplitMix64.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::unit() {
    // Keeps the top 53 bits, a double's full precision, and scales by 2^-53, so 1.0 is never
    // reached.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Random::range(double lo, double hi) {
    return lo + (hi - lo) * unit();
}

} // namespace lumi::assets
