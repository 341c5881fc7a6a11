// Sequences: leftover time handed on inside a frame, steps of no length, stopping from inside.

#include "ActionTestSupport.hpp"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::testing_actions;

namespace {

// Builds sequences from timed and instant steps, runs them on a node and checks on which frame
// each step takes effect. Time is the common thread: what a step leaves unused in a frame goes to
// the next one, so a sequence ends on the frame given by the sum of its durations, and steps of
// zero length run within the frame that reaches them. Other tests have callbacks change the node's
// action list while the sequence is being stepped, or check nesting, null steps, cloning and one
// step object used several times. Expected frame numbers are seconds times 60.
class SequenceTest : public ActionTest {};

TEST_F(SequenceTest, AFinishedStepHandsTheRestOfTheFrameToTheNextStep) {
    node->setPosition({0.0f, 0.0f});
    // The delay ends 0.01 s into the first frame; the move gets the other 1/150 s of it.
    node->runAction(Sequence::create({DelayTime::create(0.01), MoveTo::create(0.105, {60.0f, 0.0f})}));
    step();
    // With a frame of 1/60 s this is 60 * 0.00667 / 0.105, about 3.81. If the leftover were
    // dropped, x would still be 0.
    EXPECT_NEAR(node->getPositionX(), 60.0 * (kFrame - 0.01) / 0.105, 1e-4);
    // Total 0.115 s = 6.9 frames: done on frame 7, where a move starting a frame late would need 8.
    EXPECT_EQ(framesUntilIdle(), 6);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(SequenceTest, ShortStepsEndOnTheFrameTheirSumSays) {
    struct Case {
        std::vector<double> steps;
        int frames;
    };
    // Sums such as 0.1 + 0.2 + 0.3 are not exact in double, and the steps are added up again frame
    // by frame. The expected counts require that such rounding never costs an extra frame.
    const std::vector<Case> cases{
        {{0.25, 0.25}, 30},
        {{0.1, 0.2, 0.3}, 36},
        {{0.025, 0.025, 0.025, 0.025}, 6}, // each is 1.5 frames; a frame-rounding sequence would take 8
        {{0.0, 0.5, 0.0}, 30},
        {{0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, 180},
    };
    for (const auto& c : cases) {
        node = Node::create();
        std::vector<FiniteTimeAction*> steps;
        for (double d : c.steps) {
            // Steps of no length get a different target from the timed ones, so they too have a
            // position to set.
            steps.push_back(MoveTo::create(d, {d > 0 ? 10.0f : 0.0f, 0.0f}));
        }
        node->runAction(Sequence::create(steps));
        EXPECT_EQ(framesUntilIdle(), c.frames) << c.steps.size() << " steps";
    }
}

TEST_F(SequenceTest, StepsOfNoLengthRunInOrderWithoutTakingTime) {
    std::vector<std::string> calls;
    node->setPosition({0.0f, 0.0f});
    // Hidden at first, so "call:visible" can only be recorded if Show ran before the callback.
    node->setVisible(false);
    node->runAction(Sequence::create({
        Show::create(),
        CallFunc::create([&] { calls.push_back(node->isVisible() ? "call:visible" : "call:hidden"); }),
        MoveTo::create(0.0, {5.0f, 5.0f}),
        CallFunc::create(
            [&] { calls.push_back("call:x=" + std::to_string(static_cast<int>(node->getPositionX()))); }),
        FadeTo::create(0.0, 10),
        Hide::create(),
        CallFunc::create([&] { calls.push_back(node->isVisible() ? "call:visible" : "call:hidden"); }),
        MoveTo::create(0.5, {65.0f, 5.0f}),
        CallFunc::create([&] { calls.push_back("end"); }),
    }));
    // This one step runs the seven instant entries and the first frame of the long move. The
    // callbacks record what they see at their turn, so the list proves the order as well as the
    // calls.
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"call:visible", "call:x=5", "call:hidden"}));
    EXPECT_EQ(node->getOpacity(), 10);
    // The instants took no time: the move already ran a full frame of its 0.5 s.
    EXPECT_NEAR(node->getPositionX(), 7.0f, 1e-4f);
    // One of the move's 30 frames is already used, and the "end" callback runs in the same frame
    // that finishes the move.
    EXPECT_EQ(framesUntilIdle(), 29);
    EXPECT_EQ(calls.back(), "end");
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(SequenceTest, ACallbackThatStopsAllActionsEndsTheSequenceThere) {
    int after = 0;
    node->setPosition({0.0f, 0.0f});
    node->runAction(Sequence::create({
        MoveTo::create(0.1, {10.0f, 0.0f}),
        CallFunc::create([&] { node->stopAllActions(); }),
        CallFunc::create([&] { ++after; }),
        MoveTo::create(0.1, {20.0f, 0.0f}),
    }));
    // The move ends on frame 6 and the callback stops everything in that same frame, from inside
    // the sequence's own step. The counting callback behind it needs no time, so it would run at
    // once if the sequence did not notice the stop.
    EXPECT_EQ(framesUntilIdle(), 6);
    // More than the six frames the second move would need, so a sequence that went on would show
    // up in x.
    step(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(SequenceTest, ACallbackMayStartNewActionsOnItsNode) {
    node->setPosition({0.0f, 0.0f});
    node->runAction(Sequence::create({
        DelayTime::create(0.5),
        CallFunc::create([&] {
            // Adds to the node's action list while the node is stepping that list.
            node->runAction(MoveTo::create(0.5, {30.0f, 0.0f}));
        }),
    }));
    step(30);
    // The sequence has ended and left the list; the one entry is the new move.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The new move gets its full 30 frames, counted from the frame after the callback. If it had
    // also been stepped in the frame that started it, 29 would be left.
    EXPECT_EQ(framesUntilIdle(), 30);
    EXPECT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(SequenceTest, NestedSequencesKeepTheirTime) {
    std::vector<int> callFrames;
    int frame = 0;
    // Makes a new call action each time; all of them write the current frame into the same list.
    const auto mark = [&] { return CallFunc::create([&] { callFrames.push_back(frame); }); };
    node->runAction(Sequence::create({
        Sequence::create({DelayTime::create(0.2), mark()}),
        Sequence::create(
            {Sequence::create({DelayTime::create(0.3)}), mark(), DelayTime::create(0.0), mark()}),
        DelayTime::create(0.5),
        mark(),
    }));
    while (node->getNumberOfRunningActions() > 0 && frame < 1000) {
        // Raised before the step, so callbacks record 1-based frame numbers.
        ++frame;
        step();
    }
    // 0.2 s is frame 12 and 0.3 s more is frame 30. The delay of 0 s keeps the third mark in frame
    // 30, and the last 0.5 s leads to frame 60.
    EXPECT_EQ(callFrames, (std::vector<int>{12, 30, 30, 60}));
}

TEST_F(SequenceTest, NullStepsAreLeftOut) {
    node->setPosition({0.0f, 0.0f});
    auto* sequence = Sequence::create({nullptr, MoveTo::create(0.5, {1.0f, 2.0f}), nullptr});
    ASSERT_NE(sequence, nullptr);
    // Nulls are dropped at creation, so they add neither a step nor any duration.
    EXPECT_EQ(sequence->getStepCount(), 1u);
    EXPECT_DOUBLE_EQ(sequence->getDuration(), 0.5);
    node->runAction(sequence);
    EXPECT_EQ(framesUntilIdle(), 30);
    EXPECT_EQ(node->getPosition(), Vec2(1.0f, 2.0f));
}

TEST_F(SequenceTest, ACloneRunsOnItsOwnNodeWithoutDisturbingTheOriginal) {
    RefPtr<Node> other = Node::create();
    node->setPosition({0.0f, 0.0f});
    other->setPosition({100.0f, 100.0f});
    auto* original = Sequence::create({MoveTo::create(0.5, {50.0f, 0.0f}), ScaleTo::create(0.5, 2.0f)});
    node->runAction(original);
    step(15);
    // Cloned when the original is 15 frames into its move. The clone must take over none of that
    // progress and must start from its own node's position.
    other->runAction(original->clone());
    for (int i = 0; i < 45; ++i) {
        step();
        // step() advances only the fixture's node, so the second node is stepped by hand to keep
        // both in time.
        other->stepActions(kFrame);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(50.0f, 0.0f));
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u); // 15 frames behind
    EXPECT_EQ(other->getPosition(), Vec2(50.0f, 0.0f));
    // After 45 frames the clone has spent 30 on the move and 15 of 30 on the scale: 1 + (2 - 1) *
    // 0.5 = 1.5.
    EXPECT_NEAR(other->getScaleX(), 1.5f, 1e-5f);
}

TEST_F(SequenceTest, TheSameStepTwiceInARowRunsTwice) {
    int calls = 0;
    auto* call = CallFunc::create([&] { ++calls; });
    auto* pause = DelayTime::create(0.1);
    // The same two objects fill all five places, so each has to start afresh whenever its place is
    // reached. Two pauses of six frames give 12 frames, and the call runs three times.
    node->runAction(Sequence::create({call, pause, call, pause, call}));
    EXPECT_EQ(framesUntilIdle(), 12);
    EXPECT_EQ(calls, 3);
}

} // namespace
