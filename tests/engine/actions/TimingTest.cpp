// Frame counts and end values of the timed actions on the fixed 1/60 s step.

#include "ActionTestSupport.hpp"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::testing_actions;

namespace {

// Chosen so that start + (end - start) * 1.0f in float does not give back the end value.
constexpr Vec2 kStart{-3.3f, 7.7f};
// Differs from kStart on both axes, so an action that did nothing cannot pass for one that
// arrived.
constexpr Vec2 kEnd{0.7f, 0.9f};

// One row of the table: how to build the action, the frame on which the node must become idle, and
// what the node must look like then. The action is built by a function, not stored, so each one is
// created only when its own case runs, after the node for that case has been set up.
struct TimingCase {
    std::string name;
    std::function<Action*()> make;
    int frames;
    std::function<void(const Node&)> checkEnd;
};

// For actions that must change nothing: the position is the one the test sets, and the rest are
// the values a new node has.
void expectUntouched(const Node& n) {
    EXPECT_EQ(n.getPosition(), kStart);
    EXPECT_EQ(n.getScaleX(), 1.0f);
    EXPECT_EQ(n.getRotation(), 0.0f);
    EXPECT_EQ(n.getOpacity(), 255);
    EXPECT_TRUE(n.isVisible());
}

// Frame counts are seconds times 60, with a minimum of 1, because even an action of no length
// needs one step to complete. End values are compared with EXPECT_EQ and not with a tolerance: an
// action must set its target itself on the last frame, not the result of its interpolation. When
// adding a row, remember that the test places the node at kStart and leaves everything else at its
// defaults.
std::vector<TimingCase> timingCases() {
    return {
        {"move 0.5 s", [] { return MoveTo::create(0.5, kEnd); }, 30,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        {"move 0 s completes on its first step", [] { return MoveTo::create(0.0, kEnd); }, 1,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        {"move 2.5 s",
         [] {
             return MoveTo::create(2.5, {-40.0f, 9.9f});
         },
         150, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(-40.0f, 9.9f)); }},
        {"move 0.7 s", [] { return MoveTo::create(0.7, kEnd); }, 42,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        {"move one third of a second", [] { return MoveTo::create(1.0 / 3.0, kEnd); }, 20,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        {"move of half a frame ends on the first frame", [] { return MoveTo::create(kFrame / 2, kEnd); }, 1,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        {"uniform scale 0.2 s", [] { return ScaleTo::create(0.2, 0.9f * 1.37f); }, 12,
         [](const Node& n) {
             // The same float expression as in the action above, so exact equality holds only if
             // the scale ends on the very value it was given.
             EXPECT_EQ(n.getScaleX(), 0.9f * 1.37f);
             EXPECT_EQ(n.getScaleY(), 0.9f * 1.37f);
         }},
        {"per-axis scale 0.3 s", [] { return ScaleTo::create(0.3, 0.81f, 1.7f); }, 18,
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 0.81f);
             EXPECT_EQ(n.getScaleY(), 1.7f);
         }},
        {"scale 0 s", [] { return ScaleTo::create(0.0, 0.33f); }, 1,
         [](const Node& n) { EXPECT_EQ(n.getScaleY(), 0.33f); }},
        {"rotate 0.5 s", [] { return RotateTo::create(0.5, -10.0f); }, 30,
         [](const Node& n) { EXPECT_EQ(n.getRotation(), -10.0f); }},
        {"fade 1.0 s", [] { return FadeTo::create(1.0, 150); }, 60,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 150); }},
        {"fade 0 s", [] { return FadeTo::create(0.0, 0); }, 1,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"delay 0.7 s", [] { return DelayTime::create(0.7); }, 42, expectUntouched},
        {"delay of exactly one frame", [] { return DelayTime::create(kFrame); }, 1, expectUntouched},
        {"delay 0 s", [] { return DelayTime::create(0.0); }, 1, expectUntouched},
        {"negative duration counts as 0 s", [] { return MoveTo::create(-1.0, kEnd); }, 1,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        {"two 0.25 s moves in a sequence",
         [] {
             // The first move leads away from kEnd, so only a completed second move can pass. Each
             // takes 15 frames.
             return Sequence::create({MoveTo::create(0.25, {50.0f, 50.0f}), MoveTo::create(0.25, kEnd)});
         },
         30, [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        {"sequence of instants only",
         [] {
             // The node starts visible and Show stands between the two hides, so it ends hidden
             // only if the last step really ran last.
             return Sequence::create({Hide::create(), Show::create(), Hide::create()});
         },
         1, [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"empty sequence", [] { return Sequence::create({}); }, 1, expectUntouched},
        {"repeat 3 x 0.1 s", [] { return Repeat::create(MoveTo::create(0.1, kEnd), 3); }, 18,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        {"repeat 0 times does nothing", [] { return Repeat::create(MoveTo::create(0.1, kEnd), 0); }, 1,
         expectUntouched},
        {"back-in ease 0.6 s", [] { return EaseBackIn::create(MoveTo::create(0.6, kEnd)); }, 36,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        {"hide", [] { return Hide::create(); }, 1, [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"call", [] { return CallFunc::create(nullptr); }, 1, expectUntouched},
    };
}

class TimingTest : public ActionTest {};

// Runs every row of the table on its own node. The exact comparison of end positions means
// something only if plain interpolation would miss kEnd, so that is asserted first; whoever
// changes kStart or kEnd must keep both assertions true.
TEST_F(TimingTest, ActionsEndOnTheirFrameAtExactlyTheirEndValue) {
    // The chosen end point really is one the naive formula misses.
    volatile float one = 1.0f;
    // Reading the factor from a volatile keeps the compiler from folding the multiplication away,
    // so the check goes through float arithmetic at run time.
    ASSERT_NE(kStart.x + (kEnd.x - kStart.x) * one, kEnd.x);
    ASSERT_NE(kStart.y + (kEnd.y - kStart.y) * one, kEnd.y);
    for (const auto& c : timingCases()) {
        SCOPED_TRACE(c.name);
        // A new node for each case, so scale, rotation, opacity and visibility from the previous
        // row cannot leak into this one.
        node = Node::create();
        node->setPosition(kStart);
        Action* action = node->runAction(c.make());
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(framesUntilIdle(1000), c.frames);
        c.checkEnd(*node);
        // Finished actions leave the node alone afterwards.
        const Vec2 at = node->getPosition();
        // Ten more frames after the end would reveal an action that was still writing to the node.
        step(10);
        EXPECT_EQ(node->getPosition(), at);
    }
}

TEST_F(TimingTest, AnActionStartedLateInALongRunStillTakesItsOwnFrames) {
    // Each action counts its own time from its first step: after a long run of frames (whose
    // sum has drifted in double) a new action still ends on the frame its duration says.
    node->runAction(DelayTime::create(1000.0));
    // These frames come to 205.75 s, so the 1000 s delay is still running. It has to be stopped
    // below, or the idle count would include its remaining frames as well as the move's 30.
    step(12345);
    node->stopAllActions();
    node->setPosition(kStart);
    node->runAction(MoveTo::create(0.5, kEnd));
    EXPECT_EQ(framesUntilIdle(), 30);
}

TEST_F(TimingTest, TweensPassThroughTheMiddleAtHalfTime) {
    node->setPosition({0.0f, 0.0f});
    node->setOpacity(0);
    node->runAction(MoveTo::create(1.0, {100.0f, -60.0f}));
    // Both axes start at a new node's scale of 1, so halfway they are at 2 and 0.5.
    node->runAction(ScaleTo::create(1.0, 3.0f, 0.0f));
    node->runAction(FadeTo::create(1.0, 200));
    node->runAction(RotateTo::create(1.0, 90.0f));
    // A quarter of the way: 100 * 15 / 60 = 25 and -60 * 15 / 60 = -15.
    step(15);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), -15.0f, 1e-3f);
    step(15);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), -30.0f, 1e-3f);
    EXPECT_NEAR(node->getScaleX(), 2.0f, 1e-5f);
    EXPECT_NEAR(node->getScaleY(), 0.5f, 1e-5f);
    // Halfway from the 0 set above to 200. The four actions change different properties, so they
    // can run side by side without disturbing each other.
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_NEAR(node->getRotation(), 45.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
}

TEST_F(TimingTest, TheFirstStepCountsAndStateIsReadWhenTheActionStarts) {
    node->setPosition({10.0f, 0.0f});
    MoveTo* move = MoveTo::create(0.5, {70.0f, 0.0f});
    // Moved by hand after creating the action but before running it: the move starts from here.
    node->setPosition({40.0f, 0.0f});
    node->runAction(move);
    EXPECT_EQ(node->getPositionX(), 40.0f); // running does not step
    step();
    // 40 + (70 - 40) / 30 = 41. A start read at creation, when x was 10, would give 12.
    EXPECT_NEAR(node->getPositionX(), 41.0f, 1e-4f); // 1/30 of the way after the first frame
}

TEST_F(TimingTest, AStepInASequenceReadsTheStateWhenItIsReached) {
    node->setPosition({0.0f, 0.0f});
    node->runAction(Sequence::create({DelayTime::create(0.5), MoveTo::create(0.5, {100.0f, 0.0f})}));
    step(10);
    node->setPosition({80.0f, 0.0f}); // the move has not started yet
    step(20);                         // delay done on frame 30; the move starts at its 0 %
    // The move reads its start only now, in frame 30, and finds the 80 set by hand. Had the
    // sequence read it at the beginning, the move would start from 0.
    EXPECT_EQ(node->getPositionX(), 80.0f);
    step(15);
    // Halfway from 80 to 100. Starting from 0 it would be 50.
    EXPECT_NEAR(node->getPositionX(), 90.0f, 1e-3f);
    EXPECT_EQ(framesUntilIdle(), 15);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(TimingTest, FadeRoundsAndStaysInsideTheByteRange) {
    node->setOpacity(255);
    node->runAction(FadeTo::create(0.5, 0));
    std::vector<int> seen;
    // The value is stored after each step, so the list also holds the final frame, on which the
    // fade leaves the node's list.
    while (node->getNumberOfRunningActions() > 0) {
        step();
        seen.push_back(node->getOpacity());
    }
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_EQ(seen[14], 128); // 255 * 15/30 = 127.5 rounds up
    EXPECT_EQ(seen.back(), 0);
    // 255 over 30 frames is 8.5 a frame, so each rounded value drops by 8 or 9 and no two
    // neighbours can be equal.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LT(seen[i], seen[i - 1]) << "frame " << i + 1;
    }
}

} // namespace
