// Which tiles of the canvas a frame changes: a step that changes marks the tiles under it and no
// others, on the frame drawn and in what a window must copy again; a canvas of a new size, or one
// told its pixels are stale, is drawn whole.
#include "engine/compositor/DamageTracker.hpp"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace {

using engine::compositor::DamageTracker;
using engine::compositor::PixelRect;

struct Step {
    PixelRect bounds;
    std::uint64_t fingerprint;
};

const std::vector<PixelRect>& frameOf(DamageTracker& tracker, int width, int height,
                                      std::initializer_list<Step> steps) {
    tracker.begin(width, height);
    for (const Step& step : steps) {
        tracker.add(step.bounds, step.fingerprint);
    }
    return tracker.finish();
}

/// Which pixels the rectangles cover, each at most once (a pixel covered twice counts 2).
std::vector<int> coverage(const std::vector<PixelRect>& rects, int width, int height) {
    std::vector<int> covered(static_cast<std::size_t>(width * height), 0);
    for (const PixelRect& rect : rects) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                ++covered[static_cast<std::size_t>(y * width + x)];
            }
        }
    }
    return covered;
}

const Step kBackdrop{{0, 0, 300, 200}, 11};
const Step kButton{{40, 40, 70, 50}, 22};

TEST(DamageTracker, DrawsTheFirstFrameWholeAndAFrameAtRestNotAtAll) {
    DamageTracker tracker;
    EXPECT_EQ(frameOf(tracker, 300, 200, {kBackdrop, kButton}), (std::vector<PixelRect>{{0, 0, 300, 200}}));
    EXPECT_DOUBLE_EQ(tracker.lastDrawnShare(), 1.0);
    EXPECT_TRUE(frameOf(tracker, 300, 200, {kBackdrop, kButton}).empty());
    EXPECT_DOUBLE_EQ(tracker.lastDrawnShare(), 0.0);
    EXPECT_TRUE(frameOf(tracker, 300, 200, {kBackdrop, kButton}).empty());
}

TEST(DamageTracker, MarksOnlyTheTilesUnderAStepThatChanged) {
    struct Case {
        const char* what;
        std::initializer_list<Step> next;
        std::vector<PixelRect> drawn;
    };
    // The button's pixels (40..70, 40..50) lie on the tiles of columns 32..96, row 32..64.
    const Case cases[] = {
        {"the button in another colour", {kBackdrop, {{40, 40, 70, 50}, 23}}, {{32, 32, 96, 64}}},
        {"the button gone", {kBackdrop}, {{32, 32, 96, 64}}},
        {"a second button far away",
         {kBackdrop, kButton, {{250, 150, 260, 160}, 33}},
         {{224, 128, 288, 160}}},
        {"the button moved right by 200",
         {kBackdrop, {{240, 40, 270, 50}, 22}},
         {{32, 32, 96, 64}, {224, 32, 288, 64}}},
        {"the button moved down a tile", {kBackdrop, {{40, 72, 70, 82}, 22}}, {{32, 32, 96, 96}}},
        {"the backdrop's colour", {{{0, 0, 300, 200}, 12}, kButton}, {{0, 0, 300, 200}}},
    };
    for (const Case& c : cases) {
        DamageTracker tracker;
        frameOf(tracker, 300, 200, {kBackdrop, kButton});
        EXPECT_EQ(frameOf(tracker, 300, 200, c.next), c.drawn) << c.what;
    }
}

TEST(DamageTracker, TellsStepsInAnotherOrderApartWhereTheyOverlap) {
    // Two pictures crossing over at 64..96 x 0..32: drawn the other way round only the tile they
    // share shows anything else.
    const Step left{{0, 0, 96, 32}, 1};
    const Step right{{64, 0, 192, 32}, 2};
    DamageTracker tracker;
    frameOf(tracker, 320, 320, {left, right});
    EXPECT_EQ(frameOf(tracker, 320, 320, {right, left}), (std::vector<PixelRect>{{64, 0, 96, 32}}));
}

TEST(DamageTracker, DrawsWholeAfterANewSizeAStaleCanvasOrMostTilesChanging) {
    DamageTracker tracker;
    frameOf(tracker, 300, 200, {kBackdrop, kButton});
    EXPECT_EQ(frameOf(tracker, 301, 200, {kBackdrop, kButton}), (std::vector<PixelRect>{{0, 0, 301, 200}}));
    tracker.invalidate();
    EXPECT_EQ(frameOf(tracker, 301, 200, {kBackdrop, kButton}), (std::vector<PixelRect>{{0, 0, 301, 200}}));
    EXPECT_TRUE(frameOf(tracker, 301, 200, {kBackdrop, kButton}).empty());
    // A picture over two thirds of the canvas (0..224 of 301 columns, all rows: 7 of 10 columns
    // of tiles) changing is drawn whole; over half of it (5 of 10 columns), in its tiles.
    EXPECT_EQ(frameOf(tracker, 301, 200, {kBackdrop, kButton, {{0, 0, 224, 200}, 5}}),
              (std::vector<PixelRect>{{0, 0, 301, 200}}));
    frameOf(tracker, 301, 200, {kBackdrop, kButton});
    EXPECT_EQ(frameOf(tracker, 301, 200, {kBackdrop, kButton, {{0, 0, 160, 200}, 6}}),
              (std::vector<PixelRect>{{0, 0, 160, 200}}));
}

