#pragma once
// The question of the parental gate, apart from its drawing: which digit stands on each of the ten
// places of the keypad, which three different digits are to be tapped and in what order, and how
// far the taps so far have come. A wrong tap counts and starts the sequence again from its first
// digit; the third wrong tap ends the question. Only the three right digits in a row pass.

#include "engine/services/RandomSource.hpp"
#include "platform/host/text/MessageCatalogue.hpp"

#include <array>
#include <string>

class GatePuzzle {
public:
    static constexpr int kDigitsToTap = 3;
    static constexpr int kWrongTapsAllowed = 2;

    enum class Verdict {
        Waiting,      ///< not answered yet
        Passed,       ///< the right digits, in order
        TooManyWrong, ///< the third wrong tap
    };

    using KeyOrder = std::array<int, 10>;
    using Answer = std::array<int, kDigitsToTap>;

    /// The identity keypad asking for 1, 2, 3; draw() makes the real ones.
    GatePuzzle();
    /// `keyOrder` is a permutation of 0 to 9; `answer` holds three different digits.
    GatePuzzle(const KeyOrder& keyOrder, const Answer& answer);

    /// A new keypad and question from `random`; neither is the same as `previous`'s (when given),
    /// so a grown-up who opens the gate twice never sees it unchanged.
    static GatePuzzle draw(engine::RandomSource& random, const GatePuzzle* previous);

    /// The digit on each place of the keypad, places in reading order.
    const KeyOrder& keyOrder() const { return keyOrder_; }
    const Answer& answer() const { return answer_; }
    /// The question in the words of `words`: "TAP SEVEN, THEN TWO, THEN FIVE" in English.
    std::string instruction(const MessageCatalogue& words = MessageCatalogue()) const;

    int rightSoFar() const { return rightSoFar_; }
    int wrongTaps() const { return wrongTaps_; }
    Verdict verdict() const { return verdict_; }

    /// One tap on the key of `digit`; an answered question takes no more taps.
    Verdict tap(int digit);

private:
    KeyOrder keyOrder_{};
    Answer answer_{};
    int rightSoFar_ = 0;
    int wrongTaps_ = 0;
    Verdict verdict_ = Verdict::Waiting;
};
