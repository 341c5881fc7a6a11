/*
 * Makes an autoreleased keyboard listener, which hears nothing until it is registered.
 */
#include "engine/input/EventListenerKeyboard.hpp"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

} // namespace engine
