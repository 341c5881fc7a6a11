#include "platform/host/GatePuzzle.hpp"

#include "platform/host/HostWords.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

/// A uniform draw below `bound` (rejection sampling: no digit is likelier than another).
int below(engine::RandomSource& random, int bound) {
    const auto range = static_cast<std::uint32_t>(bound);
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

std::string GatePuzzle::instruction(const MessageCatalogue& words) const {
    const auto word = [&words](int digit) {
        return words.text(HostWords::kDigitContext, HostWords::digitWord(digit));
    };
    const HostMessage& message = HostWords::kGateTapInstruction;
    return MessageCatalogue::fill(
        words.text(message.context, message.id),
        {{"first", word(answer_[0])}, {"second", word(answer_[1])}, {"third", word(answer_[2])}});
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
    rightSoFar_ = 0;
    if (++wrongTaps_ > kWrongTapsAllowed) {
        verdict_ = Verdict::TooManyWrong;
    }
    return verdict_;
}
