// The fixed-step loop's one stall policy: whole steps from the wall time a turn brings, at most
// four a turn, and what is owed beyond a step after that let go.
#include "platform/host/StepClock.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Turns {
    std::string name;
    std::vector<double> gaps;
    /// Steps taken in each turn.
    std::vector<int> steps;
    /// Seconds owed after the last turn.
    double owedAfter;
};

class StepClockTurns : public ::testing::TestWithParam<Turns> {};

TEST_P(StepClockTurns, TakeTheStepsTheGapsHold) {
    const Turns& turns = GetParam();
    StepClock clock;
    std::vector<int> taken;
    for (const double gap : turns.gaps) {
        clock.addTime(gap);
        int steps = 0;
        while (clock.stepDue()) {
            clock.stepTaken();
            ++steps;
        }
        clock.endTurn();
        taken.push_back(steps);
    }
    EXPECT_EQ(taken, turns.steps);
    EXPECT_NEAR(clock.owed(), turns.owedAfter, 1e-9);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Gaps, StepClockTurns,
    ::testing::Values(
        Turns{"sixty_hertz", {1.0 / 60, 1.0 / 60, 1.0 / 60}, {1, 1, 1}, 0.0},
        Turns{"a_hundred_and_twenty_hertz", {1.0 / 120, 1.0 / 120, 1.0 / 120, 1.0 / 120}, {0, 1, 0, 1}, 0.0},
        Turns{"short_turns_add_up", {0.010, 0.010, 0.010}, {0, 1, 0}, 0.030 - 1.0 / 60},
        Turns{"thirty_hertz", {0.034, 0.034}, {2, 2}, 0.068 - 4.0 / 60},
        // A hidden tab or a suspended machine: four steps, then one step's worth is kept.
        Turns{"a_long_gap", {600.0}, {4}, 1.0 / 60},
        Turns{"after_a_long_gap", {600.0, 1.0 / 60}, {4, 2}, 0.0},
        // A device too slow for sixty a second plays slower rather than jumping.
        Turns{"ten_hertz", {0.1, 0.1, 0.1}, {4, 4, 4}, 1.0 / 60},
        Turns{"a_clock_that_went_back", {-5.0, 1.0 / 60}, {0, 1}, 0.0},
        Turns{"not_a_number", {kNaN, 1.0 / 60}, {0, 1}, 0.0}),
    [](const ::testing::TestParamInfo<Turns>& each) { return each.param.name; });

TEST(StepClock, HoldingForgetsWhatWasOwed) {
    StepClock clock;
    clock.addTime(0.012);
    clock.hold();
    EXPECT_DOUBLE_EQ(clock.owed(), 0.0);
    clock.addTime(0.012);
    EXPECT_FALSE(clock.stepDue()) << "the held 12 ms came back";
}

} // namespace
