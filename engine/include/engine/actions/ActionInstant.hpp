#pragma once
// An action of no length: it does its work once, on its first step, and passes the whole step
// on, so instants inside a sequence take no time.

#include "engine/actions/FiniteTimeAction.hpp"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    /// Runs execute() once and hands back all of `dt`.
    double advance(double dt) override;
    bool isDone() const override { return done_; }

    ActionInstant* clone() const override = 0;

protected:
    ActionInstant() = default;
    /// The work; runs with the target set.
    virtual void execute() = 0;

private:
    bool done_ = false;
};

} // namespace engine
