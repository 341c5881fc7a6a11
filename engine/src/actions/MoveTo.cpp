/*
 * Moves the target from where it stands at the start to a fixed end position.
 */
#include "engine/actions/MoveTo.hpp"

#include "engine/scene/Node.hpp"

namespace engine {

MoveTo* MoveTo::create(double duration, Vec2 position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(double duration, Vec2 position) {
    setDuration(duration);
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        // Taken on each start, so a repeated move sets out from wherever the node is by then.
        start_ = target->getPosition();
    }
}

void MoveTo::update(float progress) {
    if (Node* target = getTarget()) {
        // Progress is not clamped here, so an easing curve may pass values outside 0 to 1.
        target->setPosition(interpolate(start_.x, end_.x, progress), interpolate(start_.y, end_.y, progress));
    }
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), end_);
}

} // namespace engine
