#pragma once

#include "engine/actions/ActionInterval.hpp"

namespace engine {

/// Turns a node to `degrees` (clockwise positive) in `duration` seconds, the short way round
/// from its rotation at the start: from 350 to 10 it turns 20 degrees clockwise. It ends at
/// exactly `degrees`, even when the turn passed through 360.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(double duration, float degrees);
    RotateTo() = default;
    bool init(double duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RotateTo* clone() const override;

    float getEndRotation() const { return end_; }

private:
    float start_ = 0.0f;
    float delta_ = 0.0f;
    float end_ = 0.0f;
};

} // namespace engine
