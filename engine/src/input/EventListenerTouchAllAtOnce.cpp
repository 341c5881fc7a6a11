/*
 * Makes an autoreleased listener for batches of touches, which hears nothing until registered.
 */
#include "engine/input/EventListenerTouchAllAtOnce.hpp"

namespace engine {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}

} // namespace engine
