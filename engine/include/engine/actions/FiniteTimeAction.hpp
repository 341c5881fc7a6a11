#pragma once
// Actions with a known length in seconds. Composite actions (sequences, repeats) drive their parts
// through advance(), which tells how much of a step a part did not need, so the next part can
// start inside the same frame.

#include "engine/actions/Action.hpp"

namespace engine {

class FiniteTimeAction : public Action {
public:
    /// Length in seconds (0 for instants). Never negative.
    double getDuration() const { return duration_; }

    void step(double dt) final { advance(dt); }

    /// Advances by `dt` seconds. Once the action finishes within this step, returns the part of
    /// `dt` it did not need (0 when it finished on the dot, within kTimeTolerance); the return value
    /// means nothing while isDone() is false.
    virtual double advance(double dt) = 0;

    FiniteTimeAction* clone() const override = 0;

protected:
    FiniteTimeAction() = default;
    /// Negative or NaN durations become 0.
    void setDuration(double seconds);

private:
    double duration_ = 0.0;
};

} // namespace engine
