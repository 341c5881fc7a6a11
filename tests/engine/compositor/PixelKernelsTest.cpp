// Every kernel set this build holds and this processor runs gives the scalar reference's bytes
// in every kernel (blends over, added and replacing, plain and scaled, the copy and the window's
// byte order): on hand-worked pixels, on every pairing of a channel with an alpha, a multiplier or
// another channel, and on many random rows of every length a sprite or a screen has, from every
// start a pixel off alignment. And the set drawn with is the fastest one allowed.
#include "engine/compositor/PixelKernels.hpp"

#include "engine/compositor/PixelArithmetic.hpp"
#include "engine/services/Log.hpp"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace engine::compositor;

// Gives the reference that the random-row comparisons measure the other sets against. It is looked
// up by name and returned by reference, so what runs is the registered entry itself and not a copy
// of it.
const PixelKernels& scalarSet() {
    const PixelKernels* set = PixelKernels::find("scalar");
    EXPECT_NE(set, nullptr);
    return *set;
}

// Each kernel pointer is checked on its own, because the tests below call through them directly
// and a set registered with a gap would crash there instead of failing with its name. A kernel
// added to PixelKernels needs a line here too.
TEST(PixelKernels, OffersTheScalarReferenceFirstAndNamesEverySet) {
    const auto sets = PixelKernels::available();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front().name, "scalar");
    for (const PixelKernels& set : sets) {
        EXPECT_NE(set.copy, nullptr) << set.name;
        EXPECT_NE(set.over, nullptr) << set.name;
        EXPECT_NE(set.overScaled, nullptr) << set.name;
        EXPECT_NE(set.add, nullptr) << set.name;
        EXPECT_NE(set.addScaled, nullptr) << set.name;
        EXPECT_NE(set.replaceScaled, nullptr) << set.name;
        EXPECT_NE(set.sampleRow, nullptr) << set.name;
        EXPECT_NE(set.toWindowOrder, nullptr) << set.name;
        // Compares addresses, not contents: find must hand back the very entry that available
        // exposes. Two sets registered under one name would fail here, since a lookup can return
        // just one of them.
        EXPECT_EQ(PixelKernels::find(set.name), &set);
    }
    EXPECT_EQ(PixelKernels::find("no such set"), nullptr);
}

/// LUMI_KERNELS set (or unset, for nullopt) for one scope, then as it was.
class KernelsVariable {
public:
    // The old value is copied into a string before apply runs, because the pointer from getenv may
    // no longer be good once setenv or unsetenv has changed the environment. The variable belongs
    // to the whole process, so an object of this class affects every reader until its scope ends.
    explicit KernelsVariable(std::optional<std::string> value) {
        if (const char* old = std::getenv("LUMI_KERNELS")) {
            previous_ = old;
        }
        apply(value);
    }
    // Puts back exactly what was there, telling a variable that was unset (nullopt) from one set
    // to an empty string. Without this, a set forced by one test would leak into later ones, and
    // the comparison of best with a fresh choice could depend on the order the tests run in.
    ~KernelsVariable() { apply(previous_); }
    // A copy would restore the variable a second time, at the end of some other scope, and could
    // undo a value set in between.
    KernelsVariable(const KernelsVariable&) = delete;
    KernelsVariable& operator=(const KernelsVariable&) = delete;

private:
    static void apply(const std::optional<std::string>& value) {
        if (value) {
            // The last argument asks setenv to overwrite; with 0 a value already in the
            // environment would stay and the test would run under that one. setenv copies the
            // text, so the string need not outlive the call.
            setenv("LUMI_KERNELS", value->c_str(), 1);
        } else {
            unsetenv("LUMI_KERNELS");
        }
    }

    std::optional<std::string> previous_;
};

