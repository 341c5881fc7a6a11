// The arithmetic of one premultiplied pixel, pinned by figures worked out by hand from
// round(x / 255) and src + dst * (255 - src alpha) / 255.
#include "engine/compositor/PixelArithmetic.hpp"

#include <gtest/gtest.h>

namespace {

using namespace engine::compositor;

TEST(PixelArithmetic, Div255OfHandPickedValues) {
    struct Case {
        std::uint32_t x;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0, 0},       // nothing stays nothing
        {127, 0},     // 0.498 rounds down
        {128, 1},     // 0.502 rounds up
        {255, 1},     // exactly one
        {382, 1},     // 1.498
        {383, 2},     // 1.502
        {32385, 127}, // 255 * 127, exactly 127
        {65025, 255}, // 255 * 255, the largest product of two channels
    };
    for (const Case& c : cases) {
        EXPECT_EQ(div255(c.x), c.expected) << "x = " << c.x;
    }
}

TEST(PixelArithmetic, Div255RoundsEveryProductOfTwoChannelsToTheNearest) {
    for (std::uint32_t x = 0; x <= 255u * 255u; ++x) {
        // round(x / 255) = floor((x + 127.5) / 255); x / 255 is never halfway, 255 being odd.
        ASSERT_EQ(div255(x), (2 * x + 255) / 510) << "x = " << x;
    }
}

TEST(PixelArithmetic, ChannelsArePackedLowByteFirstWithAlphaOnTop) {
    const std::uint32_t pixel = packPixel(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(pixel, 0x44332211u);
    EXPECT_EQ(channelOf(pixel, 0), 0x11u);
    EXPECT_EQ(channelOf(pixel, 2), 0x33u);
    EXPECT_EQ(alphaOf(pixel), 0x44u);
}

TEST(PixelArithmetic, MultipliersOfOpacityAndTint) {
    EXPECT_EQ(opacityMultiplier(128), packPixel(128, 128, 128, 128));
    // Orange (255, 128, 0) at opacity 128: 255 * 128 / 255 = 128, 128 * 128 / 255 = 64.25 -> 64.
    EXPECT_EQ(tintMultiplier(255, 128, 0, 128), packPixel(128, 64, 0, 128));
    // At full opacity the tint is the colour itself.
    EXPECT_EQ(tintMultiplier(255, 128, 0, 255), packPixel(255, 128, 0, 255));
}

struct OverCase {
    const char* what;
    std::uint32_t dst;
    std::uint32_t src;
    std::uint32_t expected;
};

// Worked by hand: 255 - 128 = 127 of white stays, 255 * 127 / 255 = 127.
const OverCase kOverCases[] = {
    {"half-covering onto opaque white", packPixel(255, 255, 255, 255), packPixel(128, 64, 0, 128),
     packPixel(255, 191, 127, 255)},
    {"opaque replaces", packPixel(10, 20, 30, 255), packPixel(200, 100, 50, 255),
     packPixel(200, 100, 50, 255)},
    {"clear leaves the screen", packPixel(10, 20, 30, 255), packPixel(0, 0, 0, 0),
     packPixel(10, 20, 30, 255)},
    {"onto clear is the source", packPixel(0, 0, 0, 0), packPixel(60, 30, 90, 100),
     packPixel(60, 30, 90, 100)},
    // 255 - 64 = 191 remains of (100, 200, 40, 128): 100 * 191 / 255 = 74.9 -> 75, 200 * 191 / 255 =
    // 149.8 -> 150, 40 * 191 / 255 = 29.96 -> 30, 128 * 191 / 255 = 95.87 -> 96.
    {"quarter onto half", packPixel(100, 200, 40, 128), packPixel(32, 16, 64, 64),
     packPixel(107, 166, 94, 160)},
    // A colour above its alpha is malformed; 200 + 155 clamps at 255.
    {"malformed clamps", packPixel(255, 255, 255, 255), packPixel(200, 0, 0, 100),
     packPixel(255, 155, 155, 255)},
};

TEST(PixelArithmetic, OverOfHandWorkedPixels) {
    for (const OverCase& c : kOverCases) {
        EXPECT_EQ(overPixel(c.dst, c.src), c.expected) << c.what;
    }
}

TEST(PixelArithmetic, ScaleOfHandWorkedPixels) {
    // Opaque red at opacity 128: 255 * 128 / 255 = 128.
    EXPECT_EQ(scalePixel(packPixel(255, 0, 0, 255), opacityMultiplier(128)), packPixel(128, 0, 0, 128));
    // White tinted orange at opacity 128 is the tint itself.
    EXPECT_EQ(scalePixel(packPixel(255, 255, 255, 255), tintMultiplier(255, 128, 0, 128)),
              packPixel(128, 64, 0, 128));
    // (200, 100, 50, 200) at opacity 77: 200 * 77 / 255 = 60.39 -> 60, 100 * 77 / 255 = 30.2 -> 30,
    // 50 * 77 / 255 = 15.1 -> 15.
    EXPECT_EQ(scalePixel(packPixel(200, 100, 50, 200), opacityMultiplier(77)), packPixel(60, 30, 15, 60));
    EXPECT_EQ(scalePixel(packPixel(200, 100, 50, 200), opacityMultiplier(0)), 0u);
    EXPECT_EQ(scalePixel(packPixel(200, 100, 50, 200), opacityMultiplier(255)), packPixel(200, 100, 50, 200));
}

} // namespace
