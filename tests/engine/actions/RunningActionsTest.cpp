// The node's list of running actions: counts across completion, stopping, lifetimes.

#include "ActionTestSupport.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <vector>

using namespace engine;
using namespace engine::testing_actions;

namespace {

// Runs several actions on one node at a time and checks the list that holds them: when an entry
// drops out, what stopping does to the node, and whether the objects are freed. Most tests start
// actions with runAction, advance by frames, then compare the running count or the node's state
// with numbers worked out from durations at 60 frames a second. Two tests compare
// Ref::liveObjects() with a reading taken before the first action exists, so that reading has to
// stay first. The last test lets a headless driver and a scene do the stepping.
class RunningActionsTest : public ActionTest {};

TEST_F(RunningActionsTest, TheCountDropsOnTheFrameEachActionFinishes) {
    node->runAction(MoveTo::create(0.5, {1.0f, 1.0f}));
    node->runAction(DelayTime::create(1.0));
    node->runAction(Sequence::create({Show::create(), DelayTime::create(0.25)}));
    node->runAction(RepeatForever::create(DelayTime::create(0.1)));
    // A call without a function still takes a place in the list until its first step, hence 5
    // before the first frame and 4 after it.
    node->runAction(CallFunc::create(nullptr));
    EXPECT_EQ(node->getNumberOfRunningActions(), 5u);
    std::vector<std::size_t> counts;
    for (int frame = 1; frame <= 90; ++frame) {
        step();
        // Recorded after the step, so counts[i] is the state at the end of frame i + 1.
        counts.push_back(node->getNumberOfRunningActions());
    }
    EXPECT_EQ(counts[0], 4u);  // the call finished on its first frame
    EXPECT_EQ(counts[13], 4u); // frame 14
    EXPECT_EQ(counts[14], 3u); // frame 15: the 0.25 s sequence
    EXPECT_EQ(counts[28], 3u);
    EXPECT_EQ(counts[29], 2u); // frame 30: the move
    EXPECT_EQ(counts[58], 2u);
    EXPECT_EQ(counts[59], 1u); // frame 60: the delay; the forever one stays
    EXPECT_EQ(counts[89], 1u);
}

TEST_F(RunningActionsTest, StopAllLeavesTheNodeWhereItWas) {
    node->setPosition({0.0f, 0.0f});
    node->runAction(MoveTo::create(1.0, {60.0f, 30.0f}));
    node->runAction(ScaleTo::create(1.0, 2.0f, 3.0f));
    node->runAction(FadeTo::create(1.0, 0));
    node->runAction(RotateTo::create(1.0, 90.0f));
    node->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.2, 5.0f), ScaleTo::create(0.2, 1.0f)})));
    // Due at 0.6 s, frame 36, six frames after the stop at frame 30. The 60 frames stepped later
    // go well past it, so a surviving sequence would hide the node.
    node->runAction(Sequence::create({DelayTime::create(0.6), Hide::create()}));
    step(30);
    const Vec2 position = node->getPosition();
    const float scaleX = node->getScaleX();
    const float scaleY = node->getScaleY();
    const auto opacity = node->getOpacity();
    const float rotation = node->getRotation();
    EXPECT_NEAR(position.x, 30.0f, 1e-3f);
    // Shows that the fade had really begun; otherwise an unchanged opacity after the stop would
    // prove nothing.
    EXPECT_NE(opacity, 255);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Exactly where it was: no snap to an end or back to a start, now or later.
    EXPECT_EQ(node->getPosition(), position);
    step(60);
    EXPECT_EQ(node->getPosition(), position);
    EXPECT_EQ(node->getScaleX(), scaleX);
    EXPECT_EQ(node->getScaleY(), scaleY);
    EXPECT_EQ(node->getOpacity(), opacity);
    EXPECT_EQ(node->getRotation(), rotation);
    EXPECT_TRUE(node->isVisible()); // the hide never came
}

