#pragma once
// The grown-up check in front of every address the game opens outside itself (the more-apps page,
// the store's rating page). Only someone who reads passes it: an instruction in words ("TAP SEVEN,
// THEN TWO, THEN FIVE", three different digits) stands over a keypad of the ten digits in shuffled
// places (a GatePuzzle). The keys show digits and the instruction shows words, so neither gives
// the other away, and each opening draws a new instruction and a new shuffle.
//
// A wrong tap counts and starts the sequence again from its first digit; the third wrong tap
// closes the check as cancelled. Back or the cross cancels too, and a minute of game time without a
// tap on a key (a grown-up who walked away) closes it as timed out. Only the right three taps in a
// row pass. Holding a key is one tap of it, however long the finger stays.
//
// The draws come from a seeded source of the gate's own, stirred by the frame the gate opens on,
// so scripted runs repeat exactly and opening the gate never shifts the game's own random numbers.
//
// On screen it is the overlay "parentalGate" with the instruction "gateInstruction" (a TextSprite:
// the dump shows its words), the keys "gateKey0" to "gateKey9" (named by the digit they show), the
// progress dots "gateProgress" and the cross "gateCancel".

#include "engine/scene/Ref.hpp"
#include "engine/services/RandomSource.hpp"
#include "platform/host/GatePuzzle.hpp"

#include <functional>
#include <string>

class OverlayLayer;
class OverlayStage;

namespace engine {
class Sprite;
} // namespace engine

class ParentalGate {
public:
    enum class Outcome {
        Passed,    ///< the right sequence was tapped
        Cancelled, ///< the cross, the back key or too many wrong taps
        TimedOut,  ///< nobody answered in time
    };
    using Answer = std::function<void(Outcome)>;

    static constexpr double kTimeOutSeconds = 60.0;

    explicit ParentalGate(OverlayStage& stage);
    ~ParentalGate();
    ParentalGate(const ParentalGate&) = delete;
    ParentalGate& operator=(const ParentalGate&) = delete;

    /// Shows the check for `url`; `onAnswer` runs once with how it ended (not when the gate itself
    /// goes away with the host). While a check is up, a new request is refused (logged) and false
    /// returned: one address at a time.
    bool ask(const std::string& url, Answer onAnswer);
    bool isShowing() const { return overlay_ != nullptr; }
    const std::string& pendingUrl() const { return url_; }

private:
    void build(OverlayLayer* overlay);
    void tapKey(int digit);
    void onFrame(float dt);
    void showProgress();
    void finish(Outcome outcome);
    void close();

    OverlayStage& stage_;
    engine::RefPtr<OverlayLayer> overlay_;
    engine::Sprite* progress_ = nullptr; // a child of the overlay
    std::string url_;
    Answer onAnswer_;

    // The gate's own random sequence: one draw of it an opening.
    engine::RandomSource sequence_;
    int openings_ = 0;
    GatePuzzle puzzle_;
    double idleSeconds_ = 0.0;
};
