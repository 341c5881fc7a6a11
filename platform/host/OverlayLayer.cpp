/*
 * Keeps an overlay's listeners and frame updates in step with its time on the scene, and adjusts
 * its geometry as it is drawn. Entering registers listeners that suit the input kind, and leaving
 * removes them. Handlers are looked up when an event arrives, so they can be set or replaced while
 * the overlay is up; the frame handler is the exception, as it must be there on entry for updates
 * to be scheduled.
 */
#include "platform/host/OverlayLayer.hpp"

#include "engine/input/Event.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Director.hpp"

namespace {

void setSubtreeGlobalZ(engine::Node* node, float z) {
    node->setGlobalZOrder(z);
    for (const auto& child : node->getChildren()) {
        setSubtreeGlobalZ(child.get(), z);
    }
}

} // namespace

OverlayLayer* OverlayLayer::create(const std::string& name, Input input) {
    return engine::createAutoreleasedWith(&OverlayLayer::initOverlay, name, input);
}

bool OverlayLayer::initOverlay(const std::string& name, Input input) {
    if (!engine::Layer::init()) {
        return false;
    }
    setName(name);
    input_ = input;
    // Scales about the middle of the top edge, as the scene does, so an inverse scale undoes it.
    setAnchorPoint({0.5f, 1.0f});
    return true;
}

void OverlayLayer::setDrawOrder(float globalZ) {
    // Reaches the nodes that are in the tree now; a child added afterwards keeps its own order, so
    // call this once the contents are in place.
    setSubtreeGlobalZ(this, globalZ);
}

void OverlayLayer::onEnter() {
    engine::Layer::onEnter();
    listen();
    if (onFrame_) {
        scheduleUpdate();
    }
}

void OverlayLayer::onExit() {
    stopListening();
    engine::Layer::onExit();
}

void OverlayLayer::update(float dt) {
    if (onFrame_) {
        onFrame_(dt);
    }
}

void OverlayLayer::listen() {
    // Drops what an earlier call registered, so listening twice never leaves two sets of
    // listeners.
    stopListening();
    if (input_ == Input::Nothing) {
        return;
    }
    engine::EventDispatcher& dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (input_ == Input::Everything) {
            if (onTouch_) {
                onTouch_();
            }
            return true;
        }
        // With no area set, or with it hidden, the touch is left to the game.
        if (area_ == nullptr || !area_->isVisibleInTree()) {
            return false;
        }
        return area_->getWorldBoundingBox().containsPoint(touch->getLocation());
    };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    touchListener_ = touches;
    // Keys are taken just by an overlay that takes everything; a banner leaves the back key to the
    // game.
    if (input_ == Input::Everything) {
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [](engine::KeyCode, engine::Event* event) { event->stopPropagation(); };
        keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
            event->stopPropagation();
            if (key == engine::KeyCode::Back && onBack_) {
                // The handler may dismiss this overlay; keep it alive until the call returns.
                const engine::RefPtr<OverlayLayer> keep(this);
                onBack_();
            }
        };
        dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
        keyListener_ = keys;
    }
}

void OverlayLayer::stopListening() {
    // At shutdown the director may be gone already; then there is nothing to unregister from, and
    // the references are still dropped below.
    engine::Director* director = engine::Director::peekInstance();
    if (director != nullptr) {
        if (touchListener_) {
            director->getEventDispatcher().removeEventListener(touchListener_.get());
        }
        if (keyListener_) {
            director->getEventDispatcher().removeEventListener(keyListener_.get());
        }
    }
    touchListener_.reset();
    keyListener_.reset();
}

void OverlayLayer::followParentScale() {
    const engine::Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    const float sx = parent->getScaleX();
    const float sy = parent->getScaleY();
    // A parent squeezed to 0.9 gives 1 / 0.9, about 1.111, and the product is 1 again. A scale of
    // zero has no inverse, so 1 stands in for it.
    setScale(sx != 0.0f ? 1.0f / sx : 1.0f, sy != 0.0f ? 1.0f / sy : 1.0f);
}

void OverlayLayer::visit(engine::DrawContext& context, const engine::AffineTransform& parentTransform) {
    // Set here, as the frame is drawn, so the touches of the next frame meet the same geometry.
    followParentScale();
    engine::Director* director = engine::Director::peekInstance();
    // Returning before the base call leaves out the overlay and its children while a capture is
    // pending; the scale above is still kept up to date for touches.
    if (director != nullptr && director->hasPendingCapture()) {
        return;
    }
    engine::Layer::visit(context, parentTransform);
}
