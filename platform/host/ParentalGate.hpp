#pragma once
// The grown-up check in front of every address the game opens outside itself (the more-apps page,
// the store's rating page, a shared picture in the browser). Only someone who reads and multiplies
// passes it: a question in words asking two products ("WHAT IS SEVEN TIMES SIX, AND FOUR TIMES
// FIVE?", a GatePuzzle) stands over four empty answer boxes, two for each product, and a keypad of
// the ten digits in shuffled places. The keys show digits and the question shows words, so neither
// gives the other away; each opening draws a new question and a new shuffle.
//
// Each tapped digit fills the next box, right or wrong alike; the fourth one completes the answer,
// which is checked then: both products pass, anything else closes the check as wrong, and the gate
// stays shut for a growing wait (a GateLockout: 10 s, 30 s, a minute, two, then five) before it asks
// again. Opened while shut, the panel says how long is left, in words and with a clock, and turns
// into a question when the wait is over. Back or the cross cancels, and a minute of game time
// without a tap on a key (from the opening, the last key or the question coming up) closes it as
// timed out. Holding a key is one tap of it, however long the finger stays.
//
// The draws come from a seeded source of the gate's own, stirred by the frame the question comes up
// on, so scripted runs repeat exactly and opening the gate never shifts the game's own random
// numbers. Its words come from a GateWords (the host's catalogue unless it is given others).
//
// On screen it is the overlay "parentalGate" with the question "gateInstruction" (a TextSprite:
// the dump shows its words), the boxes "gateAnswer" with the digits tapped so far ("gateDigit0" to
// "gateDigit3", the first product's two, then the second's), the keys "gateKey0" to "gateKey9"
// (named by the digit they show) and the cross "gateCancel"; while shut, the words "gateWait" and
// the clock "gateClock" instead of the question, boxes and keys.

#include "engine/scene/Ref.hpp"
#include "engine/services/RandomSource.hpp"
#include "platform/host/GateLockout.hpp"
#include "platform/host/GatePuzzle.hpp"
#include "platform/host/GateWords.hpp"

#include <functional>
#include <memory>
#include <string>

class OverlayLayer;
class OverlayStage;
class TextSprite;

class ParentalGate {
public:
    enum class Outcome {
        Passed,    ///< the right answer
        Wrong,     ///< a wrong answer (the gate is shut for a while)
        Cancelled, ///< the cross or the back key
        TimedOut,  ///< nobody answered in time
    };
    using Answer = std::function<void(Outcome)>;

    static constexpr double kTimeOutSeconds = 60.0;

    /// Speaks the host catalogue's language until setWords() says otherwise.
    explicit ParentalGate(OverlayStage& stage);
    ~ParentalGate();
    ParentalGate(const ParentalGate&) = delete;
    ParentalGate& operator=(const ParentalGate&) = delete;

    /// The words of every later opening (one already up keeps its own); null is ignored.
    void setWords(std::shared_ptr<const GateWords> words);
    const GateWords& words() const { return *words_; }

    /// Shows the check for `url`; `onAnswer` runs once with how it ended (not when the gate itself
    /// goes away with the host). While a check is up, a new request is refused (logged) and false
    /// returned: one address at a time.
    bool ask(const std::string& url, Answer onAnswer);
    bool isShowing() const { return overlay_ != nullptr; }
    const std::string& pendingUrl() const { return url_; }
    /// Whole seconds of game time the gate stays shut (0 when it would ask at once).
    int lockedSeconds() const;
    /// The question up now, when one is (not while the panel says to wait).
    const GatePuzzle* question() const { return asking_ ? &puzzle_ : nullptr; }

private:
    void present();
    void buildQuestion(OverlayLayer* overlay);
    void buildWait(OverlayLayer* overlay);
    void tapKey(int digit);
    void onFrame(float dt);
    void showEntered();
    void finish(Outcome outcome);
    void close();

    OverlayStage& stage_;
    std::shared_ptr<const GateWords> words_;
    engine::RefPtr<OverlayLayer> overlay_;
    TextSprite* digits_[GatePuzzle::kAnswerDigits] = {}; // children of the overlay
    TextSprite* waitWords_ = nullptr;                    // a child of the overlay
    std::string waitText_;                               // what waitWords_ says
    std::string url_;
    Answer onAnswer_;

    // The gate's own random sequence: one draw of it a question.
    engine::RandomSource sequence_;
    int questions_ = 0;
    GatePuzzle puzzle_;
    bool asking_ = false; // the question is up, not the wait
    GateLockout lockout_;
    double idleSeconds_ = 0.0;
};
