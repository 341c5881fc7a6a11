#pragma once

#include "engine/actions/ActionInterval.hpp"

namespace engine {

/// Plays an interval action along the back-in curve t*t*((s+1)*t - s) with overshoot s = 1.70158:
/// it first pulls back a little behind the start (about 10 % of the way, deepest at t = 0.42),
/// then speeds up into the end value, which it reaches exactly. Same duration as the inner action.
class EaseBackIn : public ActionInterval {
public:
    static constexpr double kOvershoot = 1.70158;

    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn() = default;
    bool init(ActionInterval* action);

    /// The curve itself: 0 at 0 and 1 at 1; below 0 for t < s/(s+1) ~ 0.63, deepest (about -0.1)
    /// at t = 2s/(3(s+1)) ~ 0.42.
    static double curve(double t);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    EaseBackIn* clone() const override;

    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
};

} // namespace engine
