#include "PlainFloor.hpp"

namespace plainfloor {

// Built at -O3 (see bench/CMakeLists.txt) for the baseline and for AVX2, the processor choosing
// when the program starts, as it does for the compositor's own kernels: nothing but the
// compiler's own vectorising makes it fast.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void over(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t s = src[i];
        const std::uint32_t d = dst[i];
        const std::uint32_t keep = 255u - (s >> 24);
        std::uint32_t redBlue = (d & 0x00ff00ffu) * keep + 0x00800080u;
        redBlue = ((redBlue + ((redBlue >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        std::uint32_t alphaGreen = ((d >> 8) & 0x00ff00ffu) * keep + 0x00800080u;
        alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
        dst[i] = s + (redBlue | alphaGreen);
    }
}

} // namespace plainfloor
