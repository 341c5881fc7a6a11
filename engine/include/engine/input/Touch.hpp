#pragma once

#include "engine/scene/Geometry.hpp"

namespace engine {

/// One finger. Locations in view space are design points with the origin at the top-left and y
/// growing downwards (as windows report them); getLocation() gives GL space (origin bottom-left).
class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 viewPoint) : id_(id), start_(viewPoint), previous_(viewPoint), current_(viewPoint) {}

    int getId() const { return id_; }
    Vec2 getLocationInView() const { return current_; }
    Vec2 getPreviousLocationInView() const { return previous_; }
    Vec2 getStartLocationInView() const { return start_; }
    /// GL space (design points, origin bottom-left).
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    /// getLocation() - getPreviousLocation().
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

    void moveTo(Vec2 viewPoint) {
        previous_ = current_;
        current_ = viewPoint;
    }

private:
    int id_ = 0;
    Vec2 start_;
    Vec2 previous_;
    Vec2 current_;
};

} // namespace engine
