/*
 * Draws the gate's question and checks the taps against it. draw shuffles the keypad and picks
 * each product from a table built once, drawing again whatever matches the previous puzzle; tap
 * collects digits and compares them with answer() at the last one. All chance comes from the
 * caller's source, so the same numbers give the same puzzle.
 */
#include "platform/host/GatePuzzle.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace {

/// A uniform draw below `bound` (rejection sampling: no digit is likelier than another).
int below(engine::RandomSource& random, int bound) {
    const auto range = static_cast<std::uint32_t>(bound);
    // The largest multiple of `range` that fits. For a bound of 10 it is 4294967290; the six
    // values from there up are drawn again, since they would make 0 to 5 likelier. The bound must
    // be above zero.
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
    // A Fisher-Yates shuffle from the last place down. The draw is below i + 1, so a digit may
    // stay where it is, which keeps every order equally likely.
    for (int i = 9; i > 0; --i) {
        std::swap(digits[static_cast<std::size_t>(i)],
                  digits[static_cast<std::size_t>(below(random, i + 1))]);
    }
    return digits;
}

/// Every two-digit product of two factors from 3 to 9, each with the ordered pairs that make it.
const std::vector<std::pair<int, std::vector<std::pair<int, int>>>>& productsAndPairs() {
    static const auto table = [] {
        std::vector<std::pair<int, std::vector<std::pair<int, int>>>> out;
        for (int a = GatePuzzle::kSmallestFactor; a <= GatePuzzle::kLargestFactor; ++a) {
            for (int b = GatePuzzle::kSmallestFactor; b <= GatePuzzle::kLargestFactor; ++b) {
                const int product = a * b;
                if (product < 10) {
                    continue;
                }
                // Pairs with the same product share an entry: 24 collects 3 x 8, 4 x 6, 6 x 4 and
                // 8 x 3.
                auto it = std::find_if(out.begin(), out.end(),
                                       [product](const auto& entry) { return entry.first == product; });
                if (it == out.end()) {
                    out.push_back({product, {}});
                    // push_back may move the storage, so the iterator is taken anew.
                    it = out.end() - 1;
                }
                it->second.emplace_back(a, b);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return table;
}

} // namespace

GatePuzzle::GatePuzzle() {
    std::iota(keyOrder_.begin(), keyOrder_.end(), 0);
}

GatePuzzle::GatePuzzle(const KeyOrder& keyOrder, const Products& products)
    : keyOrder_(keyOrder), products_(products) {}

GatePuzzle GatePuzzle::draw(engine::RandomSource& random, const GatePuzzle* previous) {
    KeyOrder keyOrder{};
    do {
        keyOrder = shuffledDigits(random);
    } while (previous != nullptr && keyOrder == previous->keyOrder_);
    const auto& table = productsAndPairs();
    Products products{};
    for (std::size_t i = 0; i < products.size(); ++i) {
        // Each product apart from the other: the two may be alike, so that a child who taps one
        // favourite number twice is right no more often than with any other four digits.
        std::size_t pick = 0;
        do {
            // Compared by value and place, so 4 x 6 is not followed by 3 x 8 in the same place.
            pick = static_cast<std::size_t>(below(random, static_cast<int>(table.size())));
        } while (previous != nullptr && table[pick].first == previous->products_[i].value());
        const auto& pairs = table[pick].second;
        const auto& [first, second] =
            pairs[static_cast<std::size_t>(below(random, static_cast<int>(pairs.size())))];
        products[i] = {first, second};
    }
    return GatePuzzle(keyOrder, products);
}

GatePuzzle::Entered GatePuzzle::answer() const {
    Entered digits{};
    for (std::size_t i = 0; i < products_.size(); ++i) {
        // 7 x 6 and 4 x 5 give 42 and 20, so the digits are 4, 2, 2, 0.
        const std::size_t tens = i * kDigitsPerProduct;
        digits[tens] = products_[i].value() / 10;
        digits[tens + 1] = products_[i].value() % 10;
    }
    return digits;
}

GatePuzzle::Verdict GatePuzzle::tap(int digit) {
    // Also guards the array: after the fourth digit enteredCount_ is 4, one past the last place of
    // entered_.
    if (verdict_ != Verdict::Waiting) {
        return verdict_;
    }
    entered_[static_cast<std::size_t>(enteredCount_)] = digit;
    if (++enteredCount_ < kAnswerDigits) {
        return verdict_;
    }
    verdict_ = entered_ == answer() ? Verdict::Passed : Verdict::Wrong;
    return verdict_;
}