#if defined(__x86_64__) || defined(__i386__)
TEST(PixelKernels, OffersTheX86SetsThisProcessorRunsAndChoosesTheWidest) {
    __builtin_cpu_init();
    // The builtin returns an int that is some nonzero number when the feature is there, so it is
    // turned into a bool before being compared with whether the set was found. A set must be
    // offered exactly when the processor can run it: missing and surplus both fail.
    EXPECT_EQ(PixelKernels::find("sse2") != nullptr, __builtin_cpu_supports("sse2") != 0);
    const bool hasAvx2 = __builtin_cpu_supports("avx2") != 0;
    EXPECT_EQ(PixelKernels::find("avx2") != nullptr, hasAvx2);
    EXPECT_EQ(PixelKernels::find("neon"), nullptr);
    // Clears any LUMI_KERNELS the tests were started with, so the next line sees the choice made
    // by rank alone. It has to live until the end of the test, past the call it guards.
    const KernelsVariable unset(std::nullopt);
    EXPECT_EQ(PixelKernels::chooseFromEnvironment().name, hasAvx2 ? "avx2" : "sse2");
}
#elif defined(__aarch64__)
TEST(PixelKernels, OffersTheNeonSetOnArmAndChoosesIt) {
    EXPECT_NE(PixelKernels::find("neon"), nullptr);
    EXPECT_NE(PixelKernels::find("neon-every-pixel"), nullptr);
    EXPECT_EQ(PixelKernels::find("sse2"), nullptr);
    EXPECT_EQ(PixelKernels::find("avx2"), nullptr);
    const KernelsVariable unset(std::nullopt);
    // Both neon sets are offered, so this also pins their ranking: with nothing restricting the
    // choice, "neon" has to come out ahead of "neon-every-pixel".
    EXPECT_EQ(PixelKernels::chooseFromEnvironment().name, "neon");
}
#endif

TEST(PixelKernels, DrawsWithTheSetChosenFromTheEnvironment) {
    // Chosen once, on first use: the same set a fresh choice makes under the same variable.
    EXPECT_EQ(&PixelKernels::best(), &PixelKernels::chooseFromEnvironment());
}

