/*
 * Makes an autoreleased single-touch listener, which hears nothing until it is registered.
 */
#include "engine/input/EventListenerTouchOneByOne.hpp"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

} // namespace engine
