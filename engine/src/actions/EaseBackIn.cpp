/*
 * Bends the progress of an inner action, which is driven through update() alone, so its own clock
 * does not advance.
 */
#include "engine/actions/EaseBackIn.hpp"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createAutoreleased<EaseBackIn>(action);
}

bool EaseBackIn::init(ActionInterval* action) {
    if (action == nullptr) {
        return false;
    }
    inner_ = action;
    setDuration(action->getDuration());
    return true;
}

double EaseBackIn::curve(double t) {
    // Gives 0 at 0 and 1 at 1. With a positive kOvershoot it is negative while t is below
    // kOvershoot / (kOvershoot + 1), so the inner action first backs away from its start.
    return t * t * ((kOvershoot + 1.0) * t - kOvershoot);
}

void EaseBackIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseBackIn::stop() {
    if (getTarget() != nullptr) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void EaseBackIn::update(float progress) {
    // At the end the inner action gets exactly 1, so it lands on its end value.
    inner_->update(progress >= 1.0f ? 1.0f : static_cast<float>(curve(static_cast<double>(progress))));
}

EaseBackIn* EaseBackIn::clone() const {
    // The copy gets its own inner action, as running state cannot be shared.
    return create(inner_->clone());
}

} // namespace engine
