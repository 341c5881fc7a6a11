#pragma once

#include "engine/actions/ActionInterval.hpp"

namespace engine {

/// Scales a node from its scale at the start of the action to a uniform or per-axis scale in
/// `duration` seconds.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(double duration, float scale);
    static ScaleTo* create(double duration, float scaleX, float scaleY);
    ScaleTo() = default;
    bool init(double duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    ScaleTo* clone() const override;

    float getEndScaleX() const { return endX_; }
    float getEndScaleY() const { return endY_; }

private:
    float startX_ = 1.0f;
    float startY_ = 1.0f;
    float endX_ = 1.0f;
    float endY_ = 1.0f;
};

} // namespace engine
