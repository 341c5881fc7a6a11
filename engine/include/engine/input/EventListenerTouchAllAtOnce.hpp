#pragma once

#include "engine/input/EventListener.hpp"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

/// Hears every touch not taken by a swallowing one-by-one listener (menus), all fingers of one
/// phase together in one list.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;
    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
    bool init() { return true; }

    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;
};

} // namespace engine
