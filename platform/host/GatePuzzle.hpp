#pragma once
// The question of the parental gate, apart from its drawing: two products of two numbers from 3 to 9
// ("WHAT IS SEVEN TIMES SIX, AND FOUR TIMES FIVE?", in the words a GateWords gives), which digit
// stands on each of the ten places of the keypad, and the digits tapped so far. Each answer always
// has two digits (3 x 3 is never asked: its one-digit answer would need a box of its own, and
// telling the grown-up how many digits to enter would give it away), so the four digits of the two
// answers fill four boxes and the keypad needs no OK key: the fourth digit completes the answer,
// and only then is it checked, both products at once. Until then a right digit and a wrong one look
// alike. One answer a question: once checked, it takes no more taps.
//
// Two products rather than one: four digits to guess instead of two, so a child mashing the keys
// is right one answer in 10,000, and one who always taps the same number one in 625.
//
// Each product is drawn on its own so that every answer is as likely as any other (24 comes as
// often as 49, though four pairs make 24 and one makes 49): a child who always taps the same number
// is right no more often than the rarest answers allow.

#include "engine/services/RandomSource.hpp"

#include <array>

class GatePuzzle {
public:
    static constexpr int kSmallestFactor = 3;
    static constexpr int kLargestFactor = 9;
    static constexpr int kProducts = 2;
    static constexpr int kDigitsPerProduct = 2;
    static constexpr int kAnswerDigits = kProducts * kDigitsPerProduct;

    enum class Verdict {
        Waiting, ///< fewer than four digits tapped
        Passed,  ///< both products, digit by digit
        Wrong,   ///< four digits that are not both products
    };

    /// One product asked: `first` times `second`.
    struct Product {
        int first = 4;
        int second = 6;
        int value() const { return first * second; }
        bool operator==(const Product&) const = default;
    };

    using KeyOrder = std::array<int, 10>;
    using Products = std::array<Product, kProducts>;
    using Entered = std::array<int, kAnswerDigits>;

    /// The identity keypad asking for four times six, twice; draw() makes the real ones.
    GatePuzzle();
    /// `keyOrder` is a permutation of 0 to 9; each product's factors lie in 3 to 9 and multiply to
    /// two digits.
    GatePuzzle(const KeyOrder& keyOrder, const Products& products);

    /// A new keypad and question from `random`; neither the keypad nor either product is the same
    /// as `previous`'s (when given), so a grown-up who opens the gate twice never meets it unchanged.
    static GatePuzzle draw(engine::RandomSource& random, const GatePuzzle* previous);

    /// The digit on each place of the keypad, places in reading order.
    const KeyOrder& keyOrder() const { return keyOrder_; }
    const Products& products() const { return products_; }
    /// The digits that pass, in the order they are tapped: each product's tens, then its units.
    Entered answer() const;

    /// The digits tapped so far, the first `enteredCount()` of entered() in order.
    const Entered& entered() const { return entered_; }
    int enteredCount() const { return enteredCount_; }
    Verdict verdict() const { return verdict_; }

    /// One tap on the key of `digit`; a checked answer takes no more taps.
    Verdict tap(int digit);

private:
    KeyOrder keyOrder_{};
    Products products_{};
    Entered entered_{};
    int enteredCount_ = 0;
    Verdict verdict_ = Verdict::Waiting;
};
