#pragma once
// A model of the parental gate as a player meets it, frame by frame on the game's fixed clock:
// where its keys and cross stand, what a tap on them does, when the question (two products, four
// digits) is checked, how long a wrong answer shuts the gate and when a panel left alone closes. It knows
// nothing of how the gate is drawn; it is held against the real one by driving both with the same taps (the
// runner's script interface on one side, this on the other) and comparing what each shows after every
// command. gate_model then runs it for hours of simulated tapping.
//
// The home screen's more-apps button opens the gate: it answers the finger coming down, plays a
// short press, and the gate comes up kOpenDelayFrames later; the screen then takes no touch for
// kOpenerLockFrames from that finger.

#include <array>
#include <cstdint>
#include <functional>

class GateModel {
public:
    static constexpr int kOpenDelayFrames = 23;
    static constexpr int kOpenerLockFrames = 60;
    static constexpr int kIdleFrames = 3600;
    static constexpr int kAnswerDigits = 4;

    enum class Shows { Nothing, Question, Wait };
    enum class Ending { None, Passed, Wrong, Cancelled, TimedOut };

    struct Box {
        double x, y, width, height; // design points, origin at the bottom left
        bool contains(double px, double py) const {
            return px >= x && px <= x + width && py >= y && py <= y + height;
        }
    };
    using KeyOrder = std::array<int, 10>;
    /// A question as it comes up: its answer (the four digits as one number: 42 and 20 are 4220)
    /// and the digit on each place of the keypad.
    struct Question {
        int answer = 0;
        KeyOrder keys{};
    };

    /// `ask` gives each question when it comes up.
    explicit GateModel(std::function<Question()> ask);

    /// The box of the key on `place` (reading order), of the cross and of the more-apps button.
    static Box keyBox(int place);
    static Box crossBox();
    static Box openerBox();
    /// Seconds shut after `wrongInARow` wrong answers.
    static int waitSeconds(int wrongInARow);

    /// `frames` frames with no input; the frames on which nothing can happen are counted in one go,
    /// so hours of waiting cost no more than the frames where something does.
    void wait(int frames);
    /// A finger down on one frame and up on the next at (x, y).
    void tap(double x, double y);
    /// The back key, one frame.
    void back();
    /// Puts in the question that came up (when it cannot be foreseen; see questionCame()).
    void setQuestion(const Question& question) { question_ = question; }

    Shows shows() const { return shows_; }
    /// Whole seconds the gate is still shut, as the dump says after the last frame.
    int lockedSeconds() const;
    int entered() const { return entered_; }
    std::uint64_t frame() const { return frame_; }
    /// How the last opening ended, and how many of each there have been.
    Ending lastEnding() const { return last_; }
    /// The frame the last question came up on, and the one the last opening ended on.
    std::uint64_t askedOn() const { return askedOn_; }
    std::uint64_t endedOn() const { return endedOn_; }
    int passes() const { return passes_; }
    int wrongAnswers() const { return wrongAnswers_; }
    int questionsAsked() const { return questionsAsked_; }

private:
    void frameWith(bool down, bool up, double x, double y, bool backKey);
    /// How many frames from now a frame with no input only counts itself (and the idle time).
    std::uint64_t quietFrames() const;
    void open();
    void ask();
    void end(Ending ending);
    void tapKey(int digit);

    std::function<Question()> askFor_;
    Question question_;
    Shows shows_ = Shows::Nothing;
    std::uint64_t frame_ = 0;     // frames played
    std::uint64_t openFrame_ = 0; // the first frame the gate asks again
    std::int64_t opensOn_ = -1;   // the frame a pressed more-apps button opens the gate on
    int wrongInARow_ = 0;
    int idle_ = 0;
    int entered_ = 0;
    int enteredValue_ = 0;
    int downKey_ = -2;               // what the finger came down on: a place, -1 the cross, -2 nothing
    std::uint64_t openerFreeOn_ = 0; // the first frame the home screen takes a touch again
    Ending last_ = Ending::None;
    std::uint64_t askedOn_ = 0;
    std::uint64_t endedOn_ = 0;
    int passes_ = 0;
    int wrongAnswers_ = 0;
    int questionsAsked_ = 0;
};
