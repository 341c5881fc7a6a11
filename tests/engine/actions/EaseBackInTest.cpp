// The back-in curve: a pull back behind the start, then a fast run into the exact end.

#include "ActionTestSupport.hpp"

#include <algorithm>
#include <vector>

using namespace engine;
using namespace engine::testing_actions;

namespace {

class EaseBackInTest : public ActionTest {
protected:
    /// x after every frame until the node is idle.
    std::vector<float> trackX() {
        std::vector<float> xs;
        while (node->getNumberOfRunningActions() > 0 && xs.size() < 10000) {
            step();
            xs.push_back(node->getPositionX());
        }
        return xs;
    }
};

TEST_F(EaseBackInTest, TheCurveHasTheStandardShape) {
    struct Point {
        double t;
        double value;
    };
    // t*t*(2.70158 t - 1.70158)
    const std::vector<Point> points{{0.0, 0.0},         {0.1, -0.0143142}, {0.25, -0.0641366},
                                    {0.42, -0.1000041}, {0.5, -0.0876975}, {0.75, 0.1825903},
                                    {0.9, 0.5911720},   {1.0, 1.0}};
    for (const auto& p : points) {
        EXPECT_NEAR(EaseBackIn::curve(p.t), p.value, 1e-6) << "t = " << p.t;
    }
}

TEST_F(EaseBackInTest, AMoveGoesBehindItsStartThenEndsExactlyAtItsEnd) {
    node->setPosition({0.0f, 7.0f});
    // The side panel's entrance: 0.6 s with back-in easing.
    node->runAction(EaseBackIn::create(MoveTo::create(0.6, {100.0f, 7.0f})));
    const std::vector<float> xs = trackX();
    ASSERT_EQ(xs.size(), 36u);
    EXPECT_EQ(xs.back(), 100.0f);
    EXPECT_EQ(node->getPositionY(), 7.0f);
    const auto lowest = std::min_element(xs.begin(), xs.end());
    EXPECT_NEAR(*lowest, -10.0f, 0.05f);    // 10 % of the way behind the start
    EXPECT_EQ(lowest - xs.begin() + 1, 15); // deepest at 0.42 of the time: frame 15 of 36
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double t = static_cast<double>(i + 1) / 36.0;
        EXPECT_NEAR(xs[i], 100.0 * EaseBackIn::curve(t), 1e-3) << "frame " << i + 1;
    }
    // It crosses the start on the way out at t = 0.63 and only speeds up after the dip.
    EXPECT_LT(xs[21], 0.0f);
    EXPECT_GT(xs[22], 0.0f);
    for (std::size_t i = 15; i < xs.size(); ++i) {
        EXPECT_GT(xs[i] - xs[i - 1], xs[i - 1] - xs[i - 2]) << "frame " << i + 1;
    }
}

TEST_F(EaseBackInTest, InASequenceAfterADelay) {
    node->setPosition({1670.0f, 570.0f});
    node->runAction(Sequence::create(
        {DelayTime::create(2.0), EaseBackIn::create(MoveTo::create(0.6, {700.0f, 570.0f}))}));
    step(120);
    EXPECT_EQ(node->getPositionX(), 1670.0f);
    step(10);
    EXPECT_GT(node->getPositionX(), 1670.0f); // pulls back to the right first
    EXPECT_EQ(framesUntilIdle(), 26);
    EXPECT_EQ(node->getPosition(), Vec2(700.0f, 570.0f));
}

TEST_F(EaseBackInTest, EasesASequenceAsAWhole) {
    node->setPosition({0.0f, 0.0f});
    node->runAction(EaseBackIn::create(
        Sequence::create({MoveTo::create(0.3, {50.0f, 0.0f}), MoveTo::create(0.3, {100.0f, 0.0f})})));
    const std::vector<float> xs = trackX();
    ASSERT_EQ(xs.size(), 36u);
    EXPECT_LT(*std::min_element(xs.begin(), xs.end()), -5.0f);
    // Both halves move 50 in 0.3 s, so the eased whole follows the same curve as one long move.
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double t = static_cast<double>(i + 1) / 36.0;
        EXPECT_NEAR(xs[i], 100.0 * EaseBackIn::curve(t), 1e-2) << "frame " << i + 1;
    }
    EXPECT_EQ(xs.back(), 100.0f);
}

TEST_F(EaseBackInTest, EasesARepeatAsAWhole) {
    node->setPosition({0.0f, 0.0f});
    const RefPtr<Repeat> repeat = Repeat::create(
        Sequence::create({MoveTo::create(0.15, {100.0f, 0.0f}), MoveTo::create(0.15, {0.0f, 0.0f})}), 2);
    node->runAction(EaseBackIn::create(repeat.get()));
    const std::vector<float> xs = trackX();
    ASSERT_EQ(xs.size(), 36u);
    EXPECT_LT(xs[5], 0.0f); // the dip at the start pulls the first run below its start
    EXPECT_EQ(repeat->getCompletedRuns(), 2u);
    EXPECT_EQ(xs.back(), 0.0f);
    // Late in the curve the second run is under way: out to 100 and back within the last frames.
    EXPECT_GT(*std::max_element(xs.begin() + 24, xs.end()), 50.0f);
}

TEST_F(EaseBackInTest, AFadeOvershootStaysInsideTheByteRange) {
    node->setOpacity(0);
    node->runAction(EaseBackIn::create(FadeTo::create(0.5, 255)));
    step(12);
    EXPECT_EQ(node->getOpacity(), 0); // the curve is below 0 here; opacity cannot go under 0
    EXPECT_EQ(framesUntilIdle(), 18);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(EaseBackInTest, StoppedHalfwayItLeavesTheNodeWhereItWas) {
    node->setPosition({0.0f, 0.0f});
    const RefPtr<EaseBackIn> ease = EaseBackIn::create(MoveTo::create(0.6, {100.0f, 0.0f}));
    node->runAction(ease.get());
    step(30);
    const Vec2 at = node->getPosition();
    node->stopAllActions();
    EXPECT_EQ(ease->getTarget(), nullptr);
    EXPECT_EQ(ease->getInnerAction()->getTarget(), nullptr);
    step(10);
    EXPECT_EQ(node->getPosition(), at);
}

} // namespace
