// The app icons the generator writes beside the assets for a home screen: the hair button's
// badge at 192 and 512 pixels, and a maskable 512 on the backdrop colour. They are not game
// assets, so the manifest leaves them out.

#include "AssetFiles.hpp"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using assets_test::AssetFiles;

struct Rgba {
    int r, g, b, a;
};

Rgba at(const engine::Image& img, int x, int y) {
    const std::size_t o = img.offsetOf(x, y);
    return {img.pixels[o], img.pixels[o + 1], img.pixels[o + 2], img.pixels[o + 3]};
}

/// Columns from the first to the last holding a pixel more than half opaque, on the middle row.
int opaqueSpan(const engine::Image& img) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < img.width; ++x) {
        if (at(img, x, img.height / 2).a > 127) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST(IconTest, TheIconsAreTheHairButtonsBadgeAtTheirSizes) {
    AssetFiles files;
    struct Case {
        const char* file;
        int pixels;
        // The badge's width on the middle row, in pixels, within 2.
        int span;
    };
    // The button is 96 points with its badge 0.94 x 46 points from the centre: 86.5 of the 96.
    for (const Case& c : {Case{"app_icon_192.png", 192, 173}, Case{"app_icon_512.png", 512, 461}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(files.entry(c.file), nullptr) << "an icon is not a game asset";
        const engine::Image& img = files.image(c.file);
        ASSERT_FALSE(img.empty()) << "does not decode";
        EXPECT_EQ(img.width, c.pixels);
        EXPECT_EQ(img.height, c.pixels);
        EXPECT_EQ(at(img, 0, 0).a, 0) << "the corners are clear";
        EXPECT_EQ(at(img, c.pixels - 1, c.pixels - 1).a, 0);
        EXPECT_EQ(at(img, c.pixels / 2, c.pixels / 2).a, 255) << "the face is opaque";
        EXPECT_NEAR(opaqueSpan(img), c.span, 2);
    }
}

TEST(IconTest, TheDesktopsIconsAreThe512IconScaledDown) {
    AssetFiles files;
    const engine::Image& large = files.image("app_icon_512.png");
    ASSERT_EQ(large.width, 512);
    for (const int pixels : {16, 32, 48, 64, 128, 256}) {
        const std::string name = "app_icon_" + std::to_string(pixels) + ".png";
        SCOPED_TRACE(name);
        EXPECT_EQ(files.entry(name), nullptr) << "an icon is not a game asset";
        const engine::Image& img = files.image(name);
        ASSERT_FALSE(img.empty()) << "does not decode";
        ASSERT_EQ(img.width, pixels);
        ASSERT_EQ(img.height, pixels);
        EXPECT_EQ(at(img, 0, 0).a, 0) << "the corners are clear";
        EXPECT_EQ(at(img, pixels - 1, pixels - 1).a, 0);
        // The badge fills 461 of the 512's pixels across: the same share of each.
        EXPECT_NEAR(opaqueSpan(img), 461.0 * pixels / 512.0, 2.0);
        // Each pixel is the average of the 512's pixels under it (a box filter), not a sample of
        // one of them: checked along the middle row, where the face's lines are, at the sizes
        // that divide 512.
        const int block = 512 / pixels;
        for (int x = 0; 512 % pixels == 0 && x < pixels; x += std::max(1, pixels / 16)) {
            const int y = pixels / 2;
            double alpha = 0.0;
            for (int by = 0; by < block; ++by) {
                for (int bx = 0; bx < block; ++bx) {
                    alpha += at(large, x * block + bx, y * block + by).a;
                }
            }
            alpha /= block * block;
            EXPECT_NEAR(at(img, x, y).a, alpha, 0.51) << "at " << x << ", " << y;
        }
    }
}

TEST(IconTest, The192IconIsTheHairButtonAtDensityTwoPixelForPixel) {
    AssetFiles files;
    const engine::Image& icon = files.image("app_icon_192.png");
    const engine::Image& button = files.image("down_penal_tool_2@2x.png");
    ASSERT_FALSE(icon.empty());
    ASSERT_FALSE(button.empty());
    ASSERT_EQ(button.width, 192);
    EXPECT_TRUE(icon.pixels == button.pixels);
}

TEST(IconTest, TheMaskableIconFillsItsSquareWithTheBadgeInsideTheSafeCircle) {
    AssetFiles files;
    const engine::Image& img = files.image("app_icon_maskable_512.png");
    ASSERT_FALSE(img.empty());
    ASSERT_EQ(img.width, 512);
    ASSERT_EQ(img.height, 512);
    int translucent = 0;
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) {
        translucent += img.pixels[i] != 255 ? 1 : 0;
    }
    EXPECT_EQ(translucent, 0) << "a launcher's mask cuts an opaque square";
    // The page's backdrop, #f2dcf8, in the corners.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{511, 0}, std::pair{0, 511}, std::pair{511, 511}}) {
        const Rgba p = at(img, x, y);
        EXPECT_EQ(p.r, 0xF2);
        EXPECT_EQ(p.g, 0xDC);
        EXPECT_EQ(p.b, 0xF8);
    }
    // Everything else than the backdrop on the middle row lies within 40% of the side from the
    // centre (204.8 pixels), where any mask shape keeps it.
    int farthest = 0;
    for (int x = 0; x < 512; ++x) {
        const Rgba p = at(img, x, 256);
        if (p.r != 0xF2 || p.g != 0xDC || p.b != 0xF8) {
            farthest = std::max(farthest, std::abs(x - 256));
        }
    }
    EXPECT_LE(farthest, 205);
    EXPECT_GE(farthest, 180) << "the badge fills the safe circle";
}

} // namespace
