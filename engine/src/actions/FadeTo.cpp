/*
 * Fades the target from the opacity it has at the start to a fixed end value.
 */
#include "engine/actions/FadeTo.hpp"

#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

FadeTo* FadeTo::create(double duration, std::uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(double duration, std::uint8_t opacity) {
    setDuration(duration);
    end_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        // Read at the start rather than at creation, so a fade that follows another action
        // continues from what that one left.
        start_ = target->getOpacity();
    }
}

void FadeTo::update(float progress) {
    Node* target = getTarget();
    if (target == nullptr) {
        return;
    }
    // Sets the end value directly, free of interpolation rounding.
    if (progress >= 1.0f) {
        target->setOpacity(end_);
        return;
    }
    // Rounded to the nearest step; an easing curve's overshoot is held inside the byte range.
    const float value = interpolate(static_cast<float>(start_), static_cast<float>(end_), progress);
    // 127.5 becomes 128. Without the clamp, -20 would wrap to 236 and flash almost opaque.
    target->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), end_);
}

} // namespace engine
