// Bilinear sampling: hand-worked samples between and past texels, and every kernel set's row of
// samples against the one-sample reference on random pictures, positions and steps (inside, at the
// edges, far outside), and along the rows of axis-aligned quads over a sprite's clear surroundings.
#include "engine/compositor/BilinearSampler.hpp"

#include "engine/compositor/PixelArithmetic.hpp"
#include "engine/compositor/PixelKernels.hpp"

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
        const auto u = static_cast<std::int64_t>(c.u * static_cast<double>(kOne));
        const auto v = static_cast<std::int64_t>(c.v * static_cast<double>(kOne));
        EXPECT_EQ(BilinearSampler::sample(source, u, v), c.expected) << c.what;
        for (const PixelKernels& set : PixelKernels::available()) {
            // The same sample along a whole row, so each set's wide steps meet it as well as its
            // last, partial one.
            std::vector<std::uint32_t> out(19);
            set.sampleRow(source, u, v, 0, 0, out.data(), out.size());
            for (std::size_t i = 0; i < out.size(); ++i) {
                ASSERT_EQ(out[i], c.expected) << c.what << " (" << set.name << "), pixel " << i;
            }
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

TEST(BilinearSampler, EverySetGivesTheReferenceBytes) {
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        const int width = 1 + static_cast<int>(random() % 40);
        const int height = 1 + static_cast<int>(random() % 40);
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * height));
        for (std::uint32_t& texel : texels) {
            const std::uint32_t a = random() % 4 == 0 ? 255u : static_cast<std::uint32_t>(random() % 256);
            texel = packPixel(static_cast<std::uint32_t>(random() % (a + 1)),
                              static_cast<std::uint32_t>(random() % (a + 1)),
                              static_cast<std::uint32_t>(random() % (a + 1)), a);
        }
        const int sx = static_cast<int>(random() % static_cast<unsigned>(width));
        const int sy = static_cast<int>(random() % static_cast<unsigned>(height));
        const TexelSource source{texels.data(),
                                 static_cast<std::size_t>(width),
                                 sx,
                                 sy,
                                 1 + static_cast<int>(random() % static_cast<unsigned>(width - sx)),
                                 1 + static_cast<int>(random() % static_cast<unsigned>(height - sy))};
        const auto spread = [&](int extent) {
            return static_cast<std::int64_t>(random() % static_cast<unsigned>((extent + 4) * kOne)) -
                   2 * kOne;
        };
        const std::int64_t u = spread(source.width);
        const std::int64_t v = spread(source.height);
        const std::int64_t du = static_cast<std::int64_t>(random() % (3 * kOne)) - 3 * kOne / 2;
        const std::int64_t dv = static_cast<std::int64_t>(random() % (3 * kOne)) - 3 * kOne / 2;
        const std::size_t count = 1 + random() % 64;
        std::vector<std::uint32_t> expected(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto step = static_cast<std::int64_t>(i);
            expected[i] = BilinearSampler::sample(source, u + step * du, v + step * dv);
            // Filtering premultiplied texels keeps every colour within its alpha.
            for (int c = 0; c < 3; ++c) {
                ASSERT_LE(channelOf(expected[i], c), alphaOf(expected[i]));
            }
        }
        for (const PixelKernels& set : PixelKernels::available()) {
            std::vector<std::uint32_t> out(count);
            set.sampleRow(source, u, v, du, dv, out.data(), count);
            ASSERT_EQ(out, expected) << set.name << " round " << round;
        }
    }
}

TEST(BilinearSampler, EverySetSamplesAxisAlignedRowsOverClearSurroundingsAsTheReference) {
    // A 48 x 40 sprite: a soft disc in clear surroundings, solid in its middle, so rows of a
    // scaled quad cross long clear stretches, edges and a solid inside.
    constexpr int kSide = 48;
    constexpr int kRows = 40;
    std::vector<std::uint32_t> texels(kSide * kRows);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int dx = x - 24;
            const int dy = y - 20;
            const int distance = dx * dx + dy * dy;
            const std::uint32_t a = distance < 100   ? 255u
                                    : distance < 300 ? static_cast<std::uint32_t>(300 - distance)
                                                     : 0u;
            texels[static_cast<std::size_t>(y * kSide + x)] = packPixel(
                a * static_cast<std::uint32_t>(x) / 47, a / 2, a * static_cast<std::uint32_t>(y) / 39, a);
        }
    }
    const TexelSource source{texels.data(), kSide, 0, 0, kSide, kRows};
    struct Row {
        const char* what;
        double u;
        double v;
        double du;
        std::size_t count;
    };
    const Row rows[] = {
        {"enlarged 2.5 times", -0.3, 20.2, 0.4, 140},       {"shrunk to a third", 0.0, 9.7, 3.0, 17},
        {"mirrored at its own size", 47.5, 20.5, -1.0, 48}, {"on texel centres", 0.5, 30.5, 1.0, 48},
        {"far past the right edge", 50.0, 20.0, 0.25, 33},  {"across the top edge", -5.0, 0.1, 0.9, 77},
    };
    for (const Row& row : rows) {
        const auto u = static_cast<std::int64_t>(row.u * static_cast<double>(kOne));
        const auto v = static_cast<std::int64_t>(row.v * static_cast<double>(kOne));
        const auto du = static_cast<std::int64_t>(row.du * static_cast<double>(kOne));
        std::vector<std::uint32_t> expected(row.count);
        for (std::size_t i = 0; i < row.count; ++i) {
            expected[i] = BilinearSampler::sample(source, u + static_cast<std::int64_t>(i) * du, v);
        }
        for (const PixelKernels& set : PixelKernels::available()) {
            std::vector<std::uint32_t> out(row.count);
            set.sampleRow(source, u, v, du, 0, out.data(), row.count);
            ASSERT_EQ(out, expected) << set.name << ": " << row.what;
        }
    }
}

} // namespace
