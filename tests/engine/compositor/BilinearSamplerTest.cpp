// Bilinear sampling: hand-worked samples between and past texels, and every path against the
// one-sample reference on random pictures, positions and steps (inside, at the edges, far outside).
#include "engine/compositor/BilinearSampler.hpp"

#include "engine/compositor/PixelArithmetic.hpp"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using namespace engine::compositor;

// Positions are fixed-point with 16 fractional bits, so this is one texel. Texel centres lie at
// halves: 32768 is the centre of the first texel, 98304 that of the second.
constexpr std::int64_t kOne = 65536;

// One position in texels, held as doubles for legibility and turned into fixed-point by the loop
// below, with the premultiplied pixel it must give.
struct SampleCase {
    const char* what;
    double u;
    double v;
    std::uint32_t expected;
};

TEST(BilinearSampler, WeighsTheFourNeighboursWithEightBitFractions) {
    // Black and white side by side, opaque; a second row of red and clear.
    const std::vector<std::uint32_t> texels{packPixel(0, 0, 0, 255), packPixel(255, 255, 255, 255),
                                            packPixel(200, 0, 0, 200), 0};
    // After the pointer come the row stride in texels, the left and top of the rectangle, then its
    // width and height. Here the rectangle is the whole picture.
    const TexelSource source{texels.data(), 2, 0, 0, 2, 2};
    const SampleCase cases[] = {
        {"a texel's centre is that texel", 0.5, 0.5, packPixel(0, 0, 0, 255)},
        {"the other one", 1.5, 0.5, packPixel(255, 255, 255, 255)},
        // Halfway: 255 * 128 * 256 / 65536 = 127.5, rounded up.
        {"halfway across", 1.0, 0.5, packPixel(128, 128, 128, 255)},
        // A quarter: 255 * 64 / 256 = 63.75 -> 64.
        {"a quarter across", 0.75, 0.5, packPixel(64, 64, 64, 255)},
        {"before the first centre keeps the edge", 0.1, 0.5, packPixel(0, 0, 0, 255)},
        {"far outside keeps the edge", 40.0, -7.0, packPixel(255, 255, 255, 255)},
        // Down halfway from white onto clear: every channel halves, still premultiplied.
        {"halfway down", 1.5, 1.0, packPixel(128, 128, 128, 128)},
        // The middle of all four: (0 + 255 + 200 + 0) / 4 = 113.75 -> 114 red, 64 green and blue,
        // alpha (255 + 255 + 200 + 0) / 4 = 177.5 -> 178.
        {"the middle", 1.0, 1.0, packPixel(114, 64, 64, 178)},
    };
    for (const SampleCase& c : cases) {
        // The cast drops what is left of the fraction: 0.75 becomes exactly 49152, while 0.1
        // becomes 6553 from 6553.6. That loss cannot matter, as 0.1 lies before the first centre,
        // where only the edge texel counts.
        const auto u = static_cast<std::int64_t>(c.u * static_cast<double>(kOne));
        const auto v = static_cast<std::int64_t>(c.v * static_cast<double>(kOne));
        EXPECT_EQ(BilinearSampler::sample(source, u, v), c.expected) << c.what;
        for (const BilinearSampler::Path& path : BilinearSampler::paths()) {
            std::uint32_t out = 0;
            // With a count of one the steps have no effect, so the row call must give the same
            // pixel as the single sample.
            path.sampleRow(source, u, v, 0, 0, &out, 1);
            EXPECT_EQ(out, c.expected) << c.what << " (" << path.name << ")";
        }
    }
}