TEST_F(RunningActionsTest, AMoveAfterAStopStartsFromWhereTheStopLeftTheNode) {
    // The settings buttons: stop, then move from the current spot (not the old target).
    node->setPosition({0.0f, 0.0f});
    node->runAction(Sequence::create({MoveTo::create(0.3, {90.0f, 0.0f}), Hide::create()}));
    // Six frames are 0.1 s, a third of the move: 90 * 6 / 18 = 30.
    step(6);
    node->stopAllActions();
    ASSERT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    node->runAction(Sequence::create({Show::create(), MoveTo::create(0.1, {0.0f, 0.0f})}));
    // Half of the new six-frame move, so 30 has shrunk to 15. A move that started from the old
    // target of 90 would be at 45 here.
    step(3);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3f);
    EXPECT_EQ(framesUntilIdle(), 3);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(RunningActionsTest, StoppingOneActionLeavesTheOthers) {
    node->setPosition({0.0f, 0.0f});
    Action* move = node->runAction(MoveTo::create(0.5, {30.0f, 0.0f}));
    node->runAction(FadeTo::create(0.5, 0));
    step(10);
    // The pointer returned by runAction picks out the one action to stop. Ten of the move's 30
    // frames have run, so x stays at 30 * 10 / 30 = 10 while the fade uses its remaining 20
    // frames.
    node->stopAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(framesUntilIdle(), 20);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(RunningActionsTest, ActionsGoAwayWithTheirNode) {
    const std::int64_t before = Ref::liveObjects();
    {
        // The inner scope ends the node's life while an action is still running on it, so the
        // node's destruction has to release the whole nested tree.
        RefPtr<Node> temporary = Node::create();
        temporary->runAction(RepeatForever::create(Sequence::create(
            {MoveTo::create(0.2, {1.0f, 1.0f}), EaseBackIn::create(ScaleTo::create(0.2, 2.0f)),
             CallFunc::create([] {}), Repeat::create(FadeTo::create(0.1, 3), 4294967295u)})));
        temporary->runAction(Sequence::create({DelayTime::create(0.3), CallFunc::create([] {})}));
        // Gives up the pool's references before stepping, so the actions have to be kept alive by
        // the node that runs them.
        AutoreleasePool::instance().drain();
        for (int i = 0; i < 40; ++i) {
            // Stepped directly because step() drives only the fixture's node. By frame 40 the 0.3
            // s sequence has ended (frame 18), and the other one has passed its move and eased
            // scale (frame 24) and is inside the huge repeat, so both a finished and a deeply
            // nested running action are covered.
            temporary->stepActions(kFrame);
        }
    }
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Ref::liveObjects(), before);
}

TEST_F(RunningActionsTest, FinishedActionsAreReleased) {
    const std::int64_t before = Ref::liveObjects();
    node->runAction(Sequence::create({MoveTo::create(0.1, {1.0f, 1.0f}), Show::create()}));
    // Two runs of three frames each, so this ends on frame 6 together with the 0.1 s move.
    node->runAction(Repeat::create(DelayTime::create(0.05), 2));
    EXPECT_GT(Ref::liveObjects(), before);
    EXPECT_EQ(framesUntilIdle(), 6);
    EXPECT_EQ(Ref::liveObjects(), before);
}

TEST_F(RunningActionsTest, ThroughTheDirectorActionsTickOncePerFrame) {
    HeadlessDriver driver{HeadlessOptions::onSurface({480.0f, 320.0f})};
    Scene* scene = Scene::create();
    Node* child = Node::create();
    child->setPosition({0.0f, 0.0f});
    scene->addChild(child);
    driver.runScene(scene);
    child->runAction(MoveTo::create(0.5, {385.0f, 100.0f}));
    int frames = 0;
    // The cap on frames ends the loop even if the move never finishes; the frame check below then
    // fails.
    while (child->getNumberOfRunningActions() > 0 && frames < 1000) {
        driver.step();
        ++frames;
    }
    // 0.5 s at one tick per frame. Ticking twice per driver step would give 15.
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(child->getPosition(), Vec2(385.0f, 100.0f));
}

} // namespace
