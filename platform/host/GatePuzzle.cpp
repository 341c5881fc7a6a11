/*
 * Draws the parental gate's keypad and question, and judges the taps. draw() shuffles the digits
 * once for the key places and again for the answer, so the keypad gives no hint of the question.
 * tap() then moves the verdict from Waiting to Passed or TooManyWrong, after which it no longer
 * changes.
 */
#include "platform/host/GatePuzzle.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

constexpr const char* kDigitWords[10] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                         "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};

/// A uniform draw below `bound` (rejection sampling: no digit is likelier than another).
int below(engine::RandomSource& random, int bound) {
    const auto range = static_cast<std::uint32_t>(bound);
    // For a bound of 10 the limit is 4294967290. The six values from there up would give 0 to 5
    // once more than 6 to 9, so they are drawn again. The bound must be above zero.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % range;
    std::uint32_t value = random.nextU32();
    while (value >= limit) {
        value = random.nextU32();
    }
    return static_cast<int>(value % range);
}

GatePuzzle::KeyOrder shuffledDigits(engine::RandomSource& random) {
    GatePuzzle::KeyOrder digits{};
    std::iota(digits.begin(), digits.end(), 0);
    // Fisher-Yates shuffle: place i may swap with itself, hence the bound i + 1; without it some
    // orders could not occur.
    for (int i = 9; i > 0; --i) {
        std::swap(digits[static_cast<std::size_t>(i)],
                  digits[static_cast<std::size_t>(below(random, i + 1))]);
    }
    return digits;
}

} // namespace

GatePuzzle::GatePuzzle() : answer_{1, 2, 3} {
    std::iota(keyOrder_.begin(), keyOrder_.end(), 0);
}

GatePuzzle::GatePuzzle(const KeyOrder& keyOrder, const Answer& answer)
    : keyOrder_(keyOrder), answer_(answer) {}

GatePuzzle GatePuzzle::draw(engine::RandomSource& random, const GatePuzzle* previous) {
    KeyOrder keyOrder{};
    do {
        keyOrder = shuffledDigits(random);
    } while (previous != nullptr && keyOrder == previous->keyOrder_);
    Answer answer{};
    do {
        // The first three of another shuffle: three different digits, each as likely as any.
        const KeyOrder digits = shuffledDigits(random);
        std::copy_n(digits.begin(), kDigitsToTap, answer.begin());
    } while (previous != nullptr && answer == previous->answer_);
    return GatePuzzle(keyOrder, answer);
}

std::string GatePuzzle::instruction() const {
    std::string words = "TAP ";
    for (std::size_t i = 0; i < answer_.size(); ++i) {
        words += i == 0 ? "" : ", THEN ";
        words += kDigitWords[answer_[i]];
    }
    return words;
}

GatePuzzle::Verdict GatePuzzle::tap(int digit) {
    if (verdict_ != Verdict::Waiting) {
        return verdict_;
    }
    if (digit == answer_[static_cast<std::size_t>(rightSoFar_)]) {
        if (++rightSoFar_ == kDigitsToTap) {
            verdict_ = Verdict::Passed;
        }
        return verdict_;
    }
    // The wrong digit is not tried as a new start: with 7, 2, 5 asked, tapping 7 and 7 leaves
    // nothing right, and 7 must be tapped again. `wrongTaps_` survives the restart.
    rightSoFar_ = 0;
    if (++wrongTaps_ > kWrongTapsAllowed) {
        verdict_ = Verdict::TooManyWrong;
    }
    return verdict_;
}
