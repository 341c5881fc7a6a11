// The frame's density for an output: its own up to the sharpest pictures' 2, the canvas's pixels
// capped to match, and the pictures read again only once a new size has held.
#include "platform/host/OutputDensity.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

// The design is 3:4, and a picture 1024 units high has density 1, so the expected densities below
// are the picture's height divided by 1024.
const engine::Size kDesign{768.0f, 1024.0f};

engine::Rect pictureOf(float width, float height) {
    return {{0.0f, 0.0f}, {width, height}};
}

// The name becomes the last part of the test's name, so GoogleTest needs it unique and made of
// letters, digits and underscores.
struct Density {
    std::string name;
    float pictureHeight;
    float pixelsPerPoint;
};

class OutputDensityFor : public ::testing::TestWithParam<Density> {};

TEST_P(OutputDensityFor, IsTheOutputsOwnUpToTwo) {
    const OutputDensity density(kDesign);
    const float height = GetParam().pictureHeight;
    // The width is always 0.75 of the height, the design's own shape, so both sides give the same
    // ratio: 1536 / 1024 and 1152 / 768 are both 1.5.
    EXPECT_FLOAT_EQ(density.pixelsPerPointFor(pictureOf(height * 0.75f, height)), GetParam().pixelsPerPoint);
}

// Densities under 1 are not rounded up (512 / 1024 stays 0.5), while 2160 / 1024 = 2.11 is cut to
// 2. A picture of no height gives 1 rather than 0, so it cannot shrink anything to nothing.
INSTANTIATE_TEST_SUITE_P(Pictures, OutputDensityFor,
                         ::testing::Values(Density{"design_size", 1024.0f, 1.0f},
                                           Density{"half", 512.0f, 0.5f}, Density{"laptop", 768.0f, 0.75f},
                                           Density{"one_and_a_half", 1536.0f, 1.5f},
                                           Density{"tablet_at_two", 2048.0f, 2.0f},
                                           Density{"a_little_denser", 2160.0f, 2.0f},
                                           Density{"ten_thousand_pixel_display", 9936.0f, 2.0f},
                                           Density{"no_picture", 0.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<Density>& each) { return each.param.name; });

struct Output {
    std::string name;
    engine::Size output;
    engine::Size capped;
};

class OutputCapped : public ::testing::TestWithParam<Output> {};

TEST_P(OutputCapped, HoldsNoMorePixelsThanDensityTwoNeeds) {
    const OutputDensity density(kDesign);
    const engine::Size capped = density.cappedOutput(GetParam().output);
    EXPECT_FLOAT_EQ(capped.width, GetParam().capped.width);
    EXPECT_FLOAT_EQ(capped.height, GetParam().capped.height);
}

// What counts is the 3:4 picture that fits in the output, not the output's longer side. 1170 x
// 2532 is narrow: 1170 / 768 = 1.52, under 2, so it is kept. In 10000 x 10000 the picture is 7500
// x 10000, and the whole square shrinks by 2048 / 10000.
INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputCapped,
    ::testing::Values(Output{"laptop_kept", {1366.0f, 768.0f}, {1366.0f, 768.0f}},
                      Output{"phone_at_three_kept", {1170.0f, 2532.0f}, {1170.0f, 2532.0f}},
                      Output{"exactly_two_kept", {1536.0f, 2048.0f}, {1536.0f, 2048.0f}},
                      Output{"tablet_a_little_denser", {1620.0f, 2160.0f}, {1536.0f, 2048.0f}},
                      // An unstyled canvas box times a pixel ratio of 8.
                      Output{"unstyled_canvas_grown", {6144.0f, 8192.0f}, {1536.0f, 2048.0f}},
                      // Wider than the design: the bars keep their share of the pixels.
                      Output{"ten_thousand_square", {10000.0f, 10000.0f}, {2048.0f, 2048.0f}},
                      Output{"empty_kept", {0.0f, 0.0f}, {0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<Output>& each) { return each.param.name; });

TEST(OutputDensity, ReadsThePicturesAgainOnlyOnceANewSizeHeld) {
    OutputDensity density(kDesign);
    density.start(pictureOf(768.0f, 1024.0f));
    EXPECT_FALSE(density.follow(pictureOf(768.0f, 1024.0f), 0.0).resized) << "the size it started at";

    // Times are in milliseconds. The new size is drawn at its density in the same call, but the
    // hold only starts counting here, at 1000.
    const OutputDensity::Change grown = density.follow(pictureOf(1536.0f, 2048.0f), 1000.0);
    EXPECT_TRUE(grown.resized);
    EXPECT_FALSE(grown.settled);
    EXPECT_FLOAT_EQ(grown.pixelsPerPoint, 2.0f);

    EXPECT_FALSE(density.follow(pictureOf(1536.0f, 2048.0f), 1299.0).settled) << "299 ms is not a moment";
    // 1300 - 1000 is exactly 300 ms, so the limit itself counts as held.
    const OutputDensity::Change held = density.follow(pictureOf(1536.0f, 2048.0f), 1300.0);
    EXPECT_FALSE(held.resized);
    EXPECT_TRUE(held.settled);
    EXPECT_FLOAT_EQ(held.pixelsPerPoint, 2.0f);
    EXPECT_FALSE(density.follow(pictureOf(1536.0f, 2048.0f), 5000.0).settled) << "read twice";

    // A drag through sizes: each one drawn at once, the pictures read once at the end.
    int settles = 0;
    // Heights run from 1948 down to 1048, one every 16 ms, so each call brings a new size and
    // starts the hold again.
    for (int step = 1; step <= 10; ++step) {
        const float height = 2048.0f - 100.0f * static_cast<float>(step);
        settles += density.follow(pictureOf(height * 0.75f, height), 6000.0 + 16.0 * step).settled ? 1 : 0;
    }
    EXPECT_EQ(settles, 0);
    // The last drag step came at 6160 with this same size (1048 x 0.75 = 786), and 6460 is 300 ms
    // after it.
    const OutputDensity::Change settled = density.follow(pictureOf(786.0f, 1048.0f), 6460.0);
    EXPECT_TRUE(settled.settled);
    EXPECT_FLOAT_EQ(settled.pixelsPerPoint, 1048.0f / 1024.0f);
}

TEST(OutputDensity, AnEmptyPictureChangesNothing) {
    OutputDensity density(kDesign);
    density.start(pictureOf(768.0f, 1024.0f));
    // The time is far past any hold, so only the empty picture can be what keeps both flags false.
    const OutputDensity::Change change = density.follow(pictureOf(0.0f, 0.0f), 10000.0);
    EXPECT_FALSE(change.resized);
    EXPECT_FALSE(change.settled);
}

} // namespace
