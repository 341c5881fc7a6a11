/*
 * Lets time pass without touching the target; the waiting is done by ActionInterval::advance()
 * counting up to the duration.
 */
#include "engine/actions/DelayTime.hpp"

namespace engine {

DelayTime* DelayTime::create(double duration) {
    return createAutoreleased<DelayTime>(duration);
}

bool DelayTime::init(double duration) {
    setDuration(duration);
    return true;
}

void DelayTime::update(float /*progress*/) {}

DelayTime* DelayTime::clone() const {
    return create(getDuration());
}

} // namespace engine
