#pragma once

#include "engine/scene/Layer.hpp"

#include <initializer_list>
#include <vector>

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

/// A full-screen container of menu items that takes the touches meant for them. While it runs it
/// has a swallowing one-by-one touch listener on itself: a touch that begins on a visible, enabled
/// item (the topmost one where several overlap) belongs to the menu for its whole life and reaches
/// no listener after it; any other touch passes on untouched. The pressed item is shown selected
/// while the finger is over it and is activated when the finger is lifted over it.
///
/// Items are the MenuItem children; other children are drawn but never touched. Placed at (0, 0)
/// the menu covers the screen, so items' positions are screen positions.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    /// The items are added in order, so later ones draw (and are hit-tested) above earlier ones.
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    const char* typeName() const override { return "menu"; }

    /// A disabled menu takes no touches; a press in progress on it comes to nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    /// The item under a press in progress, or nullptr.
    MenuItem* getPressedItem() const { return pressed_.get(); }
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    void onEnter() override;
    void onExit() override;

private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    /// Whether the menu can take touches now: enabled and visible up to the root.
    bool acceptsTouches() const;
    /// The topmost visible, enabled item whose box holds the touch, or nullptr.
    MenuItem* itemForTouch(const Touch* touch) const;
    /// Whether the touch is over the pressed item and that item can still be activated.
    bool pressedItemHolds(const Touch* touch) const;
    void releasePress();

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> pressed_;
    int pressedTouchId_ = 0;
    bool enabled_ = true;
};

} // namespace engine