TEST(PixelKernels, ChoosesTheHighestRankedSetTheVariableAllows) {
    // Made-up sets with just a name and a rank, so the choice can be checked on any processor. No
    // kernels are filled in, which means choose has to decide from these two values without
    // calling into a set.
    const PixelKernels sets[] = {
        {"scalar", 0}, {"sse2-every-pixel", 10}, {"sse2", 11}, {"avx2-every-pixel", 20}, {"avx2", 21},
    };
    struct Case {
        const char* allowed;
        std::string_view chosen;
    };
    // The highest rank among the allowed names wins, whatever order they are listed in:
    // "sse2,avx2-every-pixel" allows ranks 11 and 20, and 20 is chosen. Spaces around a name are
    // ignored, and a list with nothing but commas and spaces restricts nothing, just like an empty
    // one. "neon" matches no entry here, which leaves scalar at rank 0.
    const Case cases[] = {
        {"", "avx2"},
        {",, ,", "avx2"},
        {"scalar", "scalar"},
        {"scalar,sse2", "sse2"},
        {"sse2", "sse2"},
        {" avx2 , sse2 ", "avx2"},
        {"sse2,avx2-every-pixel", "avx2-every-pixel"},
        {"sse2-every-pixel", "sse2-every-pixel"},
        // Names are whole and their case counts; one that is no set here leaves the reference.
        {"sse", "scalar"},
        {"SSE2", "scalar"},
        {"neon", "scalar"},
        {"neon,sse2", "sse2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelKernels::choose(sets, c.allowed).name, c.chosen) << "LUMI_KERNELS=" << c.allowed;
    }
    // Of two of one rank, the first registered.
    const PixelKernels tied[] = {{"scalar", 0}, {"first", 11}, {"second", 11}};
    EXPECT_EQ(PixelKernels::choose(tied, "").name, "first");
    // Naming the second set rules the first one out, so the tie between them no longer matters.
    EXPECT_EQ(PixelKernels::choose(tied, "second").name, "second");
}

TEST(PixelKernels, TheVariableAlwaysAllowsTheScalarReference) {
    struct Case {
        const char* allowed;
        const char* name;
        bool allows;
    };
    // The first case is the rule that keeps choose from ever running out of sets: scalar is
    // allowed though the list names avx2 alone. The last shows that "sse2" is not a prefix match
    // for "sse2-every-pixel".
    const Case cases[] = {
        {"avx2", "scalar", true},
        {"avx2", "avx2", true},
        {"avx2", "sse2", false},
        {"", "neon", true},
        {"sse2", "sse2-every-pixel", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelKernels::allows(c.allowed, c.name), c.allows) << c.allowed << " / " << c.name;
    }
}

TEST(PixelKernels, TheVariableSwitchesEverySetButTheNamedOnesOff) {
    for (const PixelKernels& set : PixelKernels::available()) {
        // Scalar stays allowed beside the named set, so this passes only while every other set
        // ranks above scalar. The variable is restored at the end of each turn of the loop, before
        // the next name is set.
        const KernelsVariable only(std::string(set.name));
        EXPECT_EQ(PixelKernels::chooseFromEnvironment().name, set.name);
    }
    {
        const KernelsVariable only("scalar");
        EXPECT_EQ(PixelKernels::chooseFromEnvironment().name, "scalar");
    }
    // The choices made above may have logged lines of their own. Clearing them first makes sure
    // the messages looked for below come from the misspelt name.
    engine::Log::clear();
    {
        const KernelsVariable misspelt("scalr");
        EXPECT_EQ(PixelKernels::chooseFromEnvironment().name, "scalar");
    }
    // The text stops right after "scalar" because the rest of the list depends on which sets this
    // processor and build offer. Scalar can be relied on to come first, as the first test checks.
    EXPECT_TRUE(engine::Log::contains("kernels: LUMI_KERNELS names \"scalr\", which this build does not hold "
                                      "(it holds scalar"));
    EXPECT_TRUE(engine::Log::contains("kernels: drawing with scalar (LUMI_KERNELS=scalr)"));
    // Remembers where the log ends, so that only lines written after this point are looked at; the
    // two messages just checked are still in it.
    const std::size_t before = engine::Log::lineCount();
    {
        // Unset, nothing is said.
        const KernelsVariable unset(std::nullopt);
        PixelKernels::chooseFromEnvironment();
    }
    EXPECT_TRUE(engine::Log::linesFrom(before).empty());
}

// Names the kernels so that one table and one random comparison can serve them all despite their
// different signatures. A new entry also needs its case in nameOf and in run, and a test that
// passes it to expectEverySetMatchesScalar. sampleRow has no entry, so run does not reach it.
enum class Kernel { Copy, Over, OverScaled, Add, AddScaled, ReplaceScaled, WindowOrder };

// The switch has no default, which lets a compiler that checks switches over enums point out an
// entry without a case. The return after it is for a value outside the enum.
const char* nameOf(Kernel kernel) {
    switch (kernel) {
    case Kernel::Copy:
        return "copy";
    case Kernel::Over:
        return "over";
    case Kernel::OverScaled:
        return "over scaled";
    case Kernel::Add:
        return "add";
    case Kernel::AddScaled:
        return "add scaled";
    case Kernel::ReplaceScaled:
        return "replace scaled";
    case Kernel::WindowOrder:
        return "window order";
    }
    return "?";
}

// The multiplier reaches the scaled kernels only; for the others it is ignored, so callers may
// pass anything. The blends read dst as well as write it, so it must hold the screen's pixels
// beforehand. Both rows must have count pixels, and count may be 0.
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
    case Kernel::Add:
        set.add(dst, src, count);
        break;
    case Kernel::AddScaled:
        set.addScaled(dst, src, count, multiplier);
        break;
    case Kernel::ReplaceScaled:
        set.replaceScaled(dst, src, count, multiplier);
        break;
    case Kernel::WindowOrder:
        set.toWindowOrder(dst, src, count);
        break;
    }
}

/// One case of a single pixel, drawn all along a row long enough that every set's wide steps and
/// its last, partial one meet it.
struct PixelCase {
    const char* what;
    std::uint32_t dst;
    std::uint32_t src;
    Kernel kernel;
    std::uint32_t multiplier; ///< for the scaled kernels
    std::uint32_t expected;
};

