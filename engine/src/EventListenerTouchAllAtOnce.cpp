/*
 * Creates the listener autoreleased, so a caller that keeps it must retain it.
 */
#include "engine/EventListenerTouchAllAtOnce.hpp"

namespace engine {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}

} // namespace engine
