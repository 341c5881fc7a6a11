/*
 * Steps a gate panel through numbered frames, 60 to the second, moving between nothing, a question
 * and a wait. Taps, the back key and waiting all advance the same frame counter, and pending
 * events are stored as frame numbers compared with it. A press on the opener schedules an opening,
 * which leads to a question or, while the gate is shut, to a wait that turns into a question. A
 * pass, a wrong answer, a cancel or a timeout returns to nothing.
 */
#include "GateModel.hpp"

#include <algorithm>
#include <utility>

GateModel::GateModel(std::function<Question()> ask) : askFor_(std::move(ask)) {}

// Place 7 is column 2, row 1: its middle is (384, 228), so its box starts at (324, 154).
GateModel::Box GateModel::keyBox(int place) {
    // Two rows of five 120 x 148 keys, 14 apart across and 20 down, the top row's middles at 396.
    const int column = place % 5;
    const int row = place / 5;
    const double middleX = 116.0 + column * 134.0;
    const double middleY = 396.0 - row * 168.0;
    return {middleX - 60.0, middleY - 74.0, 120.0, 148.0};
}

GateModel::Box GateModel::crossBox() {
    return {634.0, 782.0, 92.0, 92.0};
}

GateModel::Box GateModel::openerBox() {
    return {122.0, 20.0, 128.0, 128.0};
}

int GateModel::waitSeconds(int wrongInARow) {
    static constexpr int kWaits[] = {10, 30, 60, 120, 300};
    if (wrongInARow <= 0) {
        return 0;
    }
    return wrongInARow <= 5 ? kWaits[wrongInARow - 1] : 300;
}

// Rounds up, so 61 frames left read as 2 seconds and 60 as 1; zero appears only once the gate can
// ask again.
int GateModel::lockedSeconds() const {
    return frame_ < openFrame_ ? static_cast<int>((openFrame_ - frame_ + 59) / 60) : 0;
}

void GateModel::wait(int frames) {
    std::uint64_t left = frames > 0 ? static_cast<std::uint64_t>(frames) : 0;
    while (left > 0) {
        const std::uint64_t quiet = std::min(left, quietFrames());
        // Skipped frames must leave the same state as frameWith() without input would: only the
        // frame and idle counts move.
        frame_ += quiet;
        if (shows_ != Shows::Nothing) {
            idle_ += static_cast<int>(quiet);
        }
        left -= quiet;
        if (left > 0) {
            // The frame after a quiet stretch may change something, so it is played in full; this
            // also keeps the loop moving when quietFrames() gives 0.
            frameWith(false, false, 0.0, 0.0, false);
            --left;
        }
    }
}

std::uint64_t GateModel::quietFrames() const {
    std::uint64_t quiet = UINT64_MAX;
    if (opensOn_ >= 0 && static_cast<std::uint64_t>(opensOn_) >= frame_) {
        quiet = static_cast<std::uint64_t>(opensOn_) - frame_;
    }
    if (shows_ != Shows::Nothing) {
        // The frame whose idle count reaches the minute closes the panel.
        const int beforeTimeOut = kIdleFrames - 1 - idle_;
        quiet = std::min(quiet, beforeTimeOut > 0 ? static_cast<std::uint64_t>(beforeTimeOut) : 0);
    }
    if (shows_ == Shows::Wait) {
        // The first frame the gate is open again asks.
        quiet = std::min(quiet, frame_ < openFrame_ ? openFrame_ - frame_ : 0);
    }
    return quiet;
}

void GateModel::tap(double x, double y) {
    frameWith(true, false, x, y, false);
    frameWith(false, true, x, y, false);
}

void GateModel::back() {
    frameWith(false, false, 0.0, 0.0, true);
}

void GateModel::frameWith(bool down, bool up, double x, double y, bool backKey) {
    // Input first, as the engine delivers it, then the frame's update.
    if (down) {
        downKey_ = -2;
        if (shows_ == Shows::Nothing) {
            if (frame_ >= openerFreeOn_ && openerBox().contains(x, y)) {
                opensOn_ = static_cast<std::int64_t>(frame_) + kOpenDelayFrames;
                openerFreeOn_ = frame_ + kOpenerLockFrames;
            }
        } else if (crossBox().contains(x, y)) {
            downKey_ = -1;
        } else if (shows_ == Shows::Question) {
            for (int place = 0; place < 10; ++place) {
                if (keyBox(place).contains(x, y)) {
                    downKey_ = place;
                }
            }
        }
    }
    if (up) {
        if (shows_ == Shows::Nothing) {
            // The home screen took the finger when it came down.
        } else if (downKey_ == -1 && crossBox().contains(x, y)) {
            end(Ending::Cancelled);
        } else if (downKey_ >= 0 && shows_ == Shows::Question && keyBox(downKey_).contains(x, y)) {
            tapKey(question_.keys[static_cast<std::size_t>(downKey_)]);
        }
        downKey_ = -2;
    }
    if (backKey && shows_ != Shows::Nothing) {
        end(Ending::Cancelled);
    }
    // Tested for equality, so wait() must never skip this frame. A press on frame 100 opens on
    // 123, and the opener answers again from 160.
    if (opensOn_ >= 0 && static_cast<std::uint64_t>(opensOn_) == frame_) {
        opensOn_ = -1;
        if (shows_ == Shows::Nothing) {
            open();
        }
    }
    if (shows_ != Shows::Nothing) {
        ++idle_;
        // Reopening is tested before the timeout, so a question wins when both fall on one frame.
        if (shows_ == Shows::Wait && frame_ >= openFrame_) {
            ask();
        } else if (idle_ >= kIdleFrames) {
            end(Ending::TimedOut);
        }
    }
    ++frame_;
}

void GateModel::open() {
    idle_ = 0;
    if (frame_ < openFrame_) {
        shows_ = Shows::Wait;
        entered_ = 0;
    } else {
        ask();
    }
}

void GateModel::ask() {
    shows_ = Shows::Question;
    idle_ = 0;
    entered_ = 0;
    enteredValue_ = 0;
    ++questionsAsked_;
    askedOn_ = frame_;
    // Without a callback, question_ keeps its earlier value.
    if (askFor_) {
        question_ = askFor_();
    }
}

void GateModel::tapKey(int digit) {
    idle_ = 0;
    // Tapping 4, 2, 2, 0 builds 4, 42, 422, 4220.
    enteredValue_ = enteredValue_ * 10 + digit;
    if (++entered_ < kAnswerDigits) {
        return;
    }
    if (enteredValue_ == question_.answer) {
        wrongInARow_ = 0;
        openFrame_ = 0;
        end(Ending::Passed);
    } else {
        // Cancelling or timing out leaves this count alone; only a pass clears it. A second wrong
        // answer on frame 1000 shuts the gate until frame 2800.
        ++wrongInARow_;
        openFrame_ = frame_ + static_cast<std::uint64_t>(waitSeconds(wrongInARow_)) * 60;
        end(Ending::Wrong);
    }
}

void GateModel::end(Ending ending) {
    shows_ = Shows::Nothing;
    entered_ = 0;
    last_ = ending;
    endedOn_ = frame_;
    passes_ += ending == Ending::Passed ? 1 : 0;
    wrongAnswers_ += ending == Ending::Wrong ? 1 : 0;
}
