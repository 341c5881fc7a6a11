#pragma once

#include "engine/input/EventListener.hpp"

#include <functional>

namespace engine {

class Event;
class Touch;

/// Hears one finger at a time. Only a listener whose onTouchBegan returned true hears that
/// finger's moves and end; with swallowing on, such a finger reaches no listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool swallowTouches_ = false;
};

} // namespace engine
