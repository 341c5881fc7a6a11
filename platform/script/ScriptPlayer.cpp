/*
 * Turns input commands into a queue of steps and plays them against the game's frames. start()
 * checks a command against the touch state and queues its steps; then, around each frame,
 * beforeFrame() pushes the front step's input and afterFrame() counts that frame off. touchDown_
 * follows what has been queued, not what has been played.
 */
#include "ScriptPlayer.hpp"

#include "engine/input/InputQueue.hpp"
#include "engine/scene/FixedStep.hpp"

#include <algorithm>
#include <cmath>

namespace runner {

namespace {
// Rounds to the nearest whole step, so a time under half a step gives 0 frames.
long framesFor(double seconds) {
    return std::lround(seconds / engine::kStepSeconds);
}
} // namespace

void ScriptPlayer::touchStep(engine::TouchPhase phase, float x, float y) {
    Step step;
    step.touch = true;
    step.phase = phase;
    step.viewPoint = toView(x, y);
    steps_.push_back(step);
}

bool ScriptPlayer::start(const ScriptCommand& command, std::string& error) {
    using Kind = ScriptCommand::Kind;
    using engine::TouchPhase;
    const bool needsNoTouch =
        command.kind == Kind::Down || command.kind == Kind::Tap || command.kind == Kind::Drag;
    // Both checks come before anything is queued, so a refused command leaves the steps and touch
    // state as they were.
    if (needsNoTouch && touchDown_) {
        error = "a touch is already down (lift it with up X Y first)";
        return false;
    }
    if ((command.kind == Kind::Move || command.kind == Kind::Up) && !touchDown_) {
        error = "no touch is down (start one with down X Y)";
        return false;
    }
    switch (command.kind) {
    case Kind::Wait:
        if (const long frames = framesFor(command.seconds); frames > 0) {
            Step idle;
            idle.frames = frames;
            steps_.push_back(idle);
        }
        return true;
    case Kind::Down:
        touchStep(TouchPhase::Began, command.x1, command.y1);
        touchDown_ = true;
        return true;
    case Kind::Move:
        touchStep(TouchPhase::Moved, command.x1, command.y1);
        return true;
    case Kind::Up:
        touchStep(TouchPhase::Ended, command.x1, command.y1);
        touchDown_ = false;
        return true;
    case Kind::Tap:
        // Press and release are separate steps, so they reach the game in different frames;
        // touchDown_ stays false because the tap lifts its own touch.
        touchStep(TouchPhase::Began, command.x1, command.y1);
        touchStep(TouchPhase::Ended, command.x1, command.y1);
        return true;
    case Kind::Drag: {
        touchStep(TouchPhase::Began, command.x1, command.y1);
        // At least one move is queued, so even a drag of 0 seconds passes through its end point
        // before the release.
        const long frames = std::max(1L, framesFor(command.seconds));
        for (long i = 1; i <= frames; ++i) {
            // Counting from 1 makes the last move land on the end: over 4 frames, x from 0 to 100
            // goes 25, 50, 75, 100.
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            touchStep(TouchPhase::Moved, command.x1 + (command.x2 - command.x1) * t,
                      command.y1 + (command.y2 - command.y1) * t);
        }
        touchStep(TouchPhase::Ended, command.x2, command.y2);
        return true;
    }
    case Kind::KeyBack: {
        Step step;
        step.backKey = true;
        steps_.push_back(step);
        return true;
    }
    default:
        error = "not a command that takes frames";
        return false;
    }
}

void ScriptPlayer::beforeFrame(engine::InputQueue& input) {
    if (steps_.empty()) {
        return;
    }
    const Step& step = steps_.front();
    if (step.touch) {
        input.pushTouch(step.phase, 0, step.viewPoint);
    }
    if (step.backKey) {
        // Pressed and released within the frame, as a quick press of a phone's back button.
        input.pushKey(engine::KeyCode::Back, true);
        input.pushKey(engine::KeyCode::Back, false);
    }
}

// True only for the frame that uses up the last step; a frame with nothing queued returns false,
// so completion is reported once.
bool ScriptPlayer::afterFrame() {
    if (steps_.empty()) {
        return false;
    }
    if (--steps_.front().frames <= 0) {
        steps_.pop_front();
    }
    return steps_.empty();
}

} // namespace runner