// The window cases start from a screen of nines to show that nothing of the old pixel survives.
// Traced: (0x11, 0x22, 0x33, 0x44) is packed as 0x44332211 and comes out as 0xff112233, red and
// blue having changed places and alpha being forced to 255. In "faded light" the source becomes
// (100, 50, 25, 128), and adding (10, 20, 30, 255) gives (110, 70, 55, 255), alpha stopping at
// 255.
const PixelCase kHandWorked[] = {
    // 255 - 128 = 127 of white stays: 255 * 127 / 255 = 127.
    {"half-covering onto opaque white", packPixel(255, 255, 255, 255), packPixel(128, 64, 0, 128),
     Kernel::Over, 0, packPixel(255, 191, 127, 255)},
    {"opaque replaces", packPixel(10, 20, 30, 255), packPixel(200, 100, 50, 255), Kernel::Over, 0,
     packPixel(200, 100, 50, 255)},
    {"clear leaves the screen", packPixel(10, 20, 30, 255), 0, Kernel::Over, 0, packPixel(10, 20, 30, 255)},
    // 255 - 64 = 191 of (100, 200, 40, 128) stays: 74.9 -> 75, 149.8 -> 150, 29.96 -> 30, 95.87 -> 96.
    {"quarter onto half", packPixel(100, 200, 40, 128), packPixel(32, 16, 64, 64), Kernel::Over, 0,
     packPixel(107, 166, 94, 160)},
    {"malformed clamps", packPixel(255, 255, 255, 255), packPixel(200, 0, 0, 100), Kernel::Over, 0,
     packPixel(255, 155, 155, 255)},
    // Opaque red at opacity 128 is (128, 0, 0, 128); 127 of blue stays.
    {"opacity onto blue", packPixel(0, 0, 255, 255), packPixel(255, 0, 0, 255), Kernel::OverScaled,
     packPixel(128, 128, 128, 128), packPixel(128, 0, 127, 255)},
    // White tinted orange (255, 128, 0) at 128 is (128, 64, 0, 128), then as the first case.
    {"tint onto white", packPixel(255, 255, 255, 255), packPixel(255, 255, 255, 255), Kernel::OverScaled,
     packPixel(128, 64, 0, 128), packPixel(255, 191, 127, 255)},
    {"opaque at full opacity replaces", packPixel(1, 2, 3, 255), packPixel(9, 8, 7, 255), Kernel::OverScaled,
     0xffffffffu, packPixel(9, 8, 7, 255)},
    {"opacity zero leaves the screen", packPixel(1, 2, 3, 255), packPixel(9, 8, 7, 255), Kernel::OverScaled,
     0, packPixel(1, 2, 3, 255)},
    // Light: 200 + 100 stops at 255.
    {"light onto half", packPixel(100, 200, 40, 128), packPixel(32, 100, 64, 64), Kernel::Add, 0,
     packPixel(132, 255, 104, 192)},
    {"light onto white stays white", packPixel(255, 255, 255, 255), packPixel(1, 1, 1, 1), Kernel::Add, 0,
     packPixel(255, 255, 255, 255)},
    {"clear light leaves the screen", packPixel(10, 20, 30, 40), 0, Kernel::Add, 0,
     packPixel(10, 20, 30, 40)},
    // (200, 100, 50, 255) at opacity 128 is (100, 50, 25, 128): 100.4, 50.2, 25.1, 128.
    {"faded light", packPixel(10, 20, 30, 255), packPixel(200, 100, 50, 255), Kernel::AddScaled,
     opacityMultiplier(128), packPixel(110, 70, 55, 255)},
    {"tinted light onto clear", 0, packPixel(255, 255, 255, 255), Kernel::AddScaled,
     tintMultiplier(255, 128, 0, 255), packPixel(255, 128, 0, 255)},
    {"faded replacement", packPixel(1, 2, 3, 4), packPixel(200, 100, 50, 255), Kernel::ReplaceScaled,
     opacityMultiplier(128), packPixel(100, 50, 25, 128)},
    {"replacement at opacity zero clears", packPixel(1, 2, 3, 4), packPixel(200, 100, 50, 255),
     Kernel::ReplaceScaled, 0, 0},
    {"window order trades red and blue", packPixel(9, 9, 9, 9), packPixel(0x11, 0x22, 0x33, 0x44),
     Kernel::WindowOrder, 0, 0xff112233u},
    {"window order makes clear black", packPixel(9, 9, 9, 9), 0, Kernel::WindowOrder, 0, 0xff000000u},
};

