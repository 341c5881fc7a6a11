#pragma once

#include "engine/actions/Action.hpp"
#include "engine/actions/FiniteTimeAction.hpp"

#include <cstdint>

namespace engine {

/// Runs an action again and again until it is stopped; it is never done. Each run restarts the
/// action (which reads the node's state again) with the time the previous run left over in its
/// last frame. An action of no length runs once a frame.
class RepeatForever : public Action {
public:
    /// Runs that may start within one step; the rest of the step's time is dropped.
    static constexpr std::uint32_t kMaxRunsPerStep = 1u << 16;

    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever() = default;
    bool init(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    RepeatForever* clone() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    /// Runs finished since the start.
    std::uint64_t getCompletedRuns() const { return completed_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    std::uint64_t completed_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace engine
