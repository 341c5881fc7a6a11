// Repeats with a count and for ever: exact run boundaries over long runs, the largest count,
// leftover time carried into the next run.

#include "ActionTestSupport.hpp"

#include <cstdint>
#include <limits>
#include <vector>

using namespace engine;
using namespace engine::testing_actions;

namespace {

class RepeatTest : public ActionTest {
protected:
    /// Frames (1-based) on which `counter` grew, over `frames` frames.
    std::vector<int> framesWhereCounterGrew(const int& counter, int frames) {
        std::vector<int> seen;
        int last = counter;
        for (int frame = 1; frame <= frames; ++frame) {
            step();
            if (counter != last) {
                seen.push_back(frame);
                last = counter;
            }
        }
        return seen;
    }
};

TEST_F(RepeatTest, RepeatsRunTheirCountAndEndOnTheRightFrame) {
    struct Case {
        double seconds;
        std::uint32_t times;
        int frames;
    };
    const std::vector<Case> cases{
        {0.5, 1, 30}, {0.5, 4, 120}, {0.3, 7, 126}, {0.025, 8, 12}, {1.0 / 7.0, 21, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.times << " x " << c.seconds << " s");
        node = Node::create();
        int runs = 0;
        node->runAction(Repeat::create(
            Sequence::create({DelayTime::create(c.seconds), CallFunc::create([&] { ++runs; })}), c.times));
        EXPECT_EQ(framesUntilIdle(), c.frames);
        EXPECT_EQ(runs, static_cast<int>(c.times));
    }
}

TEST_F(RepeatTest, ARunOfHalfASecondEndsOnEveryThirtiethFrameForTenMinutes) {
    int runs = 0;
    auto* repeat =
        Repeat::create(Sequence::create({DelayTime::create(0.5), CallFunc::create([&] { ++runs; })}), 2000);
    node->runAction(repeat);
    const std::vector<int> seen = framesWhereCounterGrew(runs, 36000);
    ASSERT_EQ(seen.size(), 1200u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i], static_cast<int>(30 * (i + 1))) << "run " << i + 1;
    }
    EXPECT_EQ(repeat->getCompletedRuns(), 1200u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(RepeatTest, TheLargestCountIsNotWrapped) {
    constexpr std::uint32_t kTimes = std::numeric_limits<std::uint32_t>::max();
    static_assert(kTimes == 4294967295u);
    node->setScale(1.0f);
    // The category buttons' selection pulse: 1.1 x and back in 0.3 s each, "for ever".
    auto* pulse = Sequence::create({ScaleTo::create(0.3, 1.1f), ScaleTo::create(0.3, 1.0f)});
    auto* repeat = Repeat::create(pulse, kTimes);
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->getTimes(), kTimes);
    EXPECT_DOUBLE_EQ(repeat->getDuration(), 0.6 * 4294967295.0);
    node->runAction(Sequence::create({DelayTime::create(1.5), repeat}));
    step(90); // the delay
    EXPECT_EQ(node->getScaleX(), 1.0f);
    step(18);
    EXPECT_EQ(node->getScaleX(), 1.1f);
    step(18);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(repeat->getCompletedRuns(), 1u);
    step(36 * 9);
    EXPECT_EQ(repeat->getCompletedRuns(), 10u);
    EXPECT_FALSE(repeat->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(9);
    EXPECT_NEAR(node->getScaleX(), 1.05f, 1e-5f); // halfway up in the eleventh run
}

TEST_F(RepeatTest, ARunGetsTheTimeThePreviousRunLeftInItsLastFrame) {
    int runs = 0;
    // 0.025 s is one and a half frames: runs end on frames 2, 3, 5, 6, 8, 9, ...
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.025), CallFunc::create([&] { ++runs; })})));
    EXPECT_EQ(framesWhereCounterGrew(runs, 12), (std::vector<int>{2, 3, 5, 6, 8, 9, 11, 12}));
}

TEST_F(RepeatTest, SeveralShortRunsCanEndInOneFrame) {
    int runs = 0;
    auto* repeat =
        Repeat::create(Sequence::create({DelayTime::create(0.004), CallFunc::create([&] { ++runs; })}), 10);
    node->runAction(repeat);
    step();
    EXPECT_EQ(runs, 4); // 1/60 s holds four runs of 0.004 s
    EXPECT_EQ(framesUntilIdle(), 2);
    EXPECT_EQ(runs, 10);
}

TEST_F(RepeatTest, InstantsRepeatedAllRunInTheFirstFrame) {
    int calls = 0;
    node->runAction(Sequence::create(
        {Repeat::create(CallFunc::create([&] { ++calls; }), 5), CallFunc::create([&] { calls *= 10; })}));
    EXPECT_EQ(framesUntilIdle(), 1);
    EXPECT_EQ(calls, 50);
}

TEST_F(RepeatTest, EachRunReadsTheNodesStateAgainWhenItStarts) {
    int run = 0;
    // Every run first puts the node further out, then moves it home: the move of the second run
    // must start from where the second run put it, not from where the first one started.
    node->runAction(
        Repeat::create(Sequence::create({CallFunc::create([&] {
                                             node->setPosition({60.0f * static_cast<float>(++run), 0.0f});
                                         }),
                                         MoveTo::create(0.5, {0.0f, 0.0f})}),
                       2));
    step(15);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-4f);
    step(15);
    EXPECT_EQ(run, 2); // the second run began in frame 30, right after the first ended
    step(15);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-4f);
    EXPECT_EQ(framesUntilIdle(), 15);
    EXPECT_EQ(node->getPositionX(), 0.0f);
}

TEST_F(RepeatTest, RepeatForeverRunsUntilStoppedAndIsCountedAsRunning) {
    int runs = 0;
    auto* forever =
        RepeatForever::create(Sequence::create({DelayTime::create(0.2), CallFunc::create([&] { ++runs; })}));
    node->runAction(forever);
    const std::vector<int> seen = framesWhereCounterGrew(runs, 6000);
    ASSERT_EQ(seen.size(), 500u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i], static_cast<int>(12 * (i + 1)));
    }
    EXPECT_EQ(forever->getCompletedRuns(), 500u);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    step(12);
    EXPECT_EQ(runs, 500);
}

TEST_F(RepeatTest, RepeatForeverOfAnInstantRunsOnceAFrame) {
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    step(7);
    EXPECT_EQ(calls, 7);
}

TEST_F(RepeatTest, RepeatsOfNothingAreNotCreated) {
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
