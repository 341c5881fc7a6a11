/*
 * Turns a node from the rotation it has when the action starts to a given angle, by the shorter
 * way round.
 */
#include "engine/actions/RotateTo.hpp"

#include "engine/scene/Node.hpp"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(double duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(double duration, float degrees) {
    setDuration(duration);
    end_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        start_ = target->getRotation();
        // remainder() lands in [-180, 180]: the shorter of the two ways round.
        delta_ = static_cast<float>(
            std::remainder(static_cast<double>(end_) - static_cast<double>(start_), 360.0));
    }
}

void RotateTo::update(float progress) {
    if (Node* target = getTarget()) {
        // From 350 to 10, delta_ is 20 and halfway gives 360; the last update sets end_ itself, so
        // the node finishes at 10, not 370.
        target->setRotation(progress >= 1.0f ? end_ : start_ + delta_ * progress);
    }
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), end_);
}

} // namespace engine
