// Scroll views: offset limits, following the finger, coasting, springing back, sharing touches
// with the scene and clipping what they show.

#include "engine/ui/ScrollView.hpp"

#include "engine/actions/ScaleTo.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Texture.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// Makes a sprite from pixels built in memory, so these tests need no asset files. Each call
// creates a texture of its own, which lets a test pick out one sprite's quads by comparing
// textures.
Sprite* spriteOfSize(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width * height * 4), 128);
    return Sprite::createWithTexture(Texture::createFromImage(std::move(image), "", false));
}

// Counts what a listener on the scene hears, to tell whether a touch got past the list or the
// menu. It adds up touches and not callbacks: one call that brings two touches counts 2.
struct SceneEar {
    int began = 0;
    int moved = 0;
    int ended = 0;
};

// An item list laid out the way the activities build theirs: five 200 x 150 pictures stacked
// bottom up with 50 between them (content 200 x 1000) in a 200 x 300 vertical view. The view
// stands at (100, 200) in a side panel that stands at (50, 60) on a full-screen host layer, so
// the view covers the screen rectangle (150, 260, 200, 300).
class ScrollViewTest : public ::testing::Test {
public:
    static constexpr Rect kViewOnScreen{150.0f, 260.0f, 200.0f, 300.0f};
    // 100 to the right of the view's left edge and 140 above its bottom edge. It leaves room
    // inside the view for the 100-unit upward drags below.
    static constexpr Vec2 kInside{250.0f, 400.0f};

    void SetUp() override {
        scene = Scene::create();
        host = Layer::create();
        scene->addChild(host);
        auto* listener = EventListenerTouchAllAtOnce::create();
        // The listener captures the fixture and writes to its `ear`, which gtest builds anew for
        // each test, so the counts start at 0.
        listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event*) {
            ear.began += int(t.size());
        };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event*) {
            ear.moved += int(t.size());
        };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event*) {
            ear.ended += int(t.size());
        };
        driver.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, host);

        sidePanel = Node::create();
        sidePanel->setPosition(50.0f, 60.0f);
        host->addChild(sidePanel);

        list = ScrollView::create({200.0f, 300.0f});
        float stack = 0.0f;
        for (int v = 0; v < 5; ++v) {
            Sprite* item = spriteOfSize(200, 150);
            // A sprite's position is its middle, hence the 75: the items cover 0 to 150, 200 to
            // 350 and so on up to 800 to 950.
            item->setPosition(100.0f, 75.0f + stack);
            list->addChild(item);
            items.push_back(item);
            stack += 150.0f + 50.0f;
        }
        // `stack` has grown to 1000 and includes the gap above the last item. The size has to be
        // set before the offset further down, because an offset is held to the limits that the
        // current content gives.
        list->setContentSize({200.0f, stack});
        list->setDirection(ScrollView::Direction::Vertical);
        list->setPosition(100.0f, 200.0f);
        sidePanel->addChild(list);
        // Show the top of the stack, as the activities do.
        list->setContentOffset({0.0f, -(list->getContentSize().height - list->getViewSize().height)});

        driver.runScene(scene);
        driver.step();
    }

    float offsetY() const { return list->getContentOffset().y; }

    /// Frames until the list rests (at most `limit`); -1 if it never does.
    int framesUntilRest(int limit = 600) {
        // Looks before it steps, so a list already at rest gives 0. The steps are real: when a
        // frame count comes back, the list stands where it settled and its offset can be checked.
        for (int frame = 0; frame < limit; ++frame) {
            if (!list->isMoving()) {
                return frame;
            }
            driver.step();
        }
        return -1;
    }

    // The first data member, so it is built before everything else here and destroyed after it;
    // SetUp creates its nodes with the driver already running.
    HeadlessDriver driver{HeadlessOptions::onSurface({768.0f, 1024.0f})};
    Scene* scene = nullptr;
    Layer* host = nullptr;
    Node* sidePanel = nullptr;
    ScrollView* list = nullptr;
    // Plain pointers, bottom item first, that do not keep the sprites alive: the container holds
    // them, and a sprite taken out of the list should not be used through this vector.
    std::vector<Sprite*> items;
    SceneEar ear;
};

