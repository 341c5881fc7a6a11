// Every kernel set this build holds and this processor runs gives the scalar reference's bytes:
// on hand-worked pixels, on every pairing of a channel with an alpha or a multiplier, and on many
// random rows of every length a sprite or a screen has, from every start a pixel off alignment.
#include "engine/compositor/PixelKernels.hpp"

#include "engine/compositor/PixelArithmetic.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using namespace engine::compositor;

const PixelKernels& scalarSet() {
    const PixelKernels* set = PixelKernels::find("scalar");
    EXPECT_NE(set, nullptr);
    return *set;
}

TEST(PixelKernels, OffersTheScalarReferenceFirstAndNamesEverySet) {
    const auto sets = PixelKernels::available();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front().name, "scalar");
    for (const PixelKernels& set : sets) {
        EXPECT_NE(set.copy, nullptr) << set.name;
        EXPECT_NE(set.over, nullptr) << set.name;
        EXPECT_NE(set.overScaled, nullptr) << set.name;
        EXPECT_EQ(PixelKernels::find(set.name), &set);
    }
    EXPECT_EQ(PixelKernels::find("no such set"), nullptr);
}

#if defined(__x86_64__) || defined(__i386__)
TEST(PixelKernels, OffersTheX86SetsThisProcessorRunsAndChoosesTheWidest) {
    __builtin_cpu_init();
    EXPECT_EQ(PixelKernels::find("sse2") != nullptr, __builtin_cpu_supports("sse2") != 0);
    const bool hasAvx2 = __builtin_cpu_supports("avx2") != 0;
    EXPECT_EQ(PixelKernels::find("avx2") != nullptr, hasAvx2);
    EXPECT_EQ(PixelKernels::best().name, hasAvx2 ? "avx2" : "sse2");
}
#endif

/// One case of a single pixel, drawn all along a row long enough that every set's wide steps and
/// its last, partial one meet it.
struct PixelCase {
    const char* what;
    std::uint32_t dst;
    std::uint32_t src;
    bool scaled; ///< drawn through overScaled with `multiplier`, else through over
    std::uint32_t multiplier;
    std::uint32_t expected;
};

const PixelCase kHandWorked[] = {
    // 255 - 128 = 127 of white stays: 255 * 127 / 255 = 127.
    {"half-covering onto opaque white", packPixel(255, 255, 255, 255), packPixel(128, 64, 0, 128), false, 0,
     packPixel(255, 191, 127, 255)},
    {"opaque replaces", packPixel(10, 20, 30, 255), packPixel(200, 100, 50, 255), false, 0,
     packPixel(200, 100, 50, 255)},
    {"clear leaves the screen", packPixel(10, 20, 30, 255), 0, false, 0, packPixel(10, 20, 30, 255)},
    // 255 - 64 = 191 of (100, 200, 40, 128) stays: 74.9 -> 75, 149.8 -> 150, 29.96 -> 30, 95.87 -> 96.
    {"quarter onto half", packPixel(100, 200, 40, 128), packPixel(32, 16, 64, 64), false, 0,
     packPixel(107, 166, 94, 160)},
    {"malformed clamps", packPixel(255, 255, 255, 255), packPixel(200, 0, 0, 100), false, 0,
     packPixel(255, 155, 155, 255)},
    // Opaque red at opacity 128 is (128, 0, 0, 128); 127 of blue stays.
    {"opacity onto blue", packPixel(0, 0, 255, 255), packPixel(255, 0, 0, 255), true,
     packPixel(128, 128, 128, 128), packPixel(128, 0, 127, 255)},
    // White tinted orange (255, 128, 0) at 128 is (128, 64, 0, 128), then as the first case.
    {"tint onto white", packPixel(255, 255, 255, 255), packPixel(255, 255, 255, 255), true,
     packPixel(128, 64, 0, 128), packPixel(255, 191, 127, 255)},
    {"opaque at full opacity replaces", packPixel(1, 2, 3, 255), packPixel(9, 8, 7, 255), true, 0xffffffffu,
     packPixel(9, 8, 7, 255)},
    {"opacity zero leaves the screen", packPixel(1, 2, 3, 255), packPixel(9, 8, 7, 255), true, 0,
     packPixel(1, 2, 3, 255)},
};

TEST(PixelKernels, EverySetGivesTheHandWorkedPixels) {
    constexpr std::size_t kLength = 19;
    for (const PixelKernels& set : PixelKernels::available()) {
        for (const PixelCase& c : kHandWorked) {
            std::vector<std::uint32_t> dst(kLength, c.dst);
            const std::vector<std::uint32_t> src(kLength, c.src);
            if (c.scaled) {
                set.overScaled(dst.data(), src.data(), kLength, c.multiplier);
            } else {
                set.over(dst.data(), src.data(), kLength);
            }
            for (std::size_t i = 0; i < kLength; ++i) {
                ASSERT_EQ(dst[i], c.expected) << set.name << ": " << c.what << ", pixel " << i;
            }
        }
    }
}

