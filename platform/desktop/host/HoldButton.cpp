/*
 * Counts how long one finger rests on a picture and fires a callback when the time is reached. The
 * touch listener set up on entering the scene only records or drops the finger; update() adds the
 * frame times and decides when the hold is complete. Both work on the same finger id and held
 * time, and reset() is the one way back to an idle button.
 */
#include "platform/desktop/host/HoldButton.hpp"

#include "engine/Director.hpp"
#include "engine/Sprite.hpp"
#include "engine/Touch.hpp"

HoldButton* HoldButton::create(engine::Texture* picture, engine::Texture* barPicture, double seconds,
                               std::function<void()> onHeld) {
    return engine::createAutoreleasedWith(&HoldButton::initHold, picture, barPicture, seconds,
                                          std::move(onHeld));
}

bool HoldButton::initHold(engine::Texture* picture, engine::Texture* barPicture, double seconds,
                          std::function<void()> onHeld) {
    engine::Sprite* face = engine::Sprite::createWithTexture(picture);
    // Without a face there is no size to hit-test against, so creation fails; a missing bar is
    // tolerated, and showProgress() then does nothing.
    if (face == nullptr) {
        return false;
    }
    holdSeconds_ = seconds;
    onHeld_ = std::move(onHeld);
    const engine::Size size = face->getContentSize();
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    face->setAnchorPoint({0.0f, 0.0f});
    face->setPosition(0.0f, 0.0f);
    addChild(face);
    bar_ = engine::Sprite::createWithTexture(barPicture);
    if (bar_ != nullptr) {
        bar_->setName("gateProgress");
        // Anchored by its top left corner, the bar hangs 12 units below the face and grows
        // rightwards as its x scale rises.
        bar_->setAnchorPoint({0.0f, 1.0f});
        bar_->setPosition(0.0f, -12.0f);
        addChild(bar_);
    }
    showProgress();
    return true;
}

void HoldButton::onEnter() {
    engine::Node::onEnter();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (done_) {
            return false;
        }
        // Checked before the bounds, so a second finger counts even when it lands beside the
        // button. The reset also forgets the first finger: its later moves no longer match, and it
        // has to lift and press again.
        if (fingerId_ >= 0) {
            // A second finger: mashing is not holding.
            reset();
            return false;
        }
        if (!isVisibleInTree() || !getWorldBoundingBox().containsPoint(touch->getLocation())) {
            return false;
        }
        fingerId_ = touch->getId();
        held_ = 0.0;
        showProgress();
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (touch->getId() == fingerId_ && !getWorldBoundingBox().containsPoint(touch->getLocation())) {
            reset();
        }
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (touch->getId() == fingerId_) {
            reset();
        }
    };
    listener->onTouchCancelled = listener->onTouchEnded;
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                 this);
    // Kept so that onExit() can remove exactly this listener, whose lambdas hold a bare pointer to
    // the button.
    listener_ = listener;
    scheduleUpdate();
}

void HoldButton::onExit() {
    if (listener_) {
        if (engine::Director* director = engine::Director::peekInstance()) {
            director->getEventDispatcher().removeEventListener(listener_.get());
        }
        listener_.reset();
    }
    // A hold cut short by leaving the scene must not carry on at the next entry. done_ is left as
    // it is.
    reset();
    engine::Node::onExit();
}

void HoldButton::reset() {
    fingerId_ = -1;
    held_ = 0.0;
    showProgress();
}

void HoldButton::showProgress() {
    if (bar_ != nullptr) {
        const float width = bar_->getContentSize().width;
        const float full = getContentSize().width;
        // Scales the bar relative to the button, not to its own picture: at half the hold, a 220
        // wide bar under a 440 wide button gets 0.5 * 440 / 220 = 1. A bar of zero width would
        // divide by zero, hence the check.
        bar_->setScaleX(width > 0.0f ? static_cast<float>(progress()) * full / width : 0.0f);
    }
}

void HoldButton::update(float dt) {
    if (fingerId_ < 0 || done_) {
        return;
    }
    held_ += static_cast<double>(dt);
    showProgress();
    // The tiny allowance keeps rounding in the summed frame times from costing one more frame.
    if (held_ >= holdSeconds_ - 1e-9) {
        // Set before the handler runs and not cleared afterwards, so onHeld_ fires at most once
        // per button.
        done_ = true;
        fingerId_ = -1;
        // The handler may take the gate (and this button) off the screen.
        const engine::RefPtr<HoldButton> keep(this);
        if (onHeld_) {
            onHeld_();
        }
    }
}
