/*
 * Plays an Animation on a sprite by swapping its texture as time passes. ActionInterval::advance()
 * hands elapsed seconds straight to updateElapsed(), while update() first turns a progress value,
 * such as one from an easing action, back into seconds. Both end in showFrame(), which touches the
 * sprite only when the frame changes.
 */
#include "engine/actions/Animate.hpp"

#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"

#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (animation == nullptr) {
        return false;
    }
    animation_ = animation;
    setDuration(animation->getDuration());
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 matches no index, so a restart sets the first texture again even if that frame was the
    // last one shown.
    shown_ = -1;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (target != nullptr && sprite_ == nullptr && !warned_) {
        warned_ = true;
        log("engine: a frame animation runs on a sprite; node \"%s\" is a %s", target->getName().c_str(),
            target->typeName());
    }
    showFrame(0);
}

void Animate::stop() {
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::updateElapsed(double elapsed) {
    const double delay = animation_->getDelayPerUnit();
    // Without a delay the division below has no meaning; the first frame then stays until update()
    // gets 1 and shows the last.
    if (delay <= 0.0) {
        return;
    }
    // Counted in whole frame periods in double precision: frame i is due at i x delay, and a
    // step landing on that moment up to a few ulps early still shows it.
    const double frame = std::floor((elapsed + kTimeTolerance) / delay);
    // With a delay of 0.1 s, 0.25 s gives floor(2.5) = 2, the third file.
    showFrame(frame > 0.0 ? static_cast<std::size_t>(frame) : 0);
}

void Animate::update(float progress) {
    const std::size_t count = animation_->getFrameCount();
    if (progress >= 1.0f) {
        if (count > 0) {
            showFrame(count - 1);
        }
        return;
    }
    updateElapsed(static_cast<double>(progress) * getDuration());
}

void Animate::showFrame(std::size_t index) {
    const auto& frames = animation_->getFrameFiles();
    if (sprite_ == nullptr || frames.empty()) {
        return;
    }
    if (index >= frames.size()) {
        index = frames.size() - 1;
    }
    if (static_cast<long>(index) == shown_) {
        return;
    }
    shown_ = static_cast<long>(index);
    sprite_->setTexture(frames[index]);
}

Animate* Animate::clone() const {
    return create(animation_.get());
}

} // namespace engine
