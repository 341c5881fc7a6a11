#pragma once

#include "engine/input/EventDispatcher.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/scene/Geometry.hpp"

#include <mutex>
#include <vector>

namespace engine {

/// Input as data: windows, scripts and tests push events here; the director delivers them at the
/// start of the next frame. Touch points are view points (design units, origin top-left).
struct InputEvent {
    enum class Kind { Touch, Key };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    int touchId = 0;
    Vec2 viewPoint;
    KeyCode key = KeyCode::None;
    bool pressed = false;
};

class InputQueue {
public:
    void pushTouch(TouchPhase phase, int touchId, Vec2 viewPoint);
    void pushKey(KeyCode key, bool pressed);
    std::vector<InputEvent> take();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<InputEvent> events_;
};

} // namespace engine
