#pragma once

#include "ScriptCommand.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/scene/Geometry.hpp"

#include <deque>
#include <string>

namespace engine {
class InputQueue;
}

namespace runner {

/// Plays the script commands that take frames (wait, touches, the back key) one frame at a time,
/// the way a finger would: `down`, `move` and `up` are one event and one frame each, `tap` is
/// down, a frame, up, a frame; `drag` is down, a move on every frame for its seconds, up.
/// Touches are touch 0.
class ScriptPlayer {
public:
    /// `designHeight` turns design points (origin bottom-left) into view points (origin top-left).
    explicit ScriptPlayer(float designHeight) : designHeight_(designHeight) {}

    /// Queues the frames of `command`. False with `error` when it cannot run now: a second down
    /// while a touch is down, a move or up with none down. A command of no frames (wait 0) is done
    /// at once: busy() stays false.
    bool start(const ScriptCommand& command, std::string& error);
    bool busy() const { return !steps_.empty(); }
    /// Pushes the input of the coming frame.
    void beforeFrame(engine::InputQueue& input);
    /// The frame ran. True when that finished the command.
    bool afterFrame();
    bool touchIsDown() const { return touchDown_; }

private:
    struct Step {
        bool touch = false;
        engine::TouchPhase phase = engine::TouchPhase::Began;
        engine::Vec2 viewPoint;
        bool backKey = false;
        long frames = 1; ///< empty frames (wait) come as one step
    };
    engine::Vec2 toView(float x, float y) const { return {x, designHeight_ - y}; }
    void touchStep(engine::TouchPhase phase, float x, float y);

    float designHeight_;
    std::deque<Step> steps_;
    bool touchDown_ = false;
};

} // namespace runner
