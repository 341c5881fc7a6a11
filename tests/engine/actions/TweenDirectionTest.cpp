// Which way the tweens go: rotation the short way round, show and hide.

#include "ActionTestSupport.hpp"

#include <vector>

using namespace engine;
using namespace engine::testing_actions;

namespace {

// The tests start an action on a node from the shared fixture, advance time with step() and read
// back the node's rotation, visibility or position. The frame counts rest on sixty steps to the
// second, so half a second is thirty steps. End values are compared exactly, while rotations
// partway through a tween get a small tolerance.
class TweenDirectionTest : public ActionTest {};

TEST_F(TweenDirectionTest, RotateToTurnsTheShortWayAndEndsAtTheTargetAngle) {
    struct Case {
        float from;
        float to;
        float halfway; // after half the time
    };
    // The turn is the difference brought within half a circle: 350 to 10 goes +20 and passes 360
    // halfway, 720 to 90 goes +90 and passes 765. At the end the rotation must read 10 or 90 as
    // given, not 370 or 810.
    const std::vector<Case> cases{
        {0.0f, -10.0f, -5.0f},  {-10.0f, 0.0f, -5.0f},   {350.0f, 10.0f, 360.0f},    {10.0f, 350.0f, 0.0f},
        {0.0f, 270.0f, -45.0f}, {720.0f, 90.0f, 765.0f}, {-170.0f, 170.0f, -180.0f}, {45.0f, 45.0f, 45.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        node = Node::create();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(0.5, c.to));
        step(15);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f);
        EXPECT_EQ(framesUntilIdle(), 15);
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(TweenDirectionTest, ThePlayButtonsWobble) {
    node->setRotation(0.0f);
    node->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(1.0), RotateTo::create(0.5, -10.0f), RotateTo::create(0.5, 0.0f)})));
    step(60);
    EXPECT_EQ(node->getRotation(), 0.0f);
    step(30);
    EXPECT_EQ(node->getRotation(), -10.0f);
    step(15);
    EXPECT_NEAR(node->getRotation(), -5.0f, 1e-3f);
    step(15);
    EXPECT_EQ(node->getRotation(), 0.0f);
    step(90);
    EXPECT_EQ(node->getRotation(), -10.0f); // the second wobble, on time
}

TEST_F(TweenDirectionTest, ShowAndHideTakeEffectOnTheirStep) {
    node->setVisible(true);
    std::vector<bool> visible;
    node->runAction(Sequence::create(
        {Hide::create(), DelayTime::create(0.5), Show::create(), DelayTime::create(0.1), Hide::create()}));
    for (int i = 0; i < 40; ++i) {
        step();
        visible.push_back(node->isVisible());
    }
    for (int frame = 1; frame <= 40; ++frame) {
        // Hide and Show use up no step of their own: the first Hide lands on step 1, Show on step
        // 30 when the 0.5 s end, and the last Hide six steps later on step 36.
        const bool expected = frame >= 30 && frame < 36;
        EXPECT_EQ(visible[static_cast<std::size_t>(frame - 1)], expected) << "frame " << frame;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(TweenDirectionTest, AHiddenNodeKeepsRunningItsActions) {
    node->setPosition({0.0f, 0.0f});
    node->runAction(Hide::create());
    node->runAction(MoveTo::create(0.5, {10.0f, 0.0f}));
    EXPECT_EQ(framesUntilIdle(), 30);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

} // namespace