TEST_F(ScrollViewTest, BuiltLikeAnItemList) {
    EXPECT_STREQ(list->typeName(), "scrollview");
    EXPECT_EQ(list->getViewSize(), Size(200.0f, 300.0f));
    // The list answers with the size of its content, not of its window; getViewSize gives the
    // window.
    EXPECT_EQ(list->getContentSize(), Size(200.0f, 1000.0f));
    EXPECT_EQ(list->getContainer()->getContentSize(), Size(200.0f, 1000.0f));
    // Children went into the container; the container is the view's only child.
    ASSERT_EQ(list->getChildren().size(), 1u);
    EXPECT_EQ(list->getChildren()[0].get(), list->getContainer());
    EXPECT_EQ(items[0]->getParent(), list->getContainer());
    // The view's height less the content's, 300 - 1000: the lowest offset allowed, at which the
    // top of the stack is in view.
    EXPECT_EQ(list->getContentOffset(), Vec2(0.0f, -700.0f));
    EXPECT_EQ(list->getContainer()->getPosition(), list->getContentOffset());
    EXPECT_EQ(list->viewRectInWorld(), kViewOnScreen);
    // The position is the view's bottom-left corner: the box the screens test taps against.
    EXPECT_EQ(list->getBoundingBox(), Rect(100.0f, 200.0f, 200.0f, 300.0f));
}

struct LimitCase {
    const char* name;
    Size view;
    Size content;
    float containerScale;
    Vec2 expectedMin;
};

class ScrollViewLimits : public ScrollViewTest, public ::testing::WithParamInterface<LimitCase> {};

