#pragma once

#include "engine/actions/ActionInterval.hpp"

#include <cstdint>

namespace engine {

/// Runs an action `times` times in a row (any 32-bit count; 4294967295 runs, in effect, without
/// end). Each run restarts the action, which reads the node's state again, and gets the time the
/// previous run left over in its last frame. Timing is counted per run, never from the total
/// length, so the millionth run is as exact as the first.
class Repeat : public ActionInterval {
public:
    /// Runs that may start within one step; the rest of the step's time waits for the next one.
    /// Only actions of (almost) no length ever reach it.
    static constexpr std::uint32_t kMaxRunsPerStep = 1u << 16;

    static Repeat* create(FiniteTimeAction* action, std::uint32_t times);
    Repeat() = default;
    bool init(FiniteTimeAction* action, std::uint32_t times);

    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    /// For easing curves: runs forward to `progress` of times x the action's duration. At 1 the
    /// action ends at its end value; if many runs were still to go only the last one is played.
    void update(float progress) override;
    Repeat* clone() const override;

    std::uint32_t getTimes() const { return times_; }
    /// Runs finished so far.
    std::uint32_t getCompletedRuns() const { return completed_; }
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    double run(double dt);

    RefPtr<FiniteTimeAction> inner_;
    std::uint32_t times_ = 0;
    std::uint32_t completed_ = 0;
    double carried_ = 0.0;
    std::uint64_t generation_ = 0;
};

} // namespace engine
