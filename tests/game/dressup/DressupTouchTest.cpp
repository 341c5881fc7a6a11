// Touching the dress-up screen: telling a tap from a drag, trying a variant on, the four shared
// counters, and choosing a category by its button wherever the button stands.

#include "DressupTestSupport.hpp"

#include <vector>

namespace {

using dressuptest::DressupTest;
using engine::Vec2;

// Played once when a variant is put on, so its absence shows that a touch was not taken.
constexpr char kSparkle[] = "particle_sparkle.mp3";

// moved is the horizontal distance between touching down and lifting.
struct TapCase {
    float moved;
    bool applies;
};

TEST_F(DressupTest, ATouchAppliesOnlyWhenItEndsStrictlyLessThanTenUnitsFromItsStart) {
    // 10.0 itself already counts as a drag; 9.9 is still a tap.
    const std::vector<TapCase> cases = {{0.0f, true}, {9.9f, true}, {10.0f, false}, {25.0f, false}};
    for (const TapCase& tc : cases) {
        SCOPED_TRACE(tc.moved);
        // A fresh game for each case, so the counter is back at 1 and an earlier success cannot
        // pass for this one.
        restart();
        buildAndSettle();
        choose(1); // hair
        const engine::Rect picture = item(1, 8)->getWorldBoundingBox();
        const Vec2 from{680.0f, picture.getMidY()};
        // Both ends lie on the same picture, even for the longest move from x = 680 to 705, so the
        // distance alone decides the outcome.
        ASSERT_TRUE(picture.containsPoint(from));
        ASSERT_TRUE(picture.containsPoint({from.x + tc.moved, from.y}));
        const std::size_t mark = effectMark();
        touch(from, {from.x + tc.moved, from.y});
        // Variant index 8 is stored as 9, because counters and picture numbers start at 1.
        EXPECT_EQ(Hair_Count, tc.applies ? 9 : 1);
        EXPECT_EQ(played(kSparkle, mark), tc.applies ? 1 : 0);
        EXPECT_EQ(worn(2)->getFileName(), tc.applies ? "P3_char_item_2_9.png" : "P3_char_item_2_1.png");
        EXPECT_EQ(screen().selectedScroll, 1);
    }
}

struct CategoryCase {
    int category;
    int* counter; // nullptr: the category keeps none
};

// One variant in every category: each goes to its own layer; only the four shared ones store it.
TEST_F(DressupTest, EachCategoryPutsItsVariantOnItsOwnLayerAndOnlyTheSharedOnesStoreIt) {
    const std::vector<CategoryCase> cases = {{0, nullptr},       {1, &Hair_Count},     {2, &head_count},
                                             {3, &Earing_count}, {4, &Necklace_Count}, {5, nullptr},
                                             {6, nullptr}};
    buildAndSettle();
    for (const CategoryCase& cc : cases) {
        const int c = cc.category;
        const int n = c + 1;
        SCOPED_TRACE(n);
        // Category 0 is already selected after building.
        if (c != 0) {
            choose(c);
        }
        // Gives 6, 7, 8, 9, 6, 7, 8 for the seven categories: indexes near the top of the stack,
        // the end a list shows first.
        const int v = 6 + c % 4;
        // Taken before the tap, to show that a new variant leaves the layer where it is and that
        // the burst goes to that point.
        const Vec2 layerPoint = worn(n)->getPosition();
        const std::size_t mark = effectMark();
        tapVariant(v);
        EXPECT_EQ(worn(n)->getFileName(), Dress_up::wornPicture(n, v + 1));
        EXPECT_TRUE(worn(n)->isVisible());
        EXPECT_EQ(worn(n)->getPosition(), layerPoint);
        EXPECT_FLOAT_EQ(worn(n)->getScaleX(), 1.0f);
        EXPECT_EQ(played(kSparkle, mark), 1);
        EXPECT_TRUE(screen().eventParticle->isActive());
        EXPECT_EQ(screen().eventParticle->getPosition(), layerPoint);
        // Log lines add up over the whole test. Indexes 6, 7 and 8 come round again for categories
        // 4 to 6, so their line is there twice by then.
        EXPECT_EQ(logged("Touch=" + std::to_string(v)), 1 + c / 4);
        EXPECT_GE(logged("selectedScroll : " + std::to_string(n)), 1);
        EXPECT_EQ(logged(Dress_up::wornPicture(n, v + 1)), 1);
        if (cc.counter != nullptr) {
            EXPECT_EQ(*cc.counter, v + 1);
        }
        driver().advance(0.5);
    }
    // Nothing else was written.
    for (int* other : {&Blush_count, &Eyeball_count, &EyeLash_Count, &eye_line_Count, &Lip_Count,
                       &eyebrow_Count, &Eyeshdow_count}) {
        // 1 is the value these counters start with.
        EXPECT_EQ(*other, 1);
    }
}

TEST_F(DressupTest, TheDebugLinesOfATapComeInTheirOrder) {
    buildAndSettle();
    choose(4);
    // Taken after choose(), so lines logged while choosing are cut off below.
    const std::size_t before = driver().log().size();
    tapVariant(7);
    std::vector<std::string> lines = driver().log();
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
    std::vector<std::string> ours;
    for (const std::string& line : lines) {
        // rfind from position 0 is a starts-with test. It drops unrelated log lines and keeps
        // these three kinds in the order they came.
        if (line.rfind("Touch=", 0) == 0 || line.rfind("selectedScroll", 0) == 0 ||
            line.rfind("P3_", 0) == 0) {
            ours.push_back(line);
        }
    }
    // The same tap counted in two ways: Touch gives the 0-based index 7, while selectedScroll and
    // the picture name count category and variant from 1, as 5 and 8.
    EXPECT_EQ(ours, (std::vector<std::string>{"Touch=7", "selectedScroll : 5", "P3_char_item_5_8.png"}));
}

TEST_F(DressupTest, ReapplyingTheWornVariantReplaysTheSoundTheBurstAndThePulse) {
    buildAndSettle();
    choose(3);
    tapVariant(8);
    ASSERT_EQ(Earing_count, 9);
    // Lets the first burst age, so that a restart shows as a smaller elapsed time further down.
    driver().advance(1.0);
    const double burstAge = screen().eventParticle->getElapsed();
    ASSERT_GT(burstAge, 0.1);
    const std::size_t mark = effectMark();
    tapVariant(8);
    // The counter reads 9 whether or not the second tap is taken, so the sound, the burst's age
    // and the pulse have to prove it.
    EXPECT_EQ(Earing_count, 9);
    EXPECT_EQ(played(kSparkle, mark), 1);
    EXPECT_TRUE(screen().eventParticle->isActive());
    EXPECT_LT(screen().eventParticle->getElapsed(), burstAge);
    EXPECT_EQ(item(3, 8)->getNumberOfRunningActions(), 1u);
    // Long enough for the pulse to shrink the picture below 0.95.
    driver().advance(0.18);
    EXPECT_LT(item(3, 8)->getScaleX(), 0.95f);
    EXPECT_EQ(logged("Touch=8"), 2);
}

TEST_F(DressupTest, ATapInTheGapBetweenTwoPicturesDoesNothing) {
    buildAndSettle();
    const engine::Rect lower = item(0, 7)->getWorldBoundingBox();
    const engine::Rect upper = item(0, 8)->getWorldBoundingBox();
    ASSERT_NEAR(upper.getMinY() - lower.getMaxY(), 50.0f, 0.01f);
    // Midway between the two, about 25 from either picture.
    const Vec2 gap{lower.getMidX(), (lower.getMaxY() + upper.getMinY()) / 2.0f};
    const std::string before = worn(1)->getFileName();
    const std::size_t mark = effectMark();
    tap(gap);
    EXPECT_EQ(worn(1)->getFileName(), before);
    EXPECT_TRUE(rig_->effectsSince(mark).empty());
    EXPECT_FALSE(screen().eventParticle->isActive());
    // Category 0 logs itself as 1, so this line would show that a picture had been hit.
    EXPECT_EQ(logged("selectedScroll : 1"), 0);
}

TEST_F(DressupTest, ADragInTheListThatEndsOnAButtonChoosesThatCategory) {
    buildAndSettle();
    const std::size_t mark = effectMark();
    // The finger starts on a picture but lifts far more than ten units away, so no variant is
    // applied; the point where it lifts picks the category.
    driver().drag(onScreen(item(0, 8)), onScreen(button(4)), 0.6);
    EXPECT_EQ(screen().selectedScroll, 4);
    EXPECT_TRUE(rig_->effectsSince(mark).empty());
    EXPECT_EQ(worn(1)->getFileName(), "P3_char_item_1_10.png");
    EXPECT_EQ(button(4)->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(button(0)->getNumberOfRunningActions(), 0u);
}

TEST_F(DressupTest, ATapOnTheSelectedCategoryChangesNothingAndItsPulseGoesOn) {
    buildAndSettle();
    choose(2);
    tapOn(button(2));
    EXPECT_EQ(screen().selectedScroll, 2);
    // One action means the pulse was not doubled, and the idle list on the next line means it did
    // not grow a second time.
    EXPECT_EQ(button(2)->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(list(2)->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(list(2)->getScaleX(), 1.0f);
    const float scale = button(2)->getScaleX();
    driver().step(3);
    EXPECT_NE(button(2)->getScaleX(), scale) << "the pulse still moves";
}

TEST_F(DressupTest, ChoosingACategoryStopsTheOldPulseShrinksTheOldListAndShowsTheTopOfTheNewOne) {
    buildAndSettle();
    // Scroll category 6's list away from its top, then come back to it later.
    choose(5);
    const Vec2 low = onScreen(item(5, 6));
    // Dragging up by 500 carries the content up, away from the offset that shows the top; the 2 s
    // afterwards let the list come to rest.
    driver().drag(low, {low.x, low.y + 500.0f}, 0.5);
    driver().advance(2.0);
    // The offset at which the top shows: a content height of 2000 in a view of 630 would give
    // -1370.
    const float top = -(list(5)->getContentSize().height - list(5)->getViewSize().height);
    ASSERT_GT(list(5)->getContentOffset().y, top + 100.0f);

    driver().advance(0.1);
    tapOn(button(6));
    // Read right after the tap. The pulse stops wherever it was and the button keeps that scale,
    // which the later check against stoppedAt confirms.
    const float stoppedAt = button(5)->getScaleX();
    EXPECT_EQ(button(5)->getNumberOfRunningActions(), 0u);
    // The lists take turns: at this point the old one is shrinking and the new one has not begun
    // to grow.
    driver().advance(0.15);
    EXPECT_FLOAT_EQ(list(6)->getScaleX(), 0.0f);
    EXPECT_LT(list(5)->getScaleX(), 1.0f);
    driver().advance(0.7);
    EXPECT_FLOAT_EQ(list(5)->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(list(6)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(button(5)->getScaleX(), stoppedAt);

    tapOn(button(5));
    // The offset is already back at the top when the tap ends, without waiting for the list to
    // grow.
    EXPECT_FLOAT_EQ(list(5)->getContentOffset().y, top);
    EXPECT_EQ(screen().selectedScroll, 5);
}

// A button can be chosen while it still slides in, where it stands at that moment; its resting
// point is empty then.
TEST_F(DressupTest, AButtonIsChosenWhereItStandsWhileItSlidesIn) {
    build();
    driver().advance(1.58); // the hair button left at 1.2 s and is on its way
    const engine::Rect box = button(1)->getBoundingBox();
    // The right edge must be on the screen yet short of the resting centre at 65; otherwise the
    // two taps below could not tell the two places apart.
    ASSERT_GT(box.getMaxX(), 5.0f);
    ASSERT_LT(box.getMaxX(), 65.0f);
    tap({65.0f + 30.0f, 735.0f}); // inside where it will rest, outside where it is
    EXPECT_EQ(screen().selectedScroll, 0);
    tap({box.getMaxX() - 3.0f, 735.0f});
    EXPECT_EQ(screen().selectedScroll, 1);
    EXPECT_EQ(button(1)->getNumberOfRunningActions(), 2u) << "it pulses and goes on sliding in";
    driver().advance(1.0);
    EXPECT_FLOAT_EQ(button(1)->getPositionX(), 65.0f);
}

TEST_F(DressupTest, TheListRectangleMovesWithTheTrayBeforeItHasArrived) {
    build();
    // The tray rests at 2.6 s, so at 2.2 s it is still to the right of 683.
    driver().advance(2.2);
    ASSERT_GT(screen().sidePanel->getPositionX(), 683.0f);
    const Vec2 nowAt = onScreen(item(0, 8));
    // Where the same picture will be once the tray has arrived: with the tray at x = 900 that is
    // 217 further left.
    const Vec2 restAt{nowAt.x - (screen().sidePanel->getPositionX() - 683.0f), nowAt.y};
    tap(restAt);
    EXPECT_EQ(worn(1)->getFileName(), "P3_char_item_1_10.png");
    // The point is worked out again, because the tray goes on moving during the first tap.
    tap(onScreen(item(0, 8)));
    EXPECT_EQ(worn(1)->getFileName(), "P3_char_item_1_9.png");
    driver().advance(0.6);
    tap(restAt);
    EXPECT_EQ(worn(1)->getFileName(), "P3_char_item_1_9.png") << "the same picture once the tray rests";
    // A different picture, so that the change can be seen: variant 9 was already worn.
    tap(onScreen(item(0, 6)));
    EXPECT_EQ(worn(1)->getFileName(), "P3_char_item_1_7.png");
}

} // namespace
