#pragma once
// An action spread over its duration: it counts the time run since its first step and applies
// the state reached at that point through update().

#include "engine/actions/FiniteTimeAction.hpp"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    /// Resets the clock; subclasses read the node's start state here.
    void startWithTarget(Node* target) override;
    /// Adds `dt` to the clock (the first step's dt counts). When the duration is reached (within
    /// kTimeTolerance) applies update(1) and finishes; a 0 s action finishes on its first step.
    double advance(double dt) override;
    bool isDone() const override { return done_; }

    /// Applies the state at `progress` of the way: 0 is the start, 1 exactly the end value.
    /// Easing curves may pass values a little outside 0..1.
    virtual void update(float progress) = 0;

    /// Seconds run since the start.
    double getElapsed() const { return elapsed_; }

    ActionInterval* clone() const override = 0;

protected:
    ActionInterval() = default;

    /// Applies the state `elapsed` seconds after the start, before the end; the default passes
    /// the fraction of the duration to update(). Actions that count whole periods override it so
    /// the boundaries stay exact in double precision.
    virtual void updateElapsed(double elapsed);
    void setDone(bool done) { done_ = done; }
    /// For actions that drive their own clock (sequences, repeats) and keep getElapsed() true.
    void setElapsed(double elapsed) { elapsed_ = elapsed; }

    /// `from` + (`to` - `from`) * `progress`, and exactly `to` at progress 1 (the sum rounded
    /// in float could miss it by an ulp).
    static float interpolate(float from, float to, float progress) {
        return progress >= 1.0f ? to : from + (to - from) * progress;
    }

private:
    double elapsed_ = 0.0;
    bool done_ = false;
};

} // namespace engine
