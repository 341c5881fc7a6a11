/*
 * An event listener of Type::Keyboard whose press and release handlers are two std::function
 * fields, both empty until someone assigns them.
 */
#pragma once

#include "engine/EventListener.hpp"
#include "engine/KeyCode.hpp"

#include <functional>

namespace engine {

class Event;

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

} // namespace engine