TEST(BilinearSampler, ReadsOnlyItsSourceRectangle) {
    // A 3 x 1 source inside a 5 x 2 picture whose other texels are bright: none of them may show.
    std::vector<std::uint32_t> texels(10, packPixel(255, 255, 255, 255));
    // The rectangle starts at column 1 of row 1, which is index 1 * 5 + 1 = 6, and runs on to
    // index 8.
    texels[6] = packPixel(10, 0, 0, 255);
    texels[7] = packPixel(20, 0, 0, 255);
    texels[8] = packPixel(30, 0, 0, 255);
    const TexelSource source{texels.data(), 5, 1, 1, 3, 1};
    // Half a texel left of the first centre: clamping to the picture instead of the rectangle
    // would mix in the white of column 0.
    EXPECT_EQ(BilinearSampler::sample(source, 0, kOne / 2), packPixel(10, 0, 0, 255));
    // Beyond the last centre, 2.5, and above the row's own centre, so both the right and the top
    // neighbours would be white if read.
    EXPECT_EQ(BilinearSampler::sample(source, 3 * kOne, 0), packPixel(30, 0, 0, 255));
    // Midway between the centres at 0.5 and 1.5: (10 + 20) / 2 = 15.
    EXPECT_EQ(BilinearSampler::sample(source, kOne, kOne / 2), packPixel(15, 0, 0, 255));
}

TEST(BilinearSampler, EveryPathGivesTheReferenceBytes) {
    ASSERT_EQ(BilinearSampler::paths().front().name, "scalar");
    // A fixed seed repeats the same rounds on every run, so the round number in a failure is
    // enough to find it again.
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        const int width = 1 + static_cast<int>(random() % 40);
        const int height = 1 + static_cast<int>(random() % 40);
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * height));
        for (std::uint32_t& texel : texels) {
            // Opaque texels are made common on purpose. Each colour is then drawn from 0 to a,
            // which keeps the texel premultiplied; the + 1 also avoids a remainder by zero when a
            // is 0.
            const std::uint32_t a = random() % 4 == 0 ? 255u : static_cast<std::uint32_t>(random() % 256);
            texel = packPixel(static_cast<std::uint32_t>(random() % (a + 1)),
                              static_cast<std::uint32_t>(random() % (a + 1)),
                              static_cast<std::uint32_t>(random() % (a + 1)), a);
        }
        // The corner lies inside the picture, so width - sx is at least 1 and the rectangle is
        // never empty nor past the edge: width 10 with sx 7 leaves a width of 1 to 3.
        const int sx = static_cast<int>(random() % static_cast<unsigned>(width));
        const int sy = static_cast<int>(random() % static_cast<unsigned>(height));
        const TexelSource source{texels.data(),
                                 static_cast<std::size_t>(width),
                                 sx,
                                 sy,
                                 1 + static_cast<int>(random() % static_cast<unsigned>(width - sx)),
                                 1 + static_cast<int>(random() % static_cast<unsigned>(height - sy))};
        // Starts anywhere from two texels before the rectangle to just under two past it: an
        // extent of 3 gives -2 up to nearly 5.
        const auto spread = [&](int extent) {
            return static_cast<std::int64_t>(random() % static_cast<unsigned>((extent + 4) * kOne)) -
                   2 * kOne;
        };
        const std::int64_t u = spread(source.width);
        const std::int64_t v = spread(source.height);
        // Steps run from -1.5 to just under 1.5 texels a pixel, so rows go backwards, slant,
        // shrink and enlarge.
        const std::int64_t du = static_cast<std::int64_t>(random() % (3 * kOne)) - 3 * kOne / 2;
        const std::int64_t dv = static_cast<std::int64_t>(random() % (3 * kOne)) - 3 * kOne / 2;
        // Varied lengths from 1 to 64 also exercise the leftover pixels of a path that works in
        // groups.
        const std::size_t count = 1 + random() % 64;
        std::vector<std::uint32_t> expected(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto step = static_cast<std::int64_t>(i);
            // Each position is worked out from the start in whole numbers, so a path that adds the
            // step repeatedly must land on exactly the same one.
            expected[i] = BilinearSampler::sample(source, u + step * du, v + step * dv);
            // Filtering premultiplied texels keeps every colour within its alpha.
            for (int c = 0; c < 3; ++c) {
                ASSERT_LE(channelOf(expected[i], c), alphaOf(expected[i]));
            }
        }
        for (const BilinearSampler::Path& path : BilinearSampler::paths()) {
            std::vector<std::uint32_t> out(count);
            path.sampleRow(source, u, v, du, dv, out.data(), count);
            ASSERT_EQ(out, expected) << path.name << " round " << round;
        }
    }
}

} // namespace
