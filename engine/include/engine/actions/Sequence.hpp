#pragma once

#include "engine/actions/ActionInterval.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

/// Runs its steps one after another. A step that finishes inside a frame hands the rest of that
/// frame's time to the next step, so a sequence of two 0.25 s moves ends on the same frame as one
/// 0.5 s move; steps of no length (show, hide, calls, 0 s tweens) run in order without taking time.
/// The duration is the sum of the steps' durations. Null steps are left out.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> steps);
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    Sequence() = default;
    bool init(const std::vector<FiniteTimeAction*>& steps);

    /// Starts the first step (which reads the node's state now); later steps start when they
    /// are reached and read the state then.
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    /// For easing curves: runs the steps forward to `progress` of the whole duration. Where the
    /// curve goes back it shows the state inside the running step without undoing finished steps.
    void update(float progress) override;
    Sequence* clone() const override;

    std::size_t getStepCount() const { return steps_.size(); }
    /// Index of the step running now (getStepCount() once all are done).
    std::size_t getCurrentStepIndex() const { return current_; }

private:
    /// Feeds `dt` to the running step and the ones after it; returns the time left when the last
    /// one finishes.
    double run(double dt);

    std::vector<RefPtr<FiniteTimeAction>> steps_;
    std::size_t current_ = 0;
    // steps_[current_] while one runs: one pointer less to chase on every frame.
    FiniteTimeAction* running_ = nullptr;
    // Bumped by every start and stop: a step's callback that stops this sequence ends the loop.
    std::uint64_t generation_ = 0;
};

} // namespace engine