/// round(x / 255), worked out independently of the kernels' adds and shifts.
std::uint32_t nearestOf255ths(std::uint32_t x) {
    return (2 * x + 255) / 510;
}

TEST(PixelKernels, EverySetBlendsEveryChannelUnderEveryAlpha) {
    // Pixel (d, a) of the row is a source of alpha a drawn over a screen channel d: all 65,536.
    std::vector<std::uint32_t> screen(256 * 256);
    std::vector<std::uint32_t> source(256 * 256);
    std::vector<std::uint32_t> expected(256 * 256);
    for (std::uint32_t d = 0; d < 256; ++d) {
        for (std::uint32_t a = 0; a < 256; ++a) {
            const std::uint32_t dstChannels[4] = {d, 255 - d, d / 3, d};
            const std::uint32_t srcChannels[4] = {a, a / 2, 0, a};
            std::uint32_t result = 0;
            for (int channel = 0; channel < 4; ++channel) {
                result |= (srcChannels[channel] + nearestOf255ths(dstChannels[channel] * (255 - a)))
                          << (8 * channel);
            }
            screen[d * 256 + a] = packPixel(dstChannels[0], dstChannels[1], dstChannels[2], dstChannels[3]);
            source[d * 256 + a] = packPixel(srcChannels[0], srcChannels[1], srcChannels[2], srcChannels[3]);
            expected[d * 256 + a] = result;
        }
    }
    for (const PixelKernels& set : PixelKernels::available()) {
        std::vector<std::uint32_t> dst = screen;
        set.over(dst.data(), source.data(), dst.size());
        for (std::size_t i = 0; i < dst.size(); ++i) {
            ASSERT_EQ(dst[i], expected[i]) << set.name << ": screen " << i / 256 << ", alpha " << i % 256;
        }
    }
}

TEST(PixelKernels, EverySetScalesEveryChannelByEveryMultiplier) {
    // Row m holds a grey source of every level s scaled by m and drawn onto the same screen pixel.
    const std::uint32_t screenChannels[4] = {128, 64, 255, 200};
    const std::uint32_t screenPixel = packPixel(128, 64, 255, 200);
    std::vector<std::uint32_t> source(256);
    for (std::uint32_t s = 0; s < 256; ++s) {
        source[s] = packPixel(s, s, s, s);
    }
    for (const PixelKernels& set : PixelKernels::available()) {
        for (std::uint32_t m = 0; m < 256; ++m) {
            std::vector<std::uint32_t> dst(256, screenPixel);
            set.overScaled(dst.data(), source.data(), dst.size(), opacityMultiplier(m));
            for (std::uint32_t s = 0; s < 256; ++s) {
                const std::uint32_t scaled = nearestOf255ths(s * m);
                std::uint32_t expected = 0;
                for (int channel = 0; channel < 4; ++channel) {
                    expected |= (scaled + nearestOf255ths(screenChannels[channel] * (255 - scaled)))
                                << (8 * channel);
                }
                ASSERT_EQ(dst[s], expected) << set.name << ": level " << s << ", multiplier " << m;
            }
        }
    }
}

/// Pictures come in runs: clear surroundings, solid insides, soft edges between. Runs of each
/// kind, and malformed pixels (a colour above its alpha) among them, so the sets must agree on
/// their clamping too and any shortcut they take over a clear or solid stretch is exercised.
class RandomPixels {
public:
    explicit RandomPixels(std::uint32_t seed) : generator_(seed) {}

    std::vector<std::uint32_t> row(std::size_t length) {
        std::vector<std::uint32_t> pixels(length);
        std::size_t i = 0;
        while (i < length) {
            const int kind = static_cast<int>(generator_() % 4);
            const std::size_t run = std::min<std::size_t>(length - i, 1 + generator_() % 24);
            for (std::size_t k = 0; k < run; ++k, ++i) {
                pixels[i] = pixel(kind);
            }
        }
        return pixels;
    }

    std::uint32_t byte() { return generator_() & 0xffu; }

private:
    std::uint32_t pixel(int kind) {
        switch (kind) {
        case 0:
            return 0;
        case 1:
            return packPixel(byte(), byte(), byte(), 255);
        case 2: {
            const std::uint32_t alpha = byte();
            return packPixel(byte() * alpha / 255, byte() * alpha / 255, byte() * alpha / 255, alpha);
        }
        default:
            return static_cast<std::uint32_t>(generator_());
        }
    }

