// The tray: turning its six pages with the arrows, the page flag on the icons, and what a page
// turn resets (the mask, the pads) and what it keeps (everything else).
#include "SpaTestSupport.hpp"

#include <ostream>
#include <string>

namespace {

using spatest::SpaTest;

TEST_F(SpaTest, ArrowsAreDimmedAtTheEndsAndIgnoredWhileThePagesSlide) {
    engine::Node* container = node("pageContainer");
    engine::Node* next = node("nextArrow");
    engine::Node* prev = node("prevArrow");

    // Page 1: the left arrow is dimmed and does nothing.
    driver().tap(onScreen(prev));
    EXPECT_EQ(spa().getPageIndex(), 0);
    EXPECT_EQ(container->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(prev->getNumberOfRunningActions(), 0u);

    driver().tap(onScreen(next));
    EXPECT_EQ(spa().getPageIndex(), 1);
    EXPECT_EQ(prev->getOpacity(), 255);
    EXPECT_EQ(next->getOpacity(), 255);
    // The arrow dips to 0.9 and comes back within 0.4 s.
    driver().advance(0.2);
    EXPECT_NEAR(next->getScaleX(), 0.9f, 0.02f);

    // Both arrows are ignored while the pages slide.
    driver().tap(onScreen(next));
    driver().tap(onScreen(prev));
    EXPECT_EQ(spa().getPageIndex(), 1);
    driver().advance(0.4);
    EXPECT_EQ(container->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(container->getPositionX(), -768.0f);
    EXPECT_FLOAT_EQ(container->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(next->getScaleX(), 1.0f);

    goToPage(5);
    EXPECT_EQ(next->getOpacity(), 150);
    EXPECT_FLOAT_EQ(container->getPositionX(), -5.0f * 768.0f);
    driver().tap(onScreen(next));
    driver().advance(0.6);
    EXPECT_EQ(spa().getPageIndex(), 5);
    EXPECT_FLOAT_EQ(container->getPositionX(), -5.0f * 768.0f);

    // Back to the first page: every turn moves the pages by exactly one screen width.
    for (int expected = 4; expected >= 0; --expected) {
        driver().tap(onScreen(prev));
        driver().advance(0.6);
        EXPECT_EQ(spa().getPageIndex(), expected);
        EXPECT_FLOAT_EQ(container->getPositionX(), -768.0f * static_cast<float>(expected));
    }
    EXPECT_EQ(prev->getOpacity(), 150);
    EXPECT_EQ(next->getOpacity(), 255);
}

TEST_F(SpaTest, OnlyTheIconsOfThePageInViewAreLit) {
    for (int pageIndex : {1, 2, 3, 4, 5, 4, 3, 2, 1, 0}) {
        goToPage(pageIndex);
        for (int n = 1; n <= 12; ++n) {
            EXPECT_EQ(icon(n)->getOpacity(), spatest::trayTool(n).page == pageIndex + 1 ? 255 : 254)
                << "icon " << n << " on page index " << pageIndex;
        }
    }
}

TEST_F(SpaTest, AnIconOfAnotherPageIsNotPickedWhereItsBoxOverlapsTheShownOne) {
    // Icon boxes are taken in their own page layers, so a point inside page 2's icon of tool 3 is
    // also inside page 1's box at the same spot; only the page flag decides.
    const engine::Rect box = icon(3)->getBoundingBox();
    const engine::Vec2 inside{box.getMidX(), box.getMidY() + 1.0f};
    ASSERT_FALSE(icon(1)->getBoundingBox().containsPoint(inside) ||
                 icon(2)->getBoundingBox().containsPoint(inside))
        << "the icons of tools 1 and 3 overlap in the art";
    driver().touchDown(inside);
    EXPECT_EQ(spa().getActiveTool(), 0);
    lift();
    goToPage(1);
    driver().touchDown(inside);
    EXPECT_EQ(spa().getActiveTool(), 3);
}

TEST_F(SpaTest, APageTurnTakesTheMaskOffAndReturnsThePadsButKeepsEverythingElse) {
    // Page 1: the mask fully on, then washed a little (dirt[1] goes down with it).
    rubMaskOn(1);
    pick(2);
    work(2, middle(sprite("faceMask")), 40);
    lift();
    EXPECT_EQ(sprite("faceMask")->getOpacity(), 215);
    EXPECT_EQ(dirt(1)->getOpacity(), 215);

    // Page 3: one pimple off.
    pick(6);
    EXPECT_EQ(sprite("faceMask")->getOpacity(), 0);
    EXPECT_EQ(sprite("faceMask")->getTag(), spatest::kTagOff);
    work(6, middle(pimple(1)));
    lift();
    ASSERT_EQ(spa().getPimplesRemoved(), 1);

    // Page 4: a pad on the left eye.
    goToPage(3);
    driver().touchDown(onScreen(sprite("secondPad")));
    ASSERT_EQ(spa().getActiveTool(), spatest::kSecondPad);
    work(8, spa().getEyeSlot(1) + engine::Vec2(5.0f, 5.0f));
    lift();
    ASSERT_EQ(spa().getPadsPlaced(), 1);
    ASSERT_EQ(sprite("secondPad")->getTag(), spatest::kTagFinished);

    // A second finger turns the page while the first holds the shadow remover: the hand keeps it.
    goToPage(4);
    driver().touchDown(onScreen(icon(11)), 0);
    ASSERT_EQ(spa().getActiveTool(), 11);
    driver().touchDown(onScreen(node("nextArrow")), 1);
    EXPECT_EQ(spa().getPageIndex(), 5);
    EXPECT_EQ(spa().getActiveTool(), 11);
    driver().touchUp(onScreen(node("nextArrow")), 1);
    driver().touchUp({700.0f, 900.0f}, 0);
    driver().advance(0.6);

    // Reset: both pads at their tray spots, full opacity, tag 100; both slots free; mask off.
    EXPECT_EQ(spa().getPadsPlaced(), 0);
    EXPECT_EQ(tool(8)->getPosition(), engine::Vec2(366.0f, 100.0f));
    EXPECT_EQ(sprite("secondPad")->getPosition(), engine::Vec2(430.0f, 100.0f));
    for (engine::Sprite* pad : {tool(8), sprite("secondPad")}) {
        EXPECT_EQ(pad->getOpacity(), 255);
        EXPECT_EQ(pad->getTag(), spatest::kTagOff);
    }
    EXPECT_EQ(spa().getEyeSlot(1), engine::Vec2(262.0f, 642.0f));
    EXPECT_EQ(spa().getEyeSlot(2), engine::Vec2(461.0f, 642.0f));
    EXPECT_EQ(sprite("faceMask")->getOpacity(), 0);
    EXPECT_EQ(sprite("faceMask")->getTag(), spatest::kTagOff);

    // Kept: the pimple, the part-washed dirt, every other blemish and the counters.
    EXPECT_EQ(spa().getPimplesRemoved(), 1);
    EXPECT_EQ(pimple(1)->getOpacity(), 0);
    EXPECT_EQ(pimple(1)->getTag(), spatest::kTagFinished);
    EXPECT_EQ(dirt(1)->getOpacity(), 215);
    EXPECT_EQ(dirt(2)->getOpacity(), 255);
    for (const char* name :
         {"browLeft", "browRight", "shadowLeft", "shadowRight", "waterDrops1", "waterDrops2"}) {
        EXPECT_EQ(sprite(name)->getOpacity(), 255) << name;
        EXPECT_EQ(sprite(name)->getTag(), engine::Node::kInvalidTag) << name;
    }
}

// Either arrow resets the face: page 2 is the one page with both a turn forward and a turn back.
struct Turn {
    const char* name;
    const char* arrow;
    int pageIndexAfter;
};

void PrintTo(const Turn& c, std::ostream* os) {
    *os << c.name;
}

class SpaPageTurn : public SpaTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(SpaPageTurn, TakesAMaskRubbedOnThisPageOffAndBringsBothPadsHome) {
    goToPage(1);
    rubMaskOn(3);
    engine::Sprite* mask = sprite("faceMask");
    ASSERT_EQ(mask->getOpacity(), 255);
    ASSERT_NO_FATAL_FAILURE(layPad(spatest::kSecondPad, 1));
    ASSERT_NO_FATAL_FAILURE(layPad(8, 2));
    ASSERT_EQ(spa().getPadsPlaced(), 2);

    driver().tap(onScreen(node(GetParam().arrow)));
    ASSERT_EQ(spa().getPageIndex(), GetParam().pageIndexAfter);

    // At the touch, not at the end of the slide.
    EXPECT_EQ(mask->getOpacity(), 0);
    EXPECT_EQ(mask->getTag(), spatest::kTagOff);
    EXPECT_EQ(spa().getPadsPlaced(), 0);
    EXPECT_EQ(tool(8)->getPosition(), engine::Vec2(366.0f, 100.0f));
    EXPECT_EQ(sprite("secondPad")->getPosition(), engine::Vec2(430.0f, 100.0f));
    for (engine::Sprite* piece : {tool(8), sprite("secondPad")}) {
        SCOPED_TRACE(piece->getName());
        EXPECT_EQ(piece->getOpacity(), 255);
        EXPECT_EQ(piece->getTag(), spatest::kTagOff);
        EXPECT_EQ(piece->getNumberOfRunningActions(), 0u) << "put back at once, not moved";
    }
    EXPECT_EQ(spa().getEyeSlot(1), engine::Vec2(262.0f, 642.0f));
    EXPECT_EQ(spa().getEyeSlot(2), engine::Vec2(461.0f, 642.0f));

    // The freed slot takes a pad again once the pages have come to rest.
    driver().advance(0.6);
    ASSERT_NO_FATAL_FAILURE(layPad(8, 1));
    EXPECT_EQ(tool(8)->getPosition(), engine::Vec2(262.0f, 642.0f));
}

INSTANTIATE_TEST_SUITE_P(BothArrows, SpaPageTurn,
                         ::testing::Values(Turn{"Forward", "nextArrow", 2}, Turn{"Back", "prevArrow", 0}),
                         [](const ::testing::TestParamInfo<Turn>& turn) {
                             return std::string(turn.param.name);
                         });

} // namespace
