/*
 * Lets one finger at a time press the menu items that are direct children of this node. A touch
 * that begins on a usable item is claimed and its id remembered; later events with that id toggle
 * the item's selected look, and lifting the finger while still over the item activates it. The
 * listener is built during init but registered only between onEnter and onExit, and every way a
 * press can end goes through releasePress.
 */
#include "engine/ui/Menu.hpp"

#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Director.hpp"
#include "engine/ui/MenuItem.hpp"

namespace engine {

Menu* Menu::create() {
    return createAutoreleased<Menu>();
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleasedWith(&Menu::initWithArray, items);
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    listener_ = EventListenerTouchOneByOne::create();
    if (!listener_) {
        return false;
    }
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    for (MenuItem* item : items) {
        addChild(item);
    }
    return true;
}

Menu::~Menu() {
    if (listener_) {
        // The callbacks point at this menu; nothing may reach them once it is gone.
        listener_->onTouchBegan = nullptr;
        listener_->onTouchMoved = nullptr;
        listener_->onTouchEnded = nullptr;
        listener_->onTouchCancelled = nullptr;
    }
}

void Menu::onEnter() {
    Layer::onEnter();
    // The check keeps the listener from being added twice; onExit makes the matching removal.
    if (listener_ && !listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                             this);
    }
}

void Menu::onExit() {
    // A press cut short by leaving the scene must not leave its item selected, and with no press
    // held, later events of that finger are ignored.
    releasePress();
    if (listener_ && listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher().removeEventListener(listener_.get());
    }
    Layer::onExit();
}

bool Menu::acceptsTouches() const {
    return enabled_ && isVisibleInTree();
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const AffineTransform toWorld = getNodeToWorldTransform();
    // A zero determinant means the transform has no inverse, so the touch could not be converted
    // to node space. A scale of 0 in x, for instance, makes a and b 0.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) {
        return nullptr; // squashed to nothing: no point of the screen is on it
    }
    const Vec2 point = convertTouchToNodeSpace(touch);
    const auto& children = getChildren();
    // Later children draw on top, so they are asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        // A hidden or disabled item does not block the touch: the search goes on to the items
        // beneath it.
        if (item != nullptr && item->isVisible() && item->isEnabled() && item->rect().containsPoint(point)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::pressedItemHolds(const Touch* touch) const {
    // The item may have been removed, hidden or disabled since the press began, so everything is
    // checked again, not just the position.
    if (!pressed_ || pressed_->getParent() != this || !pressed_->isVisible() || !pressed_->isEnabled() ||
        !acceptsTouches()) {
        return false;
    }
    const AffineTransform toWorld = getNodeToWorldTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) {
        return false;
    }
    return pressed_->rect().containsPoint(convertTouchToNodeSpace(touch));
}

void Menu::releasePress() {
    if (pressed_) {
        // The member is emptied before unselected() runs, so code called from there finds no press
        // in progress, while the local reference keeps the item alive until the call returns.
        const RefPtr<MenuItem> item = std::move(pressed_);
        pressed_.reset();
        if (item->isSelected()) {
            item->unselected();
        }
    }
}

bool Menu::onTouchBegan(Touch* touch, Event* /*event*/) {
    // One finger at a time: a second finger while one presses an item is not the menu's.
    if (pressed_ || !acceptsTouches()) {
        return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (item == nullptr) {
        return false;
    }
    pressed_ = item;
    pressedTouchId_ = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!pressed_ || touch->getId() != pressedTouchId_) {
        return;
    }
    // Sliding off the item deselects it and sliding back selects it again, without ending the
    // press. The isSelected checks limit the calls to actual changes.
    const bool inside = pressedItemHolds(touch);
    if (inside && !pressed_->isSelected()) {
        pressed_->selected();
    } else if (!inside && pressed_->isSelected()) {
        pressed_->unselected();
    }
}

void Menu::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (!pressed_ || touch->getId() != pressedTouchId_) {
        return;
    }
    // The callback may take the menu out of the scene; it must outlive this handler.
    const RefPtr<Menu> keepAlive(this);
    const RefPtr<MenuItem> item = pressed_;
    // This must come before releasePress, which clears the pressed item that the test reads.
    const bool inside = pressedItemHolds(touch);
    // The press ends before the item is activated, so its callback meets an unselected item and a
    // menu free to take a new touch.
    releasePress();
    if (inside) {
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch, Event* /*event*/) {
    // A cancelled touch only drops the press; the item is not activated, even if the finger is
    // still over it.
    if (pressed_ && touch->getId() == pressedTouchId_) {
        releasePress();
    }
}

} // namespace engine
