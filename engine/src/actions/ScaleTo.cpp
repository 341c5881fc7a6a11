/*
 * Scales a node on each axis from the scale it has when the action starts to a given one, in step
 * with the progress.
 */
#include "engine/actions/ScaleTo.hpp"

#include "engine/scene/Node.hpp"

namespace engine {

ScaleTo* ScaleTo::create(double duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(double duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(double duration, float scaleX, float scaleY) {
    setDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
}

void ScaleTo::update(float progress) {
    if (Node* target = getTarget()) {
        target->setScale(interpolate(startX_, endX_, progress), interpolate(startY_, endY_, progress));
    }
}

ScaleTo* ScaleTo::clone() const {
    // Only the end scales and the duration are handed on; the copy reads its start scales when it
    // is started itself.
    return create(getDuration(), endX_, endY_);
}

} // namespace engine