    std::mt19937 generator_;
};

std::vector<std::size_t> rowLengths() {
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 70; ++length) {
        lengths.push_back(length);
    }
    for (std::size_t length : {768u, 1000u, 2047u, 4099u}) {
        lengths.push_back(length);
    }
    return lengths;
}

/// Multipliers that fade, tint, keep and clear.
std::vector<std::uint32_t> multipliers(RandomPixels& random) {
    std::vector<std::uint32_t> list = {opacityMultiplier(0), opacityMultiplier(255), opacityMultiplier(1),
                                       opacityMultiplier(254), tintMultiplier(255, 128, 0, 255)};
    for (int i = 0; i < 4; ++i) {
        list.push_back(opacityMultiplier(random.byte()));
        list.push_back(tintMultiplier(random.byte(), random.byte(), random.byte(), random.byte()));
    }
    return list;
}

enum class Kernel { Copy, Over, OverScaled };

void run(const PixelKernels& set, Kernel kernel, std::uint32_t* dst, const std::uint32_t* src,
         std::size_t count, std::uint32_t multiplier) {
    switch (kernel) {
    case Kernel::Copy:
        set.copy(dst, src, count);
        break;
    case Kernel::Over:
        set.over(dst, src, count);
        break;
    case Kernel::OverScaled:
        set.overScaled(dst, src, count, multiplier);
        break;
    }
}

/// Every set against the scalar one on random rows of each length from every start offset, the
/// rows allocated to their exact size, so a read or write past a row's end is a sanitizer error and
/// one before its start is a wrong pixel.
void expectEverySetMatchesScalar(Kernel kernel, std::uint32_t seed) {
    RandomPixels random(seed);
    const std::vector<std::uint32_t> factors = multipliers(random);
    for (const PixelKernels& set : PixelKernels::available()) {
        for (std::size_t length : rowLengths()) {
            for (std::size_t dstOffset = 0; dstOffset < 4; ++dstOffset) {
                for (std::size_t srcOffset = 0; srcOffset < 4; ++srcOffset) {
                    const std::vector<std::uint32_t> src = random.row(srcOffset + length);
                    const std::vector<std::uint32_t> screen = random.row(dstOffset + length);
                    const std::uint32_t multiplier = factors[random.byte() % factors.size()];
                    std::vector<std::uint32_t> expected = screen;
                    std::vector<std::uint32_t> actual = screen;
                    run(scalarSet(), kernel, expected.data() + dstOffset, src.data() + srcOffset, length,
                        multiplier);
                    run(set, kernel, actual.data() + dstOffset, src.data() + srcOffset, length, multiplier);
                    ASSERT_EQ(actual, expected)
                        << set.name << ": length " << length << ", dst offset " << dstOffset
                        << ", src offset " << srcOffset << ", multiplier " << std::hex << multiplier;
                }
            }
        }
    }
}

TEST(PixelKernels, EverySetCopiesAsTheScalarOneDoes) {
    expectEverySetMatchesScalar(Kernel::Copy, 1);
}

TEST(PixelKernels, EverySetBlendsRandomRowsAsTheScalarOneDoes) {
    expectEverySetMatchesScalar(Kernel::Over, 2);
}

TEST(PixelKernels, EverySetBlendsScaledRandomRowsAsTheScalarOneDoes) {
    expectEverySetMatchesScalar(Kernel::OverScaled, 3);
}

TEST(PixelKernels, CopyIsTheSourceItself) {
    RandomPixels random(4);
    const std::vector<std::uint32_t> src = random.row(37);
    for (const PixelKernels& set : PixelKernels::available()) {
        const std::vector<std::uint32_t> screen = random.row(40);
        std::vector<std::uint32_t> dst = screen;
        set.copy(dst.data() + 1, src.data(), src.size());
        EXPECT_EQ(dst[0], screen[0]) << set.name;
        EXPECT_TRUE(std::equal(src.begin(), src.end(), dst.begin() + 1)) << set.name;
        EXPECT_EQ(dst[38], screen[38]) << set.name;
        EXPECT_EQ(dst[39], screen[39]) << set.name;
    }
}

TEST(PixelKernels, OverScaledByFullMultiplierIsOver) {
    RandomPixels random(5);
    for (const PixelKernels& set : PixelKernels::available()) {
        const std::vector<std::uint32_t> src = random.row(333);
        const std::vector<std::uint32_t> screen = random.row(333);
        std::vector<std::uint32_t> plain = screen;
        std::vector<std::uint32_t> scaled = screen;
        set.over(plain.data(), src.data(), src.size());
        set.overScaled(scaled.data(), src.data(), src.size(), 0xffffffffu);
        EXPECT_EQ(scaled, plain) << set.name;
    }
}

} // namespace
