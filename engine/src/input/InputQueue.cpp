/*
 * Collects touches and keys in arrival order under a mutex, so one thread can push while another
 * takes the whole batch.
 */
#include "engine/input/InputQueue.hpp"

namespace engine {

void InputQueue::pushTouch(TouchPhase phase, int touchId, Vec2 viewPoint) {
    InputEvent event;
    event.kind = InputEvent::Kind::Touch;
    event.phase = phase;
    event.touchId = touchId;
    event.viewPoint = viewPoint;
    std::lock_guard lock(mutex_);
    events_.push_back(event);
}

void InputQueue::pushKey(KeyCode key, bool pressed) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key = key;
    event.pressed = pressed;
    std::lock_guard lock(mutex_);
    events_.push_back(event);
}

std::vector<InputEvent> InputQueue::take() {
    std::lock_guard lock(mutex_);
    std::vector<InputEvent> out;
    // Swapping empties the queue without copying events and keeps the lock short; later pushes
    // wait for the next take.
    out.swap(events_);
    return out;
}

bool InputQueue::empty() const {
    std::lock_guard lock(mutex_);
    return events_.empty();
}

} // namespace engine