TEST(DamageTracker, GivesTheWindowEverythingDrawnSinceItLastAsked) {
    DamageTracker tracker;
    frameOf(tracker, 300, 200, {kBackdrop, kButton});
    EXPECT_EQ(tracker.takeChanged(), (std::vector<PixelRect>{{0, 0, 300, 200}}));
    EXPECT_TRUE(tracker.takeChanged().empty());
    // Two frames between two looks, each changing one corner: both corners.
    frameOf(tracker, 300, 200, {kBackdrop, kButton, {{0, 0, 10, 10}, 7}});
    frameOf(tracker, 300, 200, {kBackdrop, kButton, {{0, 0, 10, 10}, 7}, {{290, 190, 300, 200}, 8}});
    EXPECT_EQ(tracker.takeChanged(), (std::vector<PixelRect>{{0, 0, 32, 32}, {288, 160, 300, 200}}));
    frameOf(tracker, 300, 200, {kBackdrop, kButton, {{0, 0, 10, 10}, 7}, {{290, 190, 300, 200}, 8}});
    EXPECT_TRUE(tracker.takeChanged().empty());
}

TEST(DamageTracker, CoversEveryChangedTileOnceWithRectanglesCutToTheCanvas) {
    // An L, a ring and scattered tiles on a canvas whose last column and row of tiles are partial
    // (100 x 70: tiles of 32, 32, 32 and 4 columns, 32, 32 and 6 rows).
    DamageTracker tracker;
    const std::initializer_list<Step> before{{{0, 0, 100, 70}, 1}};
    frameOf(tracker, 100, 70, before);
    struct Case {
        const char* what;
        std::vector<PixelRect> changed;
    };
    const Case cases[] = {
        {"an L", {{1, 1, 2, 60}, {1, 65, 99, 66}}},
        {"a ring", {{0, 0, 100, 1}, {0, 69, 100, 70}, {0, 0, 1, 70}, {99, 0, 100, 70}}},
        {"scattered tiles", {{33, 1, 34, 2}, {99, 33, 100, 34}, {1, 69, 2, 70}}},
        {"reaching one pixel into the next tile each way", {{20, 20, 33, 33}, {63, 63, 65, 65}}},
    };
    for (const Case& c : cases) {
        tracker.begin(100, 70);
        tracker.add({0, 0, 100, 70}, 1);
        std::uint64_t fingerprint = 100;
        for (const PixelRect& rect : c.changed) {
            tracker.add(rect, fingerprint++);
        }
        const std::vector<PixelRect> drawn = tracker.finish();
        // Back at rest for the next case (those tiles change again, the others do not).
        frameOf(tracker, 100, 70, before);
        const std::vector<int> covered = coverage(drawn, 100, 70);
        const std::vector<int> wanted = coverage(c.changed, 100, 70);
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 100; ++x) {
                const int at = y * 100 + x;
                ASSERT_LE(covered[static_cast<std::size_t>(at)], 1) << c.what << ": " << x << ", " << y;
                if (wanted[static_cast<std::size_t>(at)] > 0) {
                    ASSERT_EQ(covered[static_cast<std::size_t>(at)], 1) << c.what << ": " << x << ", " << y;
                }
            }
        }
        for (const PixelRect& rect : drawn) {
            EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= 100 && rect.bottom <= 70) << c.what;
        }
    }
}

TEST(DamageTracker, JoinsTheTilesOfABlockIntoOneRectangle) {
    DamageTracker tracker;
    frameOf(tracker, 320, 320, {{{0, 0, 320, 320}, 1}});
    EXPECT_EQ(frameOf(tracker, 320, 320, {{{0, 0, 320, 320}, 1}, {{40, 40, 150, 150}, 2}}),
              (std::vector<PixelRect>{{32, 32, 160, 160}}));
    // A T: its bar one rectangle, its stem another below it.
    EXPECT_EQ(
        frameOf(tracker, 320, 320, {{{0, 0, 320, 320}, 1}, {{0, 0, 128, 10}, 3}, {{40, 10, 60, 100}, 3}}),
        (std::vector<PixelRect>{{0, 0, 128, 32}, {32, 32, 160, 160}}));
}

} // namespace
