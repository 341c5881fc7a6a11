/*
 * Turns a 64-bit seed into a repeatable stream of 32-bit values and floats. Reseeding spreads the
 * seed over four state words; each draw takes its result from one word, then steps all four, and
 * the float helpers spend one draw each.
 */
#include "engine/services/RandomSource.hpp"

namespace engine {

namespace {
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void RandomSource::reseed(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = splitMix(x);
    const std::uint64_t b = splitMix(x);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
    // All zeros would survive every xor, shift and rotation in nextU32, which would then return 0
    // for ever.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) {
        state_[0] = 1;
    }
}

std::uint32_t RandomSource::nextU32() {
    const std::uint32_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
}

float RandomSource::nextUnit() {
    // A float holds 24 bits exactly, so the largest result is 16777215/16777216, below 1.
    return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f);
}

float RandomSource::nextSigned() {
    return static_cast<float>(nextU32() >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

} // namespace engine
