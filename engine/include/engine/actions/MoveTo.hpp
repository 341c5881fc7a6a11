#pragma once

#include "engine/actions/ActionInterval.hpp"
#include "engine/scene/Geometry.hpp"

namespace engine {

/// Moves a node in a straight line from wherever it is when the action starts to `position`
/// (parent space, design points) in `duration` seconds.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(double duration, Vec2 position);
    MoveTo() = default;
    bool init(double duration, Vec2 position);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    MoveTo* clone() const override;

    Vec2 getEndPosition() const { return end_; }

private:
    Vec2 start_;
    Vec2 end_;
};

} // namespace engine
