// Pictures scaled once to the screen's density: worked rows of grey (the area filter when a side
// shrinks, the linear blend when it grows), colour that must not bleed out of clear pixels, and
// pictures of any size keeping their edges and their alpha.
#include "engine/scene/PictureResampler.hpp"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using engine::Image;
using engine::PictureResampler;
using engine::PixelFormat;

/// A row of opaque greys.
Image greyRow(const std::vector<int>& levels) {
    Image image;
    image.width = static_cast<int>(levels.size());
    image.height = 1;
    // Red, green and blue are equal, so one level describes the whole pixel and redOf can read
    // back a single channel.
    for (const int level : levels) {
        const auto byte = static_cast<std::uint8_t>(level);
        image.pixels.insert(image.pixels.end(), {byte, byte, byte, 255});
    }
    return image;
}

std::vector<int> redOf(const Image& image) {
    std::vector<int> levels;
    for (int x = 0; x < image.width; ++x) {
        levels.push_back(image.pixels[image.offsetOf(x, 0)]);
    }
    return levels;
}

TEST(PictureResampler, WorkedRows) {
    struct Case {
        const char* what;
        std::vector<int> from;
        int width;
        std::vector<int> expected;
    };
    // Halving gives (0 + 100) / 2 = 50 and (200 + 255) / 2 = 227.5, rounded to 228. From three to
    // two, each new pixel covers one and a half old ones: (0 + 45) / 1.5 = 30 and (45 + 180) / 1.5
    // = 150. Doubling puts the inner centres a quarter and three quarters of the way between the
    // old ones: 63.75 becomes 64 and 191.25 becomes 191, while the outer two lie beyond the old
    // centres and take the end values.
    const Case cases[] = {
        {"halved: each new pixel the mean of two", {0, 100, 200, 255}, 2, {50, 228}},
        {"three to two: a whole pixel and half of the next", {0, 90, 180}, 2, {30, 150}},
        {"doubled: between the centres, the ends held", {0, 255}, 4, {0, 64, 191, 255}},
        {"one colour stays itself at any size", {77, 77, 77, 77, 77}, 3, {77, 77, 77}},
        {"the same size is a copy", {1, 2, 3}, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(redOf(PictureResampler::resized(greyRow(c.from), c.width, 1)), c.expected);
    }
}

TEST(PictureResampler, AClearPixelsColourDoesNotBleedIntoItsNeighbour) {
    for (const PixelFormat format : {PixelFormat::StraightRgba, PixelFormat::PremultipliedRgba}) {
        SCOPED_TRACE(format == PixelFormat::StraightRgba ? "straight" : "premultiplied");
        Image image;
        image.width = 2;
        image.height = 1;
        image.format = format;
        // Opaque red beside a clear pixel that a straight picture may still give a colour (green).
        const std::uint8_t clearGreen = format == PixelFormat::StraightRgba ? 255 : 0;
        image.pixels = {255, 0, 0, 255, 0, clearGreen, 0, 0};
        const Image out = PictureResampler::resized(image, 1, 1);
        ASSERT_EQ(out.format, format);
        // Alpha is the mean of 255 and 0, rounded to 128. Premultiplied red halves along with it;
        // straight red stays 255, because the clear pixel carries no weight. Averaging the
        // straight channels one by one would give 128 red and 128 green instead.
        const std::vector<std::uint8_t> expected = format == PixelFormat::StraightRgba
                                                       ? std::vector<std::uint8_t>{255, 0, 0, 128}
                                                       : std::vector<std::uint8_t>{128, 0, 0, 128};
        EXPECT_EQ(out.pixels, expected);
    }
}

TEST(PictureResampler, AnySizeKeepsItsEdgesAndNoColourPassesItsAlpha) {
    // The fixed seed repeats the same pictures on every run, so a failing round can be reproduced.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> side(1, 40);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        Image image;
        image.width = side(random);
        image.height = side(random);
        image.format = PixelFormat::PremultipliedRgba;
        for (int i = 0; i < image.width * image.height; ++i) {
            // Alpha is drawn first and bounds the colours, since a premultiplied colour may not
            // exceed its alpha; otherwise the input itself would break the rule checked below.
            const int alpha = byte(random);
            for (int c = 0; c < 3; ++c) {
                image.pixels.push_back(
                    static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, alpha)(random)));
            }
            image.pixels.push_back(static_cast<std::uint8_t>(alpha));
        }
        // Drawn independently of the old size, so a round may shrink one side while growing the
        // other.
        const int width = side(random);
        const int height = side(random);
        const Image out = PictureResampler::resized(image, width, height);
        ASSERT_EQ(out.width, width);
        ASSERT_EQ(out.height, height);
        // Four bytes a pixel must hold before the loop below, which reads up to p + 3.
        ASSERT_EQ(out.pixels.size(), static_cast<std::size_t>(width * height * 4));
        for (std::size_t p = 0; p < out.pixels.size(); p += 4) {
            for (std::size_t c = 0; c < 3; ++c) {
                // Catches even a colour that rounding leaves one step above its alpha.
                ASSERT_LE(out.pixels[p + c], out.pixels[p + 3]) << "round " << round;
            }
        }
    }
    // Nothing to scale, or nowhere to scale it to: nothing.
    EXPECT_TRUE(PictureResampler::resized(Image{}, 4, 4).empty());
    // A width of zero yields an empty picture, even though the source has pixels.
    EXPECT_TRUE(PictureResampler::resized(greyRow({1, 2}), 0, 1).empty());
}

} // namespace