TEST(PixelKernels, EverySetGivesTheHandWorkedPixels) {
    // 19 is no multiple of 4, 8 or 16 and leaves 3 pixels over each time, so steps of any of those
    // widths run at least once and still leave a tail to finish.
    constexpr std::size_t kLength = 19;
    for (const PixelKernels& set : PixelKernels::available()) {
        for (const PixelCase& c : kHandWorked) {
            std::vector<std::uint32_t> dst(kLength, c.dst);
            const std::vector<std::uint32_t> src(kLength, c.src);
            run(set, c.kernel, dst.data(), src.data(), kLength, c.multiplier);
            for (std::size_t i = 0; i < kLength; ++i) {
                ASSERT_EQ(dst[i], c.expected) << set.name << ": " << c.what << ", pixel " << i;
            }
        }
    }
}

/// round(x / 255), worked out independently of the kernels' adds and shifts.
std::uint32_t nearestOf255ths(std::uint32_t x) {
    // Adding 255, half of 510, before dividing turns the rounding down into rounding to the
    // nearest: 127 gives 509 / 510 = 0 and 128 gives 511 / 510 = 1. The largest input used, 255 *
    // 255, doubles to 130050, far from overflowing.
    return (2 * x + 255) / 510;
}

TEST(PixelKernels, EverySetBlendsEveryChannelUnderEveryAlpha) {
    // Pixel (d, a) of the row is a source of alpha a drawn over a screen channel d: all 65,536.
    std::vector<std::uint32_t> screen(256 * 256);
    std::vector<std::uint32_t> source(256 * 256);
    std::vector<std::uint32_t> expected(256 * 256);
    for (std::uint32_t d = 0; d < 256; ++d) {
        for (std::uint32_t a = 0; a < 256; ++a) {
            // The channels differ from each other so that a kernel mixing them up is caught. No
            // source colour is above its alpha, so each sum is at most a + (255 - a) = 255 and can
            // be put in its byte without clamping. With d = 200 and a = 100 the screen (200, 55,
            // 66, 200) under the source (100, 50, 0, 100) becomes (222, 83, 40, 222).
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
        // The kernel draws in place, so each set gets a fresh copy of the screen; otherwise the
        // second set would blend onto the first one's result.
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
                // Rounding happens twice, in this order: the source is scaled to whole bytes
                // first, and the scaled alpha then decides how much of the screen stays. For s =
                // 200 and m = 128 the source becomes 100, and the screen (128, 64, 255, 200)
                // becomes (178, 139, 255, 222). Rounding once at the end could differ by one.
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

TEST(PixelKernels, EverySetAddsEveryChannelToEveryOther) {
    // Pixel (d, l) of the row is light l added to a screen channel d: all 65,536 pairs.
    std::vector<std::uint32_t> screen(256 * 256);
    std::vector<std::uint32_t> light(256 * 256);
    std::vector<std::uint32_t> expected(256 * 256);
    for (std::uint32_t d = 0; d < 256; ++d) {
        for (std::uint32_t l = 0; l < 256; ++l) {
            const std::uint32_t dstChannels[4] = {d, 255 - d, d / 3, d};
            // The third channel falls as the light rises, so it is above its alpha for l under
            // 128; adding must not care. Each channel has to stop at 255 without carrying into the
            // next: d = 200 and l = 100 give 300, 105, 221 and 300, stored as (255, 105, 221,
            // 255).
            const std::uint32_t srcChannels[4] = {l, l / 2, 255 - l, l};
            std::uint32_t result = 0;
            for (int channel = 0; channel < 4; ++channel) {
                result |= std::min(255u, dstChannels[channel] + srcChannels[channel]) << (8 * channel);
            }
            screen[d * 256 + l] = packPixel(dstChannels[0], dstChannels[1], dstChannels[2], dstChannels[3]);
            light[d * 256 + l] = packPixel(srcChannels[0], srcChannels[1], srcChannels[2], srcChannels[3]);
            expected[d * 256 + l] = result;
        }
    }
    for (const PixelKernels& set : PixelKernels::available()) {
        std::vector<std::uint32_t> dst = screen;
        set.add(dst.data(), light.data(), dst.size());
        for (std::size_t i = 0; i < dst.size(); ++i) {
            ASSERT_EQ(dst[i], expected[i]) << set.name << ": screen " << i / 256 << ", light " << i % 256;
        }
    }
}

TEST(PixelKernels, EverySetScalesEveryChannelByEveryMultiplierWhenAddingAndReplacing) {
    // Row m holds a grey source of every level s scaled by m, added to one screen pixel and
    // replacing another.
    const std::uint32_t screenChannels[4] = {128, 64, 255, 0};
    const std::uint32_t screenPixel = packPixel(128, 64, 255, 0);
    std::vector<std::uint32_t> source(256);
    for (std::uint32_t s = 0; s < 256; ++s) {
        source[s] = packPixel(s, s, s, s);
    }
    for (const PixelKernels& set : PixelKernels::available()) {
        for (std::uint32_t m = 0; m < 256; ++m) {
            std::vector<std::uint32_t> added(256, screenPixel);
            // Starts from the screen pixel and not from zero, so a kernel that blends where it
            // should replace shows up. For s = 200 and m = 128 the scaled grey is 100: the added
            // row holds (228, 164, 255, 100) and this one (100, 100, 100, 100).
            std::vector<std::uint32_t> replaced(256, screenPixel);
            set.addScaled(added.data(), source.data(), added.size(), opacityMultiplier(m));
            set.replaceScaled(replaced.data(), source.data(), replaced.size(), opacityMultiplier(m));
            for (std::uint32_t s = 0; s < 256; ++s) {
                const std::uint32_t scaled = nearestOf255ths(s * m);
                std::uint32_t sum = 0;
                for (int channel = 0; channel < 4; ++channel) {
                    sum |= std::min(255u, scaled + screenChannels[channel]) << (8 * channel);
                }
                ASSERT_EQ(added[s], sum) << set.name << ": level " << s << ", multiplier " << m;
                ASSERT_EQ(replaced[s], packPixel(scaled, scaled, scaled, scaled))
                    << set.name << ": level " << s << ", multiplier " << m;
            }
        }
    }
}

/// Pictures come in runs: clear surroundings, solid insides, soft edges between. Runs of each
/// kind, and malformed pixels (a colour above its alpha) among them, so the sets must agree on
/// their clamping too and any shortcut they take over a clear or solid stretch is exercised.
class RandomPixels {
public:
    // The seed fixes the generator's sequence, so a failing row comes back when the test is run
    // again. Every call of row or byte moves that sequence on, so adding a draw changes all the
    // rows after it.
    explicit RandomPixels(std::uint32_t seed) : generator_(seed) {}

    std::vector<std::uint32_t> row(std::size_t length) {
        std::vector<std::uint32_t> pixels(length);
        std::size_t i = 0;
        while (i < length) {
            const int kind = static_cast<int>(generator_() % 4);
            // A run is 1 to 24 pixels long, cut to what is left of the row, so the inner loop,
            // which moves i as well, cannot pass the end. Runs that long can fill several wide
            // steps with one kind, while short ones mix kinds within a step. A length of 0 skips
            // the loop and gives an empty row.
            const std::size_t run = std::min<std::size_t>(length - i, 1 + generator_() % 24);
            for (std::size_t k = 0; k < run; ++k, ++i) {
                pixels[i] = pixel(kind);
            }
        }
        return pixels;
    }

    std::uint32_t byte() { return generator_() & 0xffu; }

private:
    // Kind 0 is clear, 1 is solid and 2 a soft edge, whose colours are multiplied by alpha and
    // rounded down, so they stay at or below it: 200 at alpha 100 becomes 78. The default takes
    // any 32 bits, which is where colours above their alpha come from.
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
    // 0 to 70 takes in the empty row, rows shorter than one wide step, and every remainder that
    // steps of 4, 8 or 16 pixels can leave. The longer lengths below, two of them odd, let the
    // wide loop run many times before the tail.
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
    // The ends of the range, 0 and 255, come with their neighbours 1 and 254, so a shortcut for
    // fully clear or fully opaque that also catches the value next to it is noticed. With the
    // eight random ones below, the list has 13 entries.
    std::vector<std::uint32_t> list = {opacityMultiplier(0), opacityMultiplier(255), opacityMultiplier(1),
                                       opacityMultiplier(254), tintMultiplier(255, 128, 0, 255)};
    for (int i = 0; i < 4; ++i) {
        list.push_back(opacityMultiplier(random.byte()));
        list.push_back(tintMultiplier(random.byte(), random.byte(), random.byte(), random.byte()));
    }
    return list;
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
                    // The rows are longer by the offset, and the kernels are handed a pointer that
                    // far in, so data ends exactly where the row does. Offsets 0 to 3 move the
                    // start by 4 bytes each, through the positions a pixel can have in a 16-byte
                    // block, separately for source and screen.
                    const std::vector<std::uint32_t> src = random.row(srcOffset + length);
                    const std::vector<std::uint32_t> screen = random.row(dstOffset + length);
                    const std::uint32_t multiplier = factors[random.byte() % factors.size()];
                    std::vector<std::uint32_t> expected = screen;
                    std::vector<std::uint32_t> actual = screen;
                    run(scalarSet(), kernel, expected.data() + dstOffset, src.data() + srcOffset, length,
                        multiplier);
                    run(set, kernel, actual.data() + dstOffset, src.data() + srcOffset, length, multiplier);
                    // Compares the whole vectors, including the pixels before the offset, which
                    // neither set may touch. The message carries the set, length, offsets and
                    // multiplier, enough to find the failing row. For kernels without a multiplier
                    // the printed value played no part.
                    ASSERT_EQ(actual, expected) << set.name << ", " << nameOf(kernel) << ": length " << length
                                                << ", dst offset " << dstOffset << ", src offset "
                                                << srcOffset << ", multiplier " << std::hex << multiplier;
                }
            }
        }
    }
}