// On each axis the lowest offset is the view's size less the content's size times the container's
// scale, but never above 0. At scale 2 that is 200 - 400 = -200 and 300 - 2000 = -1700; content
// only 120 high would give 180 and is held to 0, so it cannot be scrolled. The highest offset is 0
// in every case.
TEST_P(ScrollViewLimits, MinAndMaxOffsets) {
    const LimitCase& c = GetParam();
    list->setViewSize(c.view);
    list->setContentSize(c.content);
    list->getContainer()->setScale(c.containerScale);
    EXPECT_EQ(list->minContainerOffset(), c.expectedMin);
    EXPECT_EQ(list->maxContainerOffset(), Vec2(0.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    ScrollViews, ScrollViewLimits,
    ::testing::Values(LimitCase{"TallContent", {200, 300}, {200, 1000}, 1.0f, {0.0f, -700.0f}},
                      LimitCase{"ShortContent", {200, 300}, {200, 120}, 1.0f, {0.0f, 0.0f}},
                      LimitCase{"ExactFit", {200, 300}, {200, 300}, 1.0f, {0.0f, 0.0f}},
                      LimitCase{"WideContent", {200, 300}, {800, 100}, 1.0f, {-600.0f, 0.0f}},
                      LimitCase{"BothLarger", {200, 300}, {500, 700}, 1.0f, {-300.0f, -400.0f}},
                      LimitCase{"ScaledContainer", {200, 300}, {200, 1000}, 2.0f, {-200.0f, -1700.0f}}),
    [](const ::testing::TestParamInfo<LimitCase>& caseInfo) { return std::string(caseInfo.param.name); });

struct OffsetCase {
    const char* name;
    Vec2 requested;
    Vec2 expected;
};

class ScrollViewSetOffset : public ScrollViewTest, public ::testing::WithParamInterface<OffsetCase> {};

// The fixture's list is vertical, yet x is set and limited like y: the direction governs what a
// finger can do, not what setContentOffset accepts. Each axis is held on its own, so in "Mixed" x
// keeps its -10 while y drops from 400 to 0.
TEST_P(ScrollViewSetOffset, KeptInsideTheLimits) {
    list->setContentSize({400.0f, 1000.0f}); // x from -200 to 0, y from -700 to 0
    list->setContentOffset(GetParam().requested);
    EXPECT_EQ(list->getContentOffset(), GetParam().expected);
    EXPECT_FALSE(list->isMoving());
    // Half a second of frames, in which an offset on or inside the limits must set off no spring
    // and no drift.
    driver.step(30);
    EXPECT_EQ(list->getContentOffset(), GetParam().expected) << "a resting list stays put";
}

INSTANTIATE_TEST_SUITE_P(ScrollViews, ScrollViewSetOffset,
                         ::testing::Values(OffsetCase{"Inside", {-50.0f, -100.0f}, {-50.0f, -100.0f}},
                                           OffsetCase{"Min", {-200.0f, -700.0f}, {-200.0f, -700.0f}},
                                           OffsetCase{"Max", {0.0f, 0.0f}, {0.0f, 0.0f}},
                                           OffsetCase{"BelowMin", {-500.0f, -900.0f}, {-200.0f, -700.0f}},
                                           OffsetCase{"AboveMax", {30.0f, 50.0f}, {0.0f, 0.0f}},
                                           OffsetCase{"Mixed", {-10.0f, 400.0f}, {-10.0f, 0.0f}}),
                         [](const ::testing::TestParamInfo<OffsetCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST_F(ScrollViewTest, AnimatedOffsetEasesThere) {
    list->setContentOffset({0.0f, -300.0f}, true);
    EXPECT_EQ(offsetY(), -700.0f) << "an animated change starts from where the list is";
    EXPECT_TRUE(list->isMoving());
    // One frame in, the list is strictly between the two offsets: it neither jumps to the target
    // nor waits a frame before starting.
    driver.step();
    EXPECT_GT(offsetY(), -700.0f);
    EXPECT_LT(offsetY(), -300.0f);
    driver.advance(0.5);
    // Compared exactly: the animation has to end on the target itself and not merely close to it.
    EXPECT_EQ(offsetY(), -300.0f);
    EXPECT_FALSE(list->isMoving());
}

TEST_F(ScrollViewTest, DragFollowsTheFingerAlongItsAxis) {
    driver.touchDown(kInside);
    EXPECT_TRUE(list->isDragging());
    Vec2 finger = kInside;
    for (int i = 1; i <= 5; ++i) {
        finger += Vec2(7.0f, 10.0f); // sideways part ignored by a vertical list
        driver.touchMove(finger);
        // The sum is taken from the offset at touch-down and checked after each move, so the
        // content keeps up with the finger without lag.
        EXPECT_EQ(list->getContentOffset(), Vec2(0.0f, -700.0f + 10.0f * static_cast<float>(i)));
    }
    // Finger back down: the content comes with it.
    finger += Vec2(0.0f, -30.0f);
    // After five moves the list is at -650, and 30 back down makes -680.
    driver.touchMove(finger);
    EXPECT_EQ(offsetY(), -680.0f);
}

TEST_F(ScrollViewTest, HorizontalListIgnoresVerticalMoves) {
    list->setDirection(ScrollView::Direction::Horizontal);
    list->setContentSize({800.0f, 300.0f});
    // With content 800 wide the limit is 200 - 800 = -600, so -100 - 40 = -140 is well inside and
    // no elastic pull blurs the result.
    list->setContentOffset({-100.0f, 0.0f});
    driver.touchDown(kInside);
    driver.touchMove(kInside + Vec2(-40.0f, 25.0f));
    EXPECT_EQ(list->getContentOffset(), Vec2(-140.0f, 0.0f));
}

TEST_F(ScrollViewTest, BothDirectionsFollowBothAxes) {
    list->setDirection(ScrollView::Direction::Both);
    list->setContentSize({800.0f, 1000.0f});
    list->setContentOffset({-100.0f, -500.0f});
    driver.touchDown(kInside);
    driver.touchMove(kInside + Vec2(-40.0f, 25.0f));
    EXPECT_EQ(list->getContentOffset(), Vec2(-140.0f, -475.0f));
}

TEST_F(ScrollViewTest, DragIsMeasuredInTheListsOwnUnits) {
    // Scaled 2 about the middle of the view: the view covers (50, 110, 400, 600) on screen and a
    // finger move of 20 moves the content 10 of its units.
    list->setScale(2.0f);
    // The view's middle is at (250, 410) on screen. Twice the size reaches 200 to each side of it
    // and 300 above and below, which puts the corner at (50, 110).
    EXPECT_EQ(list->viewRectInWorld(), Rect(50.0f, 110.0f, 400.0f, 600.0f));
    driver.touchDown({60.0f, 120.0f}); // outside the unscaled view, inside the scaled one
    ASSERT_TRUE(list->isDragging());
    driver.touchMove({60.0f, 140.0f});
    EXPECT_EQ(offsetY(), -690.0f);
}

struct ClaimCase {
    const char* name;
    // Runs on the fixture after SetUp and before the touch. It reaches `list` and `sidePanel` from
    // outside the class, which is why the fixture's members are public.
    std::function<void(ScrollViewTest&)> arrange;
    Vec2 point;
    bool claims;
};

class ScrollViewClaims : public ScrollViewTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ScrollViewClaims, OnlyTouchesBeginningInsideTheVisibleView) {
    const ClaimCase& c = GetParam();
    c.arrange(*this);
    // Read after `arrange`, so that only a change made by the touch can count.
    const Vec2 before = list->getContentOffset();
    driver.touchDown(c.point);
    EXPECT_EQ(list->isDragging(), c.claims);
    driver.touchMove(c.point + Vec2(0.0f, 30.0f));
    driver.touchUp(c.point + Vec2(0.0f, 30.0f));
    // Leaves two seconds for any coasting or springing. A list that did not take the touch has to
    // stand still for all of it.
    driver.advance(2.0);
    if (c.claims) {
        EXPECT_NE(list->getContentOffset(), before);
    } else {
        EXPECT_EQ(list->getContentOffset(), before);
    }
    // A claim does not swallow the touch: the list and the scene's listener both get it.
    EXPECT_EQ(ear.began, 1) << "the scene hears the touch either way";
    EXPECT_EQ(ear.ended, 1);
}

// The edge belongs to the view, so its very corner (150, 260) claims. The top edge is at 260 + 300
// = 560, so 561 is just outside. At (250, 200) there is content, which hangs 700 below the view at
// this offset, but it is clipped away and must not be draggable. The case at scale 0 touches (250,
// 410), the middle that the list shrinks to, where a test against its collapsed box is most likely
// to succeed.
INSTANTIATE_TEST_SUITE_P(
    ScrollViews, ScrollViewClaims,
    ::testing::Values(ClaimCase{"Inside", [](ScrollViewTest&) {}, {250.0f, 400.0f}, true},
                      ClaimCase{"OnTheEdge", [](ScrollViewTest&) {}, {150.0f, 260.0f}, true},
                      ClaimCase{"LeftOfView", [](ScrollViewTest&) {}, {149.0f, 400.0f}, false},
                      ClaimCase{"AboveView", [](ScrollViewTest&) {}, {250.0f, 561.0f}, false},
                      ClaimCase{"ContentBelowTheView", [](ScrollViewTest&) {}, {250.0f, 200.0f}, false},
                      ClaimCase{"HiddenList",
                                [](ScrollViewTest& fx) { fx.list->setVisible(false); },
                                {250.0f, 400.0f},
                                false},
                      ClaimCase{"HiddenParent",
                                [](ScrollViewTest& fx) { fx.sidePanel->setVisible(false); },
                                {250.0f, 400.0f},
                                false},
                      ClaimCase{"ScaledToNothing",
                                // The lists of the other categories wait at scale 0.
                                [](ScrollViewTest& fx) { fx.list->setScale(0.0f); },
                                {250.0f, 410.0f},
                                false}),
    [](const ::testing::TestParamInfo<ClaimCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ScrollViewTest, SceneStillHearsEveryTouchOfADrag) {
    driver.drag(kInside, kInside + Vec2(0.0f, 100.0f), 0.25);
    EXPECT_EQ(ear.began, 1);
    // A quarter of a second at 60 frames a second is 15 frames, with one move in each.
    EXPECT_EQ(ear.moved, 15);
    EXPECT_EQ(ear.ended, 1);
    EXPECT_NE(offsetY(), -700.0f);
}

TEST_F(ScrollViewTest, CoastsAfterReleaseAndComesToRest) {
    // 10 units a frame for 10 frames: 600 units a second at release.
    driver.touchDown(kInside);
    for (int i = 1; i <= 10; ++i) {
        // Each touchMove takes one frame, which is what turns 10 units a call into 600 a second.
        driver.touchMove(kInside + Vec2(0.0f, 10.0f * static_cast<float>(i)));
    }
    EXPECT_EQ(offsetY(), -600.0f);
    driver.touchUp(kInside + Vec2(0.0f, 100.0f));
    // The release frame already coasts one step at the finger's speed.
    EXPECT_TRUE(list->isMoving());
    // 600 units a second over a 60th of a second is 10 units, on from the -600 where the finger
    // left it.
    EXPECT_FLOAT_EQ(offsetY(), -590.0f);
    EXPECT_GT(list->getScrollVelocity().y, 500.0f);
    EXPECT_LT(list->getScrollVelocity().y, 600.0f);
    EXPECT_EQ(list->getScrollVelocity().x, 0.0f);

    float previous = offsetY();
    // Starts huge so that the first frame's step passes the comparison, as there is no earlier
    // step to measure it against.
    float previousStep = 1e9f;
    int frames = 0;
    // The cap of 600 frames, ten seconds, keeps a list that never settles from hanging the test;
    // the check after the loop then fails.
    while (list->isMoving() && frames < 600) {
        driver.step();
        ++frames;
        const float stepSize = offsetY() - previous;
        EXPECT_GE(stepSize, 0.0f) << "keeps going the way it was thrown";
        EXPECT_LE(stepSize, previousStep) << "and slows every frame";
        previous = offsetY();
        previousStep = stepSize;
    }
    EXPECT_FALSE(list->isMoving()) << "comes to rest";
    EXPECT_GT(offsetY(), -500.0f) << "went on well past the release point";
    // Stops short of the end at 0, so this is coasting alone, with no help from the spring.
    EXPECT_LT(offsetY(), 0.0f);
    EXPECT_EQ(list->getContentOffset().x, 0.0f);
    const float rest = offsetY();
    driver.step(60);
    EXPECT_EQ(offsetY(), rest);
}

TEST_F(ScrollViewTest, FingerHeldStillBeforeReleaseThrowsNothing) {
    driver.touchDown(kInside);
    for (int i = 1; i <= 10; ++i) {
        driver.touchMove(kInside + Vec2(0.0f, 10.0f * static_cast<float>(i)));
    }
    // The speed of the throw comes from the finger's latest movement, and ten still frames are
    // enough to bring it down to nothing.
    driver.step(10);
    driver.touchUp(kInside + Vec2(0.0f, 100.0f));
    EXPECT_FALSE(list->isMoving());
    driver.step(30);
    EXPECT_EQ(offsetY(), -600.0f);
}

TEST_F(ScrollViewTest, TouchCatchesACoastingList) {
    driver.drag(kInside, kInside + Vec2(0.0f, 100.0f), 10 * HeadlessDriver::kFrame);
    driver.step(5);
    // Without this the test would prove nothing: a list already at rest has no motion for the
    // touch to catch.
    ASSERT_TRUE(list->isMoving());
    driver.touchDown(kInside);
    EXPECT_FALSE(list->isMoving());
    const float caught = offsetY();
    driver.step(20);
    EXPECT_EQ(offsetY(), caught);
    // Letting go without having moved must not bring the old throw back.
    driver.touchUp(kInside);
    driver.step(20);
    EXPECT_EQ(offsetY(), caught);
}

TEST_F(ScrollViewTest, PullPastAnEndIsElasticAndSpringsBack) {
    // Finger down 100 with the top of the stack in view: past the end.
    driver.touchDown(kInside);
    driver.touchMove(kInside + Vec2(0.0f, -50.0f));
    // Written so that a pull below the limit of -700 comes out positive: it is the distance the
    // content has gone past its end.
    const float firstPull = -700.0f - offsetY();
    driver.touchMove(kInside + Vec2(0.0f, -100.0f));
    const float secondPull = -700.0f - offsetY();
    EXPECT_GT(firstPull, 0.0f);
    EXPECT_LT(firstPull, 50.0f) << "the content moves less than the finger past the end";
    EXPECT_GT(secondPull, firstPull);
    // The finger moves 50 each time, but the second 50 shifts the content less than the first, so
    // the resistance grows with the pull.
    EXPECT_LT(secondPull - firstPull, firstPull) << "and less the further it is pulled";

    driver.touchUp(kInside + Vec2(0.0f, -100.0f));
    EXPECT_EQ(list->getScrollVelocity(), Vec2(0.0f, 0.0f)) << "no throw from past the end";
    float previous = offsetY();
    for (int frame = 0; frame < 30 && list->isMoving(); ++frame) {
        driver.step();
        // The offset only climbs and never passes -700, so the spring returns without swinging
        // over to the other side.
        EXPECT_GE(offsetY(), previous);
        EXPECT_LE(offsetY(), -700.0f);
        previous = offsetY();
    }
    EXPECT_FALSE(list->isMoving());
    EXPECT_EQ(offsetY(), -700.0f) << "back exactly on the end within half a second";
}

TEST_F(ScrollViewTest, PullPastTheOtherEndSpringsBack) {
    list->setContentOffset({0.0f, 0.0f});
    // Starts on the end at 0 and pulls upward, so the whole 120 is past the limit and only part of
    // it shows in the offset.
    driver.drag(kInside, kInside + Vec2(0.0f, 120.0f), 0.1);
    EXPECT_GT(offsetY(), 0.0f);
    EXPECT_LT(offsetY(), 120.0f);
    // A result of -1 would mean that the list was still moving after 600 frames.
    EXPECT_GE(framesUntilRest(), 0);
    EXPECT_EQ(offsetY(), 0.0f);
}

TEST_F(ScrollViewTest, FlingIntoAnEndOvershootsALittleAndSettlesOnIt) {
    list->setContentOffset({0.0f, -300.0f});
    driver.drag(kInside, kInside + Vec2(0.0f, 100.0f), 5 * HeadlessDriver::kFrame); // 1200 units a second
    // The finger lets go near -200, still inside the limits, so any offset above 0 comes from the
    // coasting and not from the drag.
    float highest = offsetY();
    for (int frame = 0; frame < 600 && list->isMoving(); ++frame) {
        driver.step();
        highest = std::max(highest, offsetY());
    }
    EXPECT_FALSE(list->isMoving());
    EXPECT_GT(highest, 0.0f) << "runs past the end";
    // The overshoot may reach a fifth of the view's height, 0.2 * 300 = 60 units; the 0.001 only
    // allows for rounding.
    EXPECT_LE(highest, 0.2f * 300.0f + 0.001f) << "but not far";
    EXPECT_EQ(offsetY(), 0.0f);
}

TEST_F(ScrollViewTest, WithoutBounceTheEndsAreHard) {
    list->setBounceable(false);
    driver.touchDown(kInside);
    driver.touchMove(kInside + Vec2(0.0f, -80.0f));
    EXPECT_EQ(offsetY(), -700.0f);
    // The finger goes back up 40 but is still 40 below where it started. Adding up the moves after
    // each one had been stopped at the limit would give -660; the offset has to follow the
    // finger's total distance, which still asks for something below -700.
    driver.touchMove(kInside + Vec2(0.0f, -40.0f));
    EXPECT_EQ(offsetY(), -700.0f) << "a finger already past the end does not pull the content back first";
    driver.touchUp(kInside + Vec2(0.0f, -40.0f));

    list->setContentOffset({0.0f, -300.0f});
    driver.drag(kInside, kInside + Vec2(0.0f, 100.0f), 5 * HeadlessDriver::kFrame);
    float highest = offsetY();
    for (int frame = 0; frame < 600 && list->isMoving(); ++frame) {
        driver.step();
        highest = std::max(highest, offsetY());
    }
    // Exactly 0: without bounce the same fling that overshoots in the test above stops dead at the
    // end.
    EXPECT_EQ(highest, 0.0f);
    EXPECT_EQ(offsetY(), 0.0f);
}

TEST_F(ScrollViewTest, ShrunkContentReturnsInside) {
    list->setContentSize({200.0f, 500.0f}); // min becomes -200; the list rests at -700
    // Changing the size does not move the content; the next frame finds the offset out of range
    // and starts the return.
    driver.step();
    EXPECT_TRUE(list->isMoving());
    EXPECT_GE(framesUntilRest(), 0);
    EXPECT_EQ(offsetY(), -200.0f);

    list->setBounceable(false);
    list->setContentSize({200.0f, 400.0f});
    driver.step();
    // The new limit is 300 - 400 = -100, and a single frame takes the list from -200 to it.
    EXPECT_EQ(offsetY(), -100.0f) << "without bounce it jumps inside";
}

TEST_F(ScrollViewTest, TapPointMapsIntoTheContentThroughTheOffset) {
    // As the item screens do: the touch in the list's space minus the content offset is the point
    // in the content, where the pictures' boxes are.
    list->setContentOffset({0.0f, -500.0f});
    for (const Vec2 screen : {Vec2(250.0f, 400.0f), Vec2(200.0f, 300.0f), Vec2(330.0f, 540.0f)}) {
        const Vec2 q = list->convertToNodeSpace(screen) - list->getContentOffset();
        int hits = 0;
        for (Sprite* item : items) {
            const bool inBox = item->getBoundingBox().containsPoint(q);
            // The two ways of finding an item have to agree: its box in the content against the
            // mapped point, and its box on screen against the touch itself.
            EXPECT_EQ(inBox, item->getWorldBoundingBox().containsPoint(screen));
            hits += inBox ? 1 : 0;
        }
        // The items are 50 apart and never overlap, so a point hits one of them or a gap.
        EXPECT_LE(hits, 1);
    }
    const Vec2 q = list->convertToNodeSpace({250.0f, 400.0f}) - list->getContentOffset();
    // The touch is 100 right of and 140 above the view's corner at (150, 260), and taking away the
    // offset of -500 adds 500 to y: (100, 640). The fourth item covers 600 to 750 and contains it.
    EXPECT_EQ(q, Vec2(100.0f, 640.0f));
    EXPECT_TRUE(items[3]->getBoundingBox().containsPoint(q));
}

TEST_F(ScrollViewTest, ChildrenAreClippedToTheViewOnScreen) {
    Sprite* outside = spriteOfSize(10, 10);
    host->addChild(outside);
    const FrameDrawList frame = driver.director().buildDrawList();
    int clippedQuads = 0;
    int otherQuads = 0;
    for (const DrawQuad& quad : frame.quads) {
        // Quads carry no name, so the sprite outside the list is recognised by its texture, which
        // no other sprite shares.
        if (quad.texture == outside->getTexture()) {
            EXPECT_FALSE(quad.clipped);
            ++otherQuads;
            continue;
        }
        EXPECT_TRUE(quad.clipped);
        EXPECT_EQ(quad.clip, kViewOnScreen);
        ++clippedQuads;
    }
    // All five, although at this offset the view shows content from 700 to 1000 and so only the
    // top two items: those out of sight are still in the draw list, and the clip rectangle alone
    // hides them.
    EXPECT_EQ(clippedQuads, 5);
    EXPECT_EQ(otherQuads, 1);
}

TEST_F(ScrollViewTest, ClipFollowsTheTransformsAbove) {
    sidePanel->setScale(0.5f); // the panel scales about its origin (anchor 0, 0)
    list->setScale(2.0f);      // and the list about its middle
    // The view's middle at (200, 350) in the panel -> (150, 235) on screen; 200 x 300 at 0.5 x 2.
    const Rect expected{50.0f, 85.0f, 200.0f, 300.0f};
    // The scales cancel out, 0.5 x 2 = 1, so the size on screen stays 200 x 300 and the corner is
    // the middle less half of that: 150 - 100 and 235 - 150.
    EXPECT_EQ(list->viewRectInWorld(), expected);
    const FrameDrawList frame = driver.director().buildDrawList();
    ASSERT_EQ(frame.quads.size(), 5u);
    for (const DrawQuad& quad : frame.quads) {
        EXPECT_EQ(quad.clip, expected);
    }
}

TEST_F(ScrollViewTest, ListScaledToNothingDrawsNothing) {
    list->setScale(0.0f);
    EXPECT_TRUE(driver.director().buildDrawList().quads.empty());
    list->setScale(1.0f);
    // Scale 0 leaves the children in place, so they are all drawn again as soon as the list has a
    // size.
    EXPECT_EQ(driver.director().buildDrawList().quads.size(), 5u);
}

TEST_F(ScrollViewTest, ListGrownFromNothingTakesTouchesOnceShown) {
    // How a category's list appears: it waits at scale 0, then grows to full size.
    list->setScale(0.0f);
    // A drag across the spot where the list will appear. It must leave no trace, neither at once
    // nor in the second that follows.
    driver.drag(kInside, kInside + Vec2(0.0f, 40.0f), 4 * HeadlessDriver::kFrame);
    driver.advance(1.0);
    EXPECT_EQ(offsetY(), -700.0f);
    list->runAction(ScaleTo::create(0.5, 1.0f));
    // A little longer than the action's half second, so that the scale has reached 1 before the
    // touch.
    driver.advance(0.6);
    EXPECT_EQ(list->viewRectInWorld(), kViewOnScreen);
    driver.touchDown(kInside);
    driver.touchMove(kInside + Vec2(0.0f, 40.0f));
    EXPECT_EQ(offsetY(), -660.0f);
    driver.touchUp(kInside + Vec2(0.0f, 40.0f));
}

TEST_F(ScrollViewTest, MenuOverTheListKeepsItsTouch) {
    int presses = 0;
    auto* button = MenuItemSprite::create(spriteOfSize(60, 60), nullptr, [&presses](Ref*) { ++presses; });
    button->setPosition(kInside);
    // Added above the list at order 10, on the same spot, so the menu is offered the touch first.
    host->addChild(Menu::create({button}), 10);
    driver.drag(kInside, kInside + Vec2(0.0f, 1.0f), 2 * HeadlessDriver::kFrame);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(offsetY(), -700.0f);
    // Unlike the list, the menu keeps the touch to itself: even the scene's listener does not hear
    // it.
    EXPECT_EQ(ear.began, 0);
}

TEST_F(ScrollViewTest, RemovingChildrenGoesThroughTheContainer) {
    list->removeChild(items[0]);
    // The fixture's own vector is not touched by the removal; it is the container that goes down
    // to four children.
    EXPECT_EQ(items.size(), 5u);
    EXPECT_EQ(list->getContainer()->getChildren().size(), 4u);
    list->removeChild(list->getContainer()); // refused: the container stays
    EXPECT_EQ(list->getChildren().size(), 1u);
    list->removeAllChildren();
    EXPECT_TRUE(list->getContainer()->getChildren().empty());
    // The container outlives even a call to remove everything, so the list can be filled again.
    EXPECT_EQ(list->getChildren().size(), 1u);
}

TEST_F(ScrollViewTest, ListLeavingTheSceneMidDragIsHarmless) {
    driver.touchDown(kInside);
    // Holds the list after its parent lets go of it; without this the offset and drag checks below
    // could read a destroyed object.
    const RefPtr<ScrollView> keep(list);
    list->removeFromParent();
    driver.touchMove(kInside + Vec2(0.0f, 50.0f));
    driver.touchUp(kInside + Vec2(0.0f, 50.0f));
    // Taking the list off the scene ends its drag, so the 50 units moved afterwards do not reach
    // its content.
    EXPECT_EQ(offsetY(), -700.0f);
    EXPECT_FALSE(list->isDragging());
    EXPECT_EQ(ear.ended, 1);
}

// --- construction ----------------------------------------------------------------------------

TEST(ScrollViewCreate, UsesAGivenContainerAndRefusesOneWithAParent) {
    HeadlessDriver driver{HeadlessOptions::onSurface({768.0f, 1024.0f})};
    Node* mine = Node::create();
    mine->setContentSize({50.0f, 500.0f});
    mine->setAnchorPoint({0.5f, 0.5f});
    ScrollView* view = ScrollView::create({50.0f, 100.0f}, mine);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContainer(), mine);
    // The content size is taken over from the container as it was passed in, so the caller need
    // not set it again.
    EXPECT_EQ(view->getContentSize(), Size(50.0f, 500.0f));
    // The lowest offset for content 500 high in a view of 100, so it is accepted unchanged.
    view->setContentOffset({0.0f, -400.0f});
    // Whatever its anchor, the container's bottom-left corner is the offset.
    EXPECT_EQ(mine->getBoundingBox().origin, Vec2(0.0f, -400.0f));

    ScrollView* other = ScrollView::create({50.0f, 100.0f}, mine);
    ASSERT_NE(other, nullptr);
    // A node can have only one parent, so the second view makes a container of its own, logs the
    // refusal and leaves `mine` with the first view.
    EXPECT_NE(other->getContainer(), mine);
    EXPECT_EQ(mine->getParent(), view);
    EXPECT_TRUE(driver.logContains("container already has a parent"));

    ScrollView* empty = ScrollView::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getViewSize(), Size(0.0f, 0.0f));
    EXPECT_EQ(empty->getDirection(), ScrollView::Direction::Both);
    EXPECT_TRUE(empty->isBounceable());
}

// The whole motion runs on the fixed step: the same gestures give the same offsets, frame by frame.
std::vector<float> flingTrace() {
    // Each run has a driver of its own, so the second one starts with nothing left over from the
    // first.
    HeadlessDriver driver{HeadlessOptions::onSurface({768.0f, 1024.0f})};
    Scene* scene = Scene::create();
    ScrollView* view = ScrollView::create({200.0f, 300.0f});
    view->setContentSize({200.0f, 2000.0f});
    view->setDirection(ScrollView::Direction::Vertical);
    view->setPosition(100.0f, 100.0f);
    // Set after the content size: 300 - 2000 = -1700 is the lower limit, and it would be out of
    // range without that content.
    view->setContentOffset({0.0f, -1700.0f});
    scene->addChild(view);
    driver.runScene(scene);
    std::vector<float> trace;
    driver.touchDown({200.0f, 150.0f});
    for (int i = 1; i <= 6; ++i) {
        // The distance grows with the square of i, so the finger speeds up, moving 13, 39, 65
        // units and so on to 143. The sideways drift of 1 a move should have no effect on a
        // vertical list.
        driver.touchMove({200.0f + static_cast<float>(i), 150.0f + 13.0f * static_cast<float>(i * i)});
        trace.push_back(view->getContentOffset().y);
    }
    // Lets go where the sixth move ended, 13 * 36 = 468 above the start, so the release itself
    // adds no movement.
    driver.touchUp({206.0f, 150.0f + 13.0f * 36.0f});
    for (int frame = 0; frame < 300; ++frame) {
        driver.step();
        trace.push_back(view->getContentOffset().y);
    }
    return trace;
}

TEST(ScrollViewDeterminism, SameGesturesSameOffsets) {
    const std::vector<float> first = flingTrace();
    const std::vector<float> second = flingTrace();
    // The floats are compared exactly, with no tolerance: all 306 offsets have to be identical
    // from one run to the other.
    EXPECT_EQ(first, second);
    // It did move after the release and came to rest.
    EXPECT_GT(first.back(), first[5]);
    // Index 5 is the last offset with the finger down, the sixth move. Two equal offsets at the
    // very end mean that the list had stopped within the 300 frames.
    EXPECT_EQ(first.back(), first[first.size() - 2]);
}

} // namespace
} // namespace engine
