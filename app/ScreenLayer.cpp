/*
 * Turns raw engine input into calls a screen can override, and gives screens shared ways to build
 * pictures, play effects, pulse buttons and set off bursts. The touch listener reduces a batch of
 * touches to its last one, converts that to the layer's space and hands it to touchesBegan,
 * touchesMoved or touchesEnded, which do nothing here. Key releases go through onKeyReleased,
 * which passes on the back key alone. keyListener_ is shared by listenForBackKey and
 * setKeypadEnabled, so both take the old listener off the dispatcher before storing another.
 */
#include "app/ScreenLayer.hpp"

#include "app/DebugFormats.hpp"
#include "app/ScreenMetrics.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/input/Touch.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"

namespace {

constexpr double kPressPulseHalf = 0.2;
constexpr float kPressPulseShrink = 0.9f;

} // namespace

ScreenLayer::~ScreenLayer() = default;

void ScreenLayer::touchesBegan(engine::Vec2) {}
void ScreenLayer::touchesMoved(engine::Vec2) {}
void ScreenLayer::touchesEnded(engine::Vec2) {}
void ScreenLayer::backKeyReleased() {}

// Does not look at the sound switch: with it off the effect still starts, and the effects volume
// set by GameApp::setSoundStatus keeps it silent.
unsigned ScreenLayer::playEffect(const std::string& file, bool loop) {
    return engine::Director::getInstance()->getAudio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

// Fits buttons that rest at the mean scale; one resting at another scale would be left at the mean
// and needs the overload below.
void ScreenLayer::pressPulse(engine::Node* button) {
    const float mean = ScreenMetrics::mean();
    pressPulse(button, mean, mean);
}

// Both targets are absolute, so repeated presses cannot shrink the button step by step: a rest
// scale of 1.0 goes to 0.9 and back to 1.0, in 0.4 seconds.
void ScreenLayer::pressPulse(engine::Node* button, float restScaleX, float restScaleY) {
    button->runAction(
        engine::Sequence::create({engine::ScaleTo::create(kPressPulseHalf, kPressPulseShrink * restScaleX,
                                                          kPressPulseShrink * restScaleY),
                                  engine::ScaleTo::create(kPressPulseHalf, restScaleX, restScaleY)}));
}

// The list must not be empty, since back() on an empty vector is undefined; the listeners below
// check first.
engine::Vec2 ScreenLayer::lastTouchPoint(const std::vector<engine::Touch*>& touches) const {
    const engine::Touch* touch = touches.back();
    const engine::Vec2 gl = engine::Director::getInstance()->convertToGL(touch->getLocationInView());
    return convertToNodeSpace(gl);
}

// The callbacks capture this, so the listener must not outlive the layer. Returns nullptr, with
// nothing registered, when no listener can be made.
engine::EventListenerTouchAllAtOnce* ScreenLayer::listenForTouches() {
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    if (listener == nullptr) {
        return nullptr;
    }
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
        if (!touches.empty()) {
            touchesBegan(lastTouchPoint(touches));
        }
    };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
        if (touches.empty()) {
            return;
        }
        const engine::Vec2 point = lastTouchPoint(touches);
        // Logged before the handler runs, so the point precedes any line the handler writes.
        engine::log(debugformat::kTouchMoved, static_cast<double>(point.x), static_cast<double>(point.y));
        touchesMoved(point);
    };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
        if (!touches.empty()) {
            touchesEnded(lastTouchPoint(touches));
        }
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                 this);
    return listener;
}

// Does not store the listener; the callers keep it in keyListener_ so that it can be removed
// later.
engine::EventListenerKeyboard* ScreenLayer::registerKeyListener() {
    auto* listener = engine::EventListenerKeyboard::create();
    if (listener == nullptr) {
        return nullptr;
    }
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                 this);
    return listener;
}

void ScreenLayer::listenForBackKey() {
    // Without this removal a second call would leave two listeners, and one release would reach
    // backKeyReleased twice.
    if (keyListener_) {
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(keyListener_.get());
    }
    keyListener_ = registerKeyListener();
}

void ScreenLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) {
        backKeyReleased();
    }
}

void ScreenLayer::setKeypadEnabled(bool enabled) {
    // Repeating the current state must not register the listener anew.
    if (enabled == keypadEnabled_) {
        return;
    }
    keypadEnabled_ = enabled;
    engine::EventDispatcher& dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (keyListener_) {
        dispatcher.removeEventListener(keyListener_.get());
        keyListener_.reset();
    }
    if (enabled) {
        keyListener_ = registerKeyListener();
    }
}

void ScreenLayer::enableKeypad() {
    setKeypadEnabled(true);
}

// Ends in setKeypadEnabled, so it changes nothing if the keypad is already on by then.
void ScreenLayer::scheduleEnableKeypad() {
    scheduleOnce([this] { enableKeypad(); }, kEnableKeypadDelay, kEnableKeypadKey);
}

engine::ParticleSystem* ScreenLayer::addBackgroundSparkle() {
    engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kBackgroundSparkle);
    if (sparkle == nullptr) {
        return nullptr;
    }
    // The centre of the 768 x 1024 design surface.
    sparkle->setPosition(ScreenMetrics::point(384.0f, 512.0f));
    ScreenMetrics::applyMeanScale(sparkle);
    addChild(sparkle);
    return sparkle;
}

// The burst is not added to the layer here; the caller has to do that.
engine::ParticleSystem* ScreenLayer::createCelebrationBurst() {
    engine::ParticleSystem* burst = engine::ParticleSystem::create(kCelebrationBurst);
    if (burst == nullptr) {
        return nullptr;
    }
    ScreenMetrics::applyMeanScale(burst);
    // Kept still until celebrateAt restarts it.
    burst->stopSystem();
    return burst;
}

// Accepts nullptr, so a burst that could not be created needs no check by the caller.
void ScreenLayer::celebrateAt(engine::ParticleSystem* burst, engine::Vec2 position) {
    if (burst == nullptr) {
        return;
    }
    // Moved before the restart, so the new burst begins at the new place.
    burst->setPosition(position);
    burst->resetSystem();
}

// Returns nullptr and adds nothing when the sprite cannot be made. The member name becomes the
// node's name, by which tests and the automation dump find it.
engine::Sprite* ScreenLayer::addPicture(const char* member, const std::string& file, engine::Vec2 designPoint,
                                        bool ratioScale) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setName(member);
    sprite->setPosition(ScreenMetrics::point(designPoint));
    if (ratioScale) {
        ScreenMetrics::applyRatioScale(sprite);
    } else {
        ScreenMetrics::applyMeanScale(sprite);
    }
    addChild(sprite);
    return sprite;
}
