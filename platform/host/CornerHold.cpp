/*
 * Follows one finger in the top-right corner and runs a callback once it has stayed still long
 * enough. The touch handlers start and end the tracking, follow() adds up frame time while it
 * lasts, and showRing() draws how far it has come. Lifting, wandering off, leaving the screen and
 * completing the hold all go through stop(), so the next hold starts from zero.
 */
#include "platform/host/CornerHold.hpp"

#include "app/DesignSize.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Sprite.hpp"
#include "platform/host/OverlayPictures.hpp"

#include <cmath>

namespace {

// The ring is drawn again only when its fill moves on by a step: 30 pictures for a whole hold.
constexpr int kRingSteps = 30;
constexpr float kRingDiameter = 84.0f;

} // namespace

CornerHold* CornerHold::create(std::function<void()> onHeld) {
    return engine::createAutoreleasedWith(&CornerHold::initHold, std::move(onHeld));
}

bool CornerHold::initHold(std::function<void()> onHeld) {
    if (!initOverlay("grownUpsCornerHold", Input::Nothing)) {
        return false;
    }
    onHeld_ = std::move(onHeld);
    setFrameHandler([this](float dt) { follow(dt); });
    return true;
}

bool CornerHold::inCorner(engine::Vec2 point) {
    return point.x >= kDesignSize.width - kSide && point.x <= kDesignSize.width &&
           point.y >= kDesignSize.height - kSide && point.y <= kDesignSize.height;
}

void CornerHold::onEnter() {
    OverlayLayer::onEnter();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Watching only: the game below hears every touch as if the corner were not there.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // One finger at a time: a second one is declined here and leaves the first one's hold
        // running.
        if (tracking_ || !inCorner(touch->getLocation())) {
            return false;
        }
        tracking_ = true;
        touchId_ = touch->getId();
        start_ = touch->getLocation();
        held_ = 0.0;
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (!tracking_ || touch->getId() != touchId_) {
            return;
        }
        const engine::Vec2 at = touch->getLocation();
        const float dx = at.x - start_.x;
        const float dy = at.y - start_.y;
        // Measured from where the finger came down, not from its last place, so slow drifting adds
        // up: 10 across and 12 up is about 15.6 and still counts, 10 and 13 is about 16.4 and ends
        // the hold. After that the finger has to come down again, as only onTouchBegan starts
        // tracking.
        if (std::sqrt(dx * dx + dy * dy) > kStillPoints || !inCorner(at)) {
            stop();
        }
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (touch->getId() == touchId_) {
            stop();
        }
    };
    listener->onTouchCancelled = listener->onTouchEnded;
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                 this);
    listener_ = listener;
}

void CornerHold::onExit() {
    if (listener_) {
        if (engine::Director* director = engine::Director::peekInstance()) {
            director->getEventDispatcher().removeEventListener(listener_.get());
        }
        listener_.reset();
    }
    // A scene replaced under the finger takes the hold with it: the new screen starts afresh.
    stop();
    OverlayLayer::onExit();
}

void CornerHold::follow(float dt) {
    if (!tracking_) {
        return;
    }
    held_ += static_cast<double>(dt);
    // The tolerance lets a sum of frame times that rounding left a hair under three seconds count
    // now instead of a frame later.
    if (held_ >= kHoldSeconds - engine::kTimeTolerance) {
        // Reset before the handler runs: the ring is gone by then, and a finger that stays down
        // cannot set it off again.
        stop();
        if (onHeld_) {
            // The handler may take this layer off the screen; keep it until the call returns.
            const engine::RefPtr<CornerHold> keep(this);
            onHeld_();
        }
        return;
    }
    if (held_ >= kRingAfterSeconds - engine::kTimeTolerance) {
        showRing();
    }
}

void CornerHold::showRing() {
    const double fraction = held_ / kHoldSeconds;
    // Each step is 0.1 s of holding: at 1.5 s the fraction is 0.5 and the step 15, a half-full
    // ring. Frames within the same step return below without a new picture.
    const int step = static_cast<int>(std::floor(fraction * kRingSteps));
    if (step == ringStep_ && ring_ != nullptr) {
        return;
    }
    ringStep_ = step;
    engine::Texture* picture =
        OverlayPictures::holdRing(static_cast<float>(step) / static_cast<float>(kRingSteps), kRingDiameter);
    if (ring_ == nullptr) {
        ring_ = engine::Sprite::createWithTexture(picture);
        ring_->setName("grownUpsCornerRing");
        addChild(ring_);
        // Added while the layer is already on screen, so the ring is given the layer's own draw
        // order here.
        ring_->setGlobalZOrder(getGlobalZOrder());
    } else {
        ring_->setTexture(picture);
    }
    ring_->setPosition(start_);
}

void CornerHold::stop() {
    tracking_ = false;
    touchId_ = -1;
    held_ = 0.0;
    // No real step is -1, so the next hold draws its ring afresh.
    ringStep_ = -1;
    if (ring_ != nullptr) {
        ring_->removeFromParent();
        // The layer's child list held the ring, so the pointer must not be used after the removal.
        ring_ = nullptr;
    }
}
