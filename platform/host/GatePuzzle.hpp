#pragma once
// The question of the parental gate, apart from its drawing: a product of two numbers from 3 to 9
// ("WHAT IS SEVEN TIMES SIX?", in the words a GateWords gives), which digit stands on each of the
// ten places of the keypad, and the digits tapped so far. The answer always has two digits (3 x 3
// is never asked: its one-digit answer would need a box of its own, and telling the grown-up how
// many digits to enter would give it away), so the keypad needs no OK key: the second digit
// completes the answer, and only then is it checked. Until then a right digit and a wrong one look
// alike. One answer a question: once checked, it takes no more taps.
//
// Questions are drawn so that every answer is as likely as any other (24 comes as often as 49,
// though four pairs make 24 and one makes 49): a child who always taps the same number is right no
// more often than the rarest answer allows.

#include "engine/services/RandomSource.hpp"

#include <array>

class GatePuzzle {
public:
    static constexpr int kSmallestFactor = 3;
    static constexpr int kLargestFactor = 9;
    static constexpr int kAnswerDigits = 2;

    enum class Verdict {
        Waiting, ///< fewer than two digits tapped
        Passed,  ///< the product, digit by digit
        Wrong,   ///< two digits that are not the product
    };

    using KeyOrder = std::array<int, 10>;
    using Entered = std::array<int, kAnswerDigits>;

    /// The identity keypad asking for four times six; draw() makes the real ones.
    GatePuzzle();
    /// `keyOrder` is a permutation of 0 to 9; the factors lie in 3 to 9 and multiply to two digits.
    GatePuzzle(const KeyOrder& keyOrder, int first, int second);

    /// A new keypad and question from `random`; neither the keypad nor the answer is `previous`'s
    /// (when given), so a grown-up who opens the gate twice never meets it unchanged.
    static GatePuzzle draw(engine::RandomSource& random, const GatePuzzle* previous);

    /// The digit on each place of the keypad, places in reading order.
    const KeyOrder& keyOrder() const { return keyOrder_; }
    int first() const { return first_; }
    int second() const { return second_; }
    int product() const { return first_ * second_; }

    /// The digits tapped so far, the first `enteredCount()` of entered() in order.
    const Entered& entered() const { return entered_; }
    int enteredCount() const { return enteredCount_; }
    Verdict verdict() const { return verdict_; }

    /// One tap on the key of `digit`; a checked answer takes no more taps.
    Verdict tap(int digit);

private:
    KeyOrder keyOrder_{};
    int first_ = 4;
    int second_ = 6;
    Entered entered_{};
    int enteredCount_ = 0;
    Verdict verdict_ = Verdict::Waiting;
};
