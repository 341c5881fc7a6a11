/*
 * Keeps the balance of wall time owed to the game, in the order addTime, stepDue and stepTaken in
 * a loop, then endTurn.
 */
#include "platform/host/StepClock.hpp"

#include "engine/scene/FixedStep.hpp"

#include <algorithm>

void StepClock::addTime(double seconds) {
    // NaN and a clock that went backwards add nothing.
    owed_ += seconds > 0.0 ? seconds : 0.0;
    stepsThisTurn_ = 0;
}

void StepClock::hold() {
    owed_ = 0.0;
    stepsThisTurn_ = 0;
}

bool StepClock::stepDue() const {
    return stepsThisTurn_ < kMaxStepsPerTurn && owed_ >= engine::kStepSeconds;
}

void StepClock::stepTaken() {
    owed_ = std::max(0.0, owed_ - engine::kStepSeconds);
    ++stepsThisTurn_;
}

void StepClock::endTurn() {
    // After a gap of 0.1 s, four steps leave about 0.033 s owed, cut here to one step.
    owed_ = std::min(owed_, engine::kStepSeconds);
    stepsThisTurn_ = 0;
}