// Each of these tests passes a seed of its own and builds its own generator, so it draws the same
// rows whether it runs alone or with the others.
TEST(PixelKernels, EverySetCopiesAsTheScalarOneDoes) {
    expectEverySetMatchesScalar(Kernel::Copy, 1);
}

TEST(PixelKernels, EverySetBlendsRandomRowsAsTheScalarOneDoes) {
    expectEverySetMatchesScalar(Kernel::Over, 2);
}

TEST(PixelKernels, EverySetBlendsScaledRandomRowsAsTheScalarOneDoes) {
    expectEverySetMatchesScalar(Kernel::OverScaled, 3);
}

TEST(PixelKernels, EverySetAddsRandomRowsAsTheScalarOneDoes) {
    expectEverySetMatchesScalar(Kernel::Add, 6);
}

TEST(PixelKernels, EverySetAddsScaledRandomRowsAsTheScalarOneDoes) {
    expectEverySetMatchesScalar(Kernel::AddScaled, 7);
}

TEST(PixelKernels, EverySetReplacesWithScaledRandomRowsAsTheScalarOneDoes) {
    expectEverySetMatchesScalar(Kernel::ReplaceScaled, 8);
}

TEST(PixelKernels, EverySetPutsRandomRowsInTheWindowsOrderAsTheScalarOneDoes) {
    expectEverySetMatchesScalar(Kernel::WindowOrder, 9);
}

// Checks against the source and not against the scalar set, so a mistake shared by all sets would
// show too. The 37 pixels go to places 1 to 37 of a row of 40; places 0, 38 and 39 are guards that
// must keep the screen's pixels.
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

// With every byte of the multiplier at 255, scaling gives s * 255 / 255 = s exactly, so both
// kernels must agree to the bit, malformed pixels included. The length 333 leaves a tail after
// steps of 4 (1 pixel) and of 8 (5 pixels).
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
