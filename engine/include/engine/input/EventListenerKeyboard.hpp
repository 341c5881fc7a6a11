/*
 * Holds separate callbacks for key presses and releases, under the Keyboard type tag that sets it
 * apart from touch listeners.
 */
#pragma once

#include "engine/input/EventListener.hpp"
#include "engine/input/KeyCode.hpp"

#include <functional>

namespace engine {

class Event;

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    bool init() { return true; }

    // Both callbacks start empty, and calling an empty std::function throws.
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

} // namespace engine
