// Touching the makeup screen: telling a tap from a drag, putting a variant on, choosing a category
// by its button on the page in view, and paging the buttons with the arrows.

#include "MakeupTestSupport.hpp"

#include <cmath>
#include <vector>

namespace {

using engine::Vec2;
using makeuptest::MakeupTest;

constexpr char kSparkle[] = "particle_sparkle.mp3";

// `moved` is how far to the right the finger lifts from where it went down, and `applies` whether
// the variant should then be worn.
struct TapCase {
    float moved;
    bool applies;
};

// A finger that lifts across the list (which scrolls only up and down) ends on the same picture,
// so only the distance decides.
TEST_F(MakeupTest, ATouchAppliesOnlyWhenItEndsStrictlyLessThanTenUnitsFromItsStart) {
    // 9.9 and 10.0 stand on either side of the limit: a move of exactly ten units must already
    // count as a drag.
    const std::vector<TapCase> cases = {
        {0.0f, true}, {4.0f, true}, {9.9f, true}, {10.0f, false}, {14.0f, false}};
    for (const TapCase& tc : cases) {
        SCOPED_TRACE(tc.moved);
        // An applied case leaves Hair_Count at 9 while a refused one expects 1, so no case may
        // start from what the one before it left.
        restart();
        buildAndSettle();
        const engine::Rect picture = item(0, 8)->getWorldBoundingBox();
        const Vec2 from{700.0f, picture.getMidY()};
        ASSERT_TRUE(picture.containsPoint(from));
        // Even the longest move, from x 700 to 714, has to end on the same picture. Otherwise a
        // refusal could come from missing the picture and would prove nothing about the distance.
        ASSERT_TRUE(picture.containsPoint({from.x + tc.moved, from.y}));
        const std::size_t mark = effectMark();
        touch(from, {from.x + tc.moved, from.y});
        // Variants are indexed from 0 but stored from 1: picture 8 logs "Touch=8", sets the
        // counter to 9 and shows the file ending in _9.
        EXPECT_EQ(Hair_Count, tc.applies ? 9 : 1);
        EXPECT_EQ(played(kSparkle, mark), tc.applies ? 1 : 0);
        EXPECT_EQ(logged("Touch=8"), tc.applies ? 1 : 0);
        EXPECT_EQ(worn(1)->getFileName(), tc.applies ? "makeup_use_item_1_9.png" : "makeup_use_item_1_1.png");
        EXPECT_EQ(screen().selectedScroll, 0) << "a drag inside the list chooses no category";
    }
}

TEST_F(MakeupTest, ApplyingAVariantStoresItPlaysTheSparkleBurstsOverTheLayerAndSwapsItsPicture) {
    buildAndSettle();
    choose(5); // lips
    // Layers are numbered one above their category, so category 5 is worn on layer 6. Place and
    // scale are read before the tap because the swap of the picture must leave both alone.
    const Vec2 layerPoint = worn(6)->getPosition();
    const float layerScale = worn(6)->getScaleX();
    // The mark is taken after the category was chosen, so only sounds started by the variant tap
    // are counted.
    const std::size_t mark = effectMark();
    tapVariant(6);
    EXPECT_EQ(Lip_Count, 7);
    EXPECT_EQ(played(kSparkle, mark), 1);
    // With the check above, this shows that the sparkle is the only effect the tap plays.
    EXPECT_EQ(rig_->effectsSince(mark).size(), 1u);
    EXPECT_EQ(logged("Touch=6"), 1);
    EXPECT_EQ(worn(6)->getFileName(), "makeup_use_item_6_7.png");
    EXPECT_EQ(worn(6)->getPosition(), layerPoint);
    EXPECT_FLOAT_EQ(worn(6)->getScaleX(), layerScale);
    EXPECT_TRUE(screen().eventParticle->isActive());
    EXPECT_EQ(screen().eventParticle->getPosition(), layerPoint);
    // The picture tapped bounces: down to 0.9 in 0.2 s and back in 0.2 s.
    EXPECT_EQ(item(5, 6)->getNumberOfRunningActions(), 1u);
    // 0.18 s falls just before the lowest point at 0.2 s, where the scale is close to 0.9. The
    // further 0.3 s brings the time to 0.48 s, past the end of the bounce at 0.4 s.
    driver().advance(0.18);
    EXPECT_LT(item(5, 6)->getScaleX(), 0.95f);
    EXPECT_LT(item(5, 6)->getScaleY(), 0.95f);
    driver().advance(0.3);
    EXPECT_FLOAT_EQ(item(5, 6)->getScaleX(), 1.0f);
    EXPECT_EQ(item(5, 6)->getNumberOfRunningActions(), 0u);
    // Every other counter stays.
    for (int c = 0; c < Makup_up::kCategories; ++c) {
        if (c != 5) {
            EXPECT_EQ(Makup_up::counterOf(c), 1) << c;
        }
    }
}

// One variant in every category: each goes to its own layer and its own counter.
TEST_F(MakeupTest, EachCategoryPutsItsVariantOnItsOwnLayerAndCounter) {
    buildAndSettle();
    for (int c = 0; c < Makup_up::kCategories; ++c) {
        SCOPED_TRACE(c);
        // Category 0 is already selected on a fresh screen, so it needs no choosing.
        if (c != 0) {
            choose(c);
        }
        // Neighbouring categories get different variants, so a value stored in a neighbour's
        // counter would show. Category 3 gets index 9 and stores 10, category 4 starts over with
        // index 6 and stores 7, and category 10 gets index 8 and stores 9.
        const int v = 6 + c % 4; // variants 7 to 10 show at the top of a fresh list
        tapVariant(v);
        EXPECT_EQ(Makup_up::counterOf(c), v + 1);
        EXPECT_EQ(worn(c + 1)->getFileName(), Makup_up::wornPicture(c + 1, v + 1));
        driver().advance(0.5);
    }
    // The loop read the counters through counterOf. Reading the globals by name also pins which
    // global belongs to which category, which a mix-up inside counterOf would otherwise hide.
    EXPECT_EQ(Hair_Count, 7);
    EXPECT_EQ(Blush_count, 8);
    EXPECT_EQ(Eyeball_count, 9);
    EXPECT_EQ(EyeLash_Count, 10);
    EXPECT_EQ(eye_line_Count, 7);
    EXPECT_EQ(Lip_Count, 8);
    EXPECT_EQ(eyebrow_Count, 9);
    EXPECT_EQ(Eyeshdow_count, 10);
    EXPECT_EQ(Earing_count, 7);
    EXPECT_EQ(Necklace_Count, 8);
    EXPECT_EQ(head_count, 9);
}

TEST_F(MakeupTest, ReapplyingTheWornVariantReplaysTheSoundTheBurstAndThePulse) {
    buildAndSettle();
    tapVariant(7);
    ASSERT_EQ(Hair_Count, 8);
    // One second lets the first bounce (0.4 s) finish and the burst grow old enough for a restart
    // to be told from a burst that merely goes on.
    driver().advance(1.0);
    const std::size_t mark = effectMark();
    const double burstAge = screen().eventParticle->getElapsed();
    ASSERT_GT(burstAge, 0.1);
    tapVariant(7);
    EXPECT_EQ(Hair_Count, 8);
    EXPECT_EQ(played(kSparkle, mark), 1);
    EXPECT_TRUE(screen().eventParticle->isActive());
    // An active burst alone could still be the first one; only an elapsed time that has dropped
    // shows a new start.
    EXPECT_LT(screen().eventParticle->getElapsed(), burstAge) << "the burst starts again";
    EXPECT_EQ(item(0, 7)->getNumberOfRunningActions(), 1u);
    // This count takes no mark, so it includes the first tap as well.
    EXPECT_EQ(logged("Touch=7"), 2);
    EXPECT_EQ(worn(1)->getFileName(), "makeup_use_item_1_8.png");
}

TEST_F(MakeupTest, ATapInTheGapBetweenTwoPicturesDoesNothing) {
    buildAndSettle();
    const engine::Rect lower = item(0, 7)->getWorldBoundingBox();
    const engine::Rect upper = item(0, 8)->getWorldBoundingBox();
    // The midpoint used below is then 25 units from either picture, well clear of both edges.
    ASSERT_NEAR(upper.getMinY() - lower.getMaxY(), 50.0f, 0.01f);
    const Vec2 gap{lower.getMidX(), (lower.getMaxY() + upper.getMinY()) / 2.0f};
    // The point must lie inside the list's visible area, so that the tap fails for want of a
    // picture and not because it missed the list.
    ASSERT_TRUE(list(0)->viewRectInWorld().containsPoint(gap));
    const std::size_t mark = effectMark();
    const double burstAge = screen().eventParticle->getElapsed();
    tap(gap);
    EXPECT_EQ(Hair_Count, 1);
    EXPECT_TRUE(rig_->effectsSince(mark).empty());
    EXPECT_FALSE(screen().eventParticle->isActive());
    // An unchanged elapsed time rules out a burst that started and stopped again within the tap.
    EXPECT_EQ(screen().eventParticle->getElapsed(), burstAge);
    EXPECT_EQ(worn(1)->getFileName(), "makeup_use_item_1_1.png");
    EXPECT_EQ(screen().selectedScroll, 0);
    for (int v = 0; v < 10; ++v) {
        EXPECT_EQ(item(0, v)->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(MakeupTest, ADragInTheListThatEndsOnAButtonOfThePageInViewChoosesThatCategory) {
    buildAndSettle();
    const Vec2 start = onScreen(item(0, 8));
    const Vec2 blush = onScreen(button(1));
    const std::size_t mark = effectMark();
    // The finger goes down on a hair picture and lifts on the blush button. The distance rules out
    // applying the variant, while the category is decided by where the finger lifts.
    driver().drag(start, blush, 0.5);
    EXPECT_EQ(screen().selectedScroll, 1);
    EXPECT_EQ(Hair_Count, 1);
    EXPECT_TRUE(rig_->effectsSince(mark).empty());
    // By 0.8 s the old list has shrunk away and the new one, which starts 0.2 s later, is fully
    // grown.
    driver().advance(0.8);
    EXPECT_FLOAT_EQ(list(1)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(list(0)->getScaleX(), 0.0f);
}

TEST_F(MakeupTest, ATapOnTheSelectedCategoryChangesNothingAndItsPulseGoesOn) {
    buildAndSettle();
    ASSERT_EQ(button(0)->getNumberOfRunningActions(), 1u);
    const float scaleBefore = button(0)->getScaleX();
    tapOn(button(0));
    EXPECT_EQ(screen().selectedScroll, 0);
    EXPECT_EQ(button(0)->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(list(0)->getNumberOfRunningActions(), 0u) << "the list is neither shrunk nor grown again";
    EXPECT_FLOAT_EQ(list(0)->getScaleX(), 1.0f);
    // A pulse that had been stopped, or restarted without running, would still show the scale read
    // before the tap.
    driver().step(3);
    EXPECT_NE(button(0)->getScaleX(), scaleBefore) << "the pulse still moves";
    for (int c = 1; c < Makup_up::kCategories; ++c) {
        EXPECT_EQ(button(c)->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(MakeupTest, ChoosingACategoryStopsTheOldPulseWhereItIsShrinksTheOldListAndGrowsTheNewOne) {
    buildAndSettle();
    driver().advance(0.15); // the hair button's pulse is under way, above 1
    tapOn(button(1));
    // Read after the tap, this is the scale at which the pulse was stopped; it is compared again
    // at the end to show that nothing resets it to 1.
    const float stoppedAt = button(0)->getScaleX();
    EXPECT_GT(stoppedAt, 1.0f);
    EXPECT_EQ(button(0)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(button(1)->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(screen().selectedScroll, 1);
    // The offset is negative at the top of a list and rises towards 0 at the bottom. Content 1500
    // high in a view 900 high, for example, has its top at -600.
    const float top = -(list(1)->getContentSize().height - list(1)->getViewSize().height);
    EXPECT_FLOAT_EQ(list(1)->getContentOffset().y, top);

    // The three looks fall 0.15, 0.45 and 0.75 s after the tap: before the new list starts to
    // grow, while it grows, and after both lists have finished.
    driver().advance(0.15);
    EXPECT_FLOAT_EQ(list(1)->getScaleX(), 0.0f) << "the new list waits 0.2 s";
    EXPECT_LT(list(0)->getScaleX(), 1.0f);
    EXPECT_GT(list(0)->getScaleX(), 0.0f);
    driver().advance(0.3);
    EXPECT_GT(list(1)->getScaleX(), 0.0f);
    EXPECT_LT(list(1)->getScaleX(), 1.0f);
    driver().advance(0.3);
    EXPECT_FLOAT_EQ(list(0)->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(list(1)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(button(0)->getScaleX(), stoppedAt) << "a stopped pulse keeps its scale";
}

TEST_F(MakeupTest, GoingBackToACategoryShowsTheTopOfItsListAgainAndTheOtherButtonKeepsItsScale) {
    buildAndSettle();
    // Push the hair list up towards the bottom of its stack.
    const Vec2 low = onScreen(item(0, 6));
    // Dragging upwards raises the offset from its negative top value towards 0.
    driver().drag(low, {low.x, low.y + 600.0f}, 0.5);
    driver().advance(2.0);
    const float top = -(list(0)->getContentSize().height - list(0)->getViewSize().height);
    // The list must really have left its top, or finding it there after the return would prove
    // nothing.
    ASSERT_GT(list(0)->getContentOffset().y, top + 100.0f);

    tapOn(button(1));
    driver().advance(0.9);
    ASSERT_EQ(button(1)->getNumberOfRunningActions(), 1u);
    tapOn(button(0));
    // Read after the tap on the hair button, which has stopped the blush pulse by then, so the
    // value can be compared again 0.8 s later.
    const float blushScale = button(1)->getScaleX();
    EXPECT_NE(blushScale, 1.0f) << "the pulse was stopped on its way";
    EXPECT_EQ(button(1)->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(list(0)->getContentOffset().y, top);
    driver().advance(0.8);
    EXPECT_FLOAT_EQ(button(1)->getScaleX(), blushScale);
    EXPECT_FLOAT_EQ(list(0)->getScaleX(), 1.0f);
}

TEST_F(MakeupTest, AButtonOfAPageNotInViewIgnoresTaps) {
    buildAndSettle();
    // The head accessory's button stands alone on page 6, where nothing of page 1 lies.
    const Vec2 headSpot = button(10)->getPosition();
    // The same point is tapped before and after paging, so the page in view is the only thing that
    // can make the difference. Button 10 is on page index 10 / 2 = 5.
    tap(headSpot);
    EXPECT_EQ(screen().selectedScroll, 0);
    goToPage(5);
    tap(headSpot);
    EXPECT_EQ(screen().selectedScroll, 10);
    // Page 6's button and page 1's blush button are tested in their pages' own space: back on
    // page 1 the head accessory's spot is empty again.
    goToPage(0);
    tapOn(button(1));
    EXPECT_EQ(screen().selectedScroll, 1);
    tap(headSpot);
    EXPECT_EQ(screen().selectedScroll, 1);
}

// Gathers the opacities in category order, so that a whole state of the flags can be compared with
// pageFlags at once.
std::vector<int> opacities(Makup_up& screen) {
    std::vector<int> out;
    for (int c = 0; c < Makup_up::kCategories; ++c) {
        out.push_back(screen.categoryButton[c]->getOpacity());
    }
    return out;
}

// Expected flags for a page: 255 for its two buttons and 254 for the others. Index 1 flags buttons
// 2 and 3; index 5 flags only button 10, because 11 is past the last category. The index must not
// be negative, since it is turned into a position in the vector.
std::vector<int> pageFlags(int pageIndex) {
    std::vector<int> out(Makup_up::kCategories, 254);
    for (int c = 2 * pageIndex; c <= 2 * pageIndex + 1 && c < Makup_up::kCategories; ++c) {
        out[static_cast<std::size_t>(c)] = 255;
    }
    return out;
}

TEST_F(MakeupTest, TheArrowsStepThroughSixPagesAndTheFlagsChangeAsASlideStarts) {
    buildAndSettle();
    const std::size_t mark = effectMark();
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE(page);
        // Each slide is measured from where the container stood before the tap. One page is 768
        // units, so after five turns it stands at -3840.
        const float from = screen().pageContainer->getPositionX();
        tapOn(screen().nextArrow);
        EXPECT_EQ(screen().pageIndex, page);
        // No time has passed since the tap, so the flags must change with pageIndex and not when
        // the slide ends.
        EXPECT_EQ(opacities(screen()), pageFlags(page)) << "the page sliding in is flagged at once";
        EXPECT_EQ(screen().prevArrow->getOpacity(), 255);
        EXPECT_EQ(screen().nextArrow->getOpacity(), page == 5 ? 150 : 255);
        EXPECT_EQ(screen().pageContainer->getNumberOfRunningActions(), 1u);
        // A second tap while the pages slide is refused.
        tapOn(screen().nextArrow);
        EXPECT_EQ(screen().pageIndex, page);
        driver().advance(0.5);
        EXPECT_FLOAT_EQ(screen().pageContainer->getPositionX(), from - 768.0f);
        EXPECT_FLOAT_EQ(screen().pageContainer->getPositionY(), 0.0f);
    }
    // Five turns have moved pageIndex alone: selectedScroll is still 0, as paging chooses no
    // category.
    const std::vector<std::pair<std::string, int>> fields = screen().dumpFields();
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, int>>{
                          {"selectedScroll", 0}, {"pageIndex", 5}, {"variantCount", 10}}));
    // Dimmed on page 6: the right arrow ignores taps.
    tapOn(screen().nextArrow);
    EXPECT_EQ(screen().pageIndex, 5);
    EXPECT_EQ(screen().pageContainer->getNumberOfRunningActions(), 0u);
    for (int page = 4; page >= 0; --page) {
        tapOn(screen().prevArrow);
        EXPECT_EQ(screen().pageIndex, page);
        EXPECT_EQ(opacities(screen()), pageFlags(page));
        EXPECT_EQ(screen().nextArrow->getOpacity(), 255);
        driver().advance(0.6);
    }
    EXPECT_EQ(screen().prevArrow->getOpacity(), 150);
    tapOn(screen().prevArrow);
    EXPECT_EQ(screen().pageIndex, 0);
    EXPECT_FLOAT_EQ(screen().pageContainer->getPositionX(), 0.0f);
    // The mark dates from before the first turn, so this covers both directions as well as the
    // refused taps.
    EXPECT_TRUE(rig_->effectsSince(mark).empty()) << "the arrows make no sound";
}

TEST_F(MakeupTest, TheArrowBouncesWhenItTurnsAPage) {
    buildAndSettle();
    tapOn(screen().nextArrow);
    driver().advance(0.15);
    EXPECT_LT(screen().nextArrow->getScaleX(), 0.95f);
    driver().advance(0.3);
    EXPECT_FLOAT_EQ(screen().nextArrow->getScaleX(), 1.0f);
}

TEST_F(MakeupTest, AButtonOnThePageSlidingInCanBeChosenAsSoonAsTheArrowWasTapped) {
    buildAndSettle();
    tapOn(screen().nextArrow);
    ASSERT_EQ(screen().pageContainer->getNumberOfRunningActions(), 1u);
    // Its box is taken in its page, where it rests whichever page shows.
    tap(button(3)->getPosition());
    EXPECT_EQ(screen().selectedScroll, 3);
}

TEST_F(MakeupTest, LayerOpacityFlagsThePageInViewAndLeavesAllOffForAnyOtherIndex) {
    buildAndSettle();
    for (int index : {0, 1, 2, 3, 4, 5}) {
        // The index is set directly because the arrows stop at 0 and 5 and could not produce the
        // values tried in the second loop.
        screen().pageIndex = index;
        screen().layer_opacity();
        EXPECT_EQ(opacities(screen()), pageFlags(index)) << index;
    }
    // Index 6 would begin at button 12, beyond the last one, so no button may be flagged.
    for (int index : {-1, 6, 40}) {
        screen().pageIndex = index;
        screen().layer_opacity();
        EXPECT_EQ(opacities(screen()), std::vector<int>(Makup_up::kCategories, 254)) << index;
    }
}

// Until the tray has slid in (2.6 s) the list's rectangle is where the tray is, far right of the
// screen: a tap where the list will rest applies nothing, one on the list where it is does.
TEST_F(MakeupTest, TheListRectangleMovesWithTheTrayBeforeItHasArrived) {
    build();
    driver().advance(1.0);
    const float trayNow = screen().sidePanel->getPositionX();
    ASSERT_FLOAT_EQ(trayNow, 1670.0f);
    const Vec2 nowAt = onScreen(item(0, 8));
    // The tray still has 1670 - 700 = 970 units to travel, so the picture will come to rest that
    // far to the left of where it is now.
    const Vec2 restAt{nowAt.x - (trayNow - 700.0f), nowAt.y};
    tap(restAt);
    EXPECT_EQ(Hair_Count, 1);
    EXPECT_EQ(logged("Touch=8"), 0);

    driver().advance(1.3); // 2.3 s: on its way, not there yet
    ASSERT_GT(screen().sidePanel->getPositionX(), 700.0f);
    tap(restAt);
    EXPECT_EQ(Hair_Count, 1);
    tap(onScreen(item(0, 8)));
    EXPECT_EQ(Hair_Count, 9) << "the list answers where the tray stands now";

    driver().advance(0.5);
    ASSERT_FLOAT_EQ(screen().sidePanel->getPositionX(), 700.0f);
    // Variant 7 is tapped because 8 is already worn: the counter has to change from 9 to 8, which
    // shows that this tap was the one applied.
    tap(onScreen(item(0, 7)));
    EXPECT_EQ(Hair_Count, 8);
    // Confirms the resting place worked out earlier, on which the two refused taps depend.
    EXPECT_NEAR(onScreen(item(0, 8)).x, restAt.x, 0.01f);
}

TEST_F(MakeupTest, AListStillShrunkToNothingTakesNoTap) {
    buildAndSettle();
    tapOn(button(1));
    // For 0.2 s the blush list is at scale 0 where it stands: its pictures do not show.
    tap(onScreen(item(0, 8)));
    EXPECT_EQ(Blush_count, 1);
    EXPECT_EQ(Hair_Count, 1);
    driver().advance(0.8);
    // The same variant works once the list has grown, so the refusal above was due to its scale.
    tapVariant(8);
    EXPECT_EQ(Blush_count, 9);
}

TEST_F(MakeupTest, TwoFingersCountAsTheLastOne) {
    buildAndSettle();
    const Vec2 variant = onScreen(item(0, 9));
    // The first finger is away from the list and only the second is on a picture, so following the
    // first would leave Hair_Count at 1.
    driver().touches(engine::TouchPhase::Began, {{1, {100.0f, 500.0f}}, {2, variant}});
    driver().touches(engine::TouchPhase::Ended, {{1, {100.0f, 500.0f}}, {2, variant}});
    EXPECT_EQ(Hair_Count, 10);
}

} // namespace
