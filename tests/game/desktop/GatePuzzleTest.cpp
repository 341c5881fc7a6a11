// The parental gate's question apart from its drawing: the words, the draws, how taps add up to an
// answer to both products, and how long a wrong answer shuts the gate.

#include "platform/host/GatePuzzle.hpp"

#include "engine/services/RandomSource.hpp"
#include "platform/host/CatalogueGateWords.hpp"
#include "platform/host/GateLockout.hpp"

#include <array>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

using Verdict = GatePuzzle::Verdict;

TEST(GateWordsFromTheCatalogue, TheQuestionSaysTheFourNumbersInWordsInTheirOrder) {
    const CatalogueGateWords words; // English: no other language is in use
    EXPECT_EQ(words.title(), "FOR GROWN-UPS");
    const struct {
        GatePuzzle::Products products;
        const char* question;
    } cases[] = {
        {{{{7, 6}, {4, 5}}}, "WHAT IS SEVEN TIMES SIX, AND FOUR TIMES FIVE?"},
        {{{{4, 5}, {7, 6}}}, "WHAT IS FOUR TIMES FIVE, AND SEVEN TIMES SIX?"},
        {{{{6, 7}, {5, 4}}}, "WHAT IS SIX TIMES SEVEN, AND FIVE TIMES FOUR?"},
        {{{{3, 9}, {9, 3}}}, "WHAT IS THREE TIMES NINE, AND NINE TIMES THREE?"},
        {{{{8, 8}, {8, 8}}}, "WHAT IS EIGHT TIMES EIGHT, AND EIGHT TIMES EIGHT?"},
        {{{{3, 4}, {9, 9}}}, "WHAT IS THREE TIMES FOUR, AND NINE TIMES NINE?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words.question(c.products), c.question);
    }
}

TEST(GateWordsFromTheCatalogue, TheWaitIsSaidInSecondsUnderAMinuteThenInWholeMinutesRoundedUp) {
    const CatalogueGateWords words; // English: no other language is in use
    const std::map<int, std::string> cases{
        {1, "TRY AGAIN IN 1 SECOND"},    {2, "TRY AGAIN IN 2 SECONDS"},   {10, "TRY AGAIN IN 10 SECONDS"},
        {59, "TRY AGAIN IN 59 SECONDS"}, {60, "TRY AGAIN IN 1 MINUTE"},   {61, "TRY AGAIN IN 2 MINUTES"},
        {120, "TRY AGAIN IN 2 MINUTES"}, {121, "TRY AGAIN IN 3 MINUTES"}, {300, "TRY AGAIN IN 5 MINUTES"},
    };
    for (const auto& [seconds, said] : cases) {
        EXPECT_EQ(words.waitMessage(seconds), said) << seconds << " s";
    }
}

struct TapCase {
    const char* name;
    std::vector<int> taps;
    std::vector<Verdict> verdicts; // after each tap
    int enteredAtEnd;
};

// Seven times six and four times five: 42 and 20, tapped 4, 2, 2, 0, whatever stands where on the
// keypad.
TEST(GatePuzzleTaps, TheAnswerIsCheckedOnlyWhenAllFourDigitsAreInAndOnlyOnce) {
    const GatePuzzle::KeyOrder keys{3, 1, 4, 0, 5, 9, 2, 6, 8, 7};
    const Verdict W = Verdict::Waiting;
    const Verdict P = Verdict::Passed;
    const Verdict X = Verdict::Wrong;
    const TapCase cases[] = {
        {"both products", {4, 2, 2, 0}, {W, W, W, P}, 4},
        {"the products the other way round", {2, 0, 4, 2}, {W, W, W, X}, 4},
        {"the first product's digits the other way round", {2, 4, 2, 0}, {W, W, W, X}, 4},
        {"the second product's digits the other way round", {4, 2, 0, 2}, {W, W, W, X}, 4},
        {"the first product alone, twice", {4, 2, 4, 2}, {W, W, W, X}, 4},
        {"the second product wrong by its last digit", {4, 2, 2, 1}, {W, W, W, X}, 4},
        {"the first product wrong by its first digit", {5, 2, 2, 0}, {W, W, W, X}, 4},
        {"the four numbers said", {7, 6, 4, 5}, {W, W, W, X}, 4},
        {"the first product, then nothing", {4, 2}, {W, W}, 2},
        {"three right digits alone", {4, 2, 2}, {W, W, W}, 3},
        {"three wrong digits alone", {9, 9, 9}, {W, W, W}, 3},
        {"a wrong first digit then both products", {9, 4, 2, 2, 0}, {W, W, W, X, X}, 4},
        {"a leading zero", {0, 4, 2, 2, 0}, {W, W, W, X, X}, 4},
        {"right, then taps after it", {4, 2, 2, 0, 9, 9}, {W, W, W, P, P, P}, 4},
        {"nothing", {}, {}, 0},
    };
    for (const TapCase& c : cases) {
        GatePuzzle puzzle(keys, {{{7, 6}, {4, 5}}});
        ASSERT_EQ(puzzle.products()[0].value(), 42);
        ASSERT_EQ(puzzle.products()[1].value(), 20);
        EXPECT_EQ(puzzle.answer(), (GatePuzzle::Entered{4, 2, 2, 0}));
        ASSERT_EQ(c.taps.size(), c.verdicts.size()) << c.name;
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            EXPECT_EQ(puzzle.tap(c.taps[i]), c.verdicts[i]) << c.name << ", tap " << i;
        }
        EXPECT_EQ(puzzle.enteredCount(), c.enteredAtEnd) << c.name;
        for (int i = 0; i < puzzle.enteredCount(); ++i) {
            EXPECT_EQ(puzzle.entered()[static_cast<std::size_t>(i)], c.taps[static_cast<std::size_t>(i)])
                << c.name << ": the boxes hold the digits tapped, in order";
        }
    }
}

// Where the two products are alike, either order is the answer, and nothing else is.
TEST(GatePuzzleTaps, TwoLikeProductsPassInEitherOrderOfTheirPairs) {
    const GatePuzzle::KeyOrder keys{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    GatePuzzle same(keys, {{{4, 6}, {8, 3}}});
    EXPECT_EQ(same.answer(), (GatePuzzle::Entered{2, 4, 2, 4}));
    for (const int digit : {2, 4, 2}) {
        EXPECT_EQ(same.tap(digit), Verdict::Waiting);
    }
    EXPECT_EQ(same.tap(4), Verdict::Passed);
    GatePuzzle apart(keys, {{{4, 6}, {6, 4}}});
    for (const int digit : {2, 4, 4}) {
        EXPECT_EQ(apart.tap(digit), Verdict::Waiting);
    }
    EXPECT_EQ(apart.tap(2), Verdict::Wrong);
}

TEST(GatePuzzleDraws, EveryPairFromThreeToNineIsAskedInBothPlacesButThreeTimesThreeAndNoProductTwiceInARow) {
    engine::RandomSource random(11);
    std::array<std::set<std::pair<int, int>>, GatePuzzle::kProducts> pairs;
    GatePuzzle previous = GatePuzzle::draw(random, nullptr);
    int alike = 0;
    for (int i = 0; i < 20000; ++i) {
        const GatePuzzle next = GatePuzzle::draw(random, &previous);
        const std::set<int> keys(next.keyOrder().begin(), next.keyOrder().end());
        ASSERT_EQ(keys.size(), 10u);
        EXPECT_EQ(*keys.begin(), 0);
        EXPECT_EQ(*keys.rbegin(), 9);
        EXPECT_NE(next.keyOrder(), previous.keyOrder()) << "draw " << i;
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            const GatePuzzle::Product& product = next.products()[p];
            ASSERT_GE(product.first, 3);
            ASSERT_LE(product.first, 9);
            ASSERT_GE(product.second, 3);
            ASSERT_LE(product.second, 9);
            EXPECT_GE(product.value(), 10) << "two digits, always";
            EXPECT_NE(product.value(), previous.products()[p].value()) << "draw " << i << ", product " << p;
            pairs[p].insert({product.first, product.second});
        }
        alike += next.products()[0].value() == next.products()[1].value() ? 1 : 0;
        previous = next;
    }
    for (const auto& asked : pairs) {
        EXPECT_EQ(asked.size(), 48u) << "7 x 7 pairs less 3 x 3";
        EXPECT_EQ(asked.count({3, 3}), 0u);
        EXPECT_EQ(asked.count({3, 4}), 1u);
        EXPECT_EQ(asked.count({9, 9}), 1u);
    }
    // The two products are drawn apart: alike one question in 25 (800 of 20,000, sd 28).
    EXPECT_GT(alike, 650);
    EXPECT_LT(alike, 950);
}

const std::set<int> kAnswers{12, 15, 16, 18, 20, 21, 24, 25, 27, 28, 30, 32, 35,
                             36, 40, 42, 45, 48, 49, 54, 56, 63, 64, 72, 81};

// Each answer as likely as any other, in each place: a child who always taps the same number in a
// place is right there no more often than one question in 25, whichever number it is.
TEST(GatePuzzleDraws, EachOfTheTwentyFiveAnswersComesAsOftenAsAnotherInEachPlace) {
    engine::RandomSource random(12);
    constexpr int kDraws = 50000;
    std::array<std::map<int, int>, GatePuzzle::kProducts> answers;
    for (int i = 0; i < kDraws; ++i) {
        const GatePuzzle puzzle = GatePuzzle::draw(random, nullptr);
        for (std::size_t p = 0; p < answers.size(); ++p) {
            ++answers[p][puzzle.products()[p].value()];
        }
    }
    for (std::size_t p = 0; p < answers.size(); ++p) {
        std::set<int> seen;
        for (const auto& [answer, count] : answers[p]) {
            seen.insert(answer);
            // 2000 expected of each; 1800 to 2200 is more than four standard deviations either way.
            EXPECT_GT(count, 1800) << answer << " in place " << p;
            EXPECT_LT(count, 2200) << answer << " in place " << p;
        }
        EXPECT_EQ(seen, kAnswers) << "place " << p;
    }
}

// Opening after opening, as the gate draws them (never a product twice in a row in its place),
// every one of the 625 pairs of answers comes about as often: a child who always taps the same four
// digits is right one opening in 625, whichever they are.
TEST(GatePuzzleDraws, EachOfTheSixHundredTwentyFivePairsOfAnswersComesAsOftenAsAnother) {
    engine::RandomSource random(16);
    constexpr int kDraws = 625 * 400;
    std::map<std::pair<int, int>, int> pairs;
    GatePuzzle previous = GatePuzzle::draw(random, nullptr);
    for (int i = 0; i < kDraws; ++i) {
        previous = GatePuzzle::draw(random, &previous);
        ++pairs[{previous.products()[0].value(), previous.products()[1].value()}];
    }
    ASSERT_EQ(pairs.size(), 625u);
    for (const auto& [pair, count] : pairs) {
        EXPECT_TRUE(kAnswers.count(pair.first) == 1 && kAnswers.count(pair.second) == 1);
        // 400 expected of each, standard deviation 20: 300 to 500 is five either way.
        EXPECT_GT(count, 300) << pair.first << " and " << pair.second;
        EXPECT_LT(count, 500) << pair.first << " and " << pair.second;
    }
}

// Each digit as likely on each place of the keypad: a shuffle that leaves keys where they were would
// let a child learn where to tap.
TEST(GatePuzzleDraws, DigitsAreSpreadEvenlyOverThePlaces) {
    engine::RandomSource random(13);
    constexpr int kDraws = 20000;
    std::map<std::pair<int, int>, int> onPlace;
    for (int i = 0; i < kDraws; ++i) {
        const GatePuzzle puzzle = GatePuzzle::draw(random, nullptr);
        for (int place = 0; place < 10; ++place) {
            ++onPlace[{place, puzzle.keyOrder()[static_cast<std::size_t>(place)]}];
        }
    }
    ASSERT_EQ(onPlace.size(), 100u);
    for (const auto& [cell, count] : onPlace) {
        EXPECT_GT(count, 1800) << "digit " << cell.second << " on place " << cell.first;
        EXPECT_LT(count, 2200) << "digit " << cell.second << " on place " << cell.first;
    }
}

// Four keys mashed are the answer one question in 10,000 (on 1,000,000 questions 100 are
// expected, standard deviation 10): a gate that checked before all four digits were in, checked one
// product alone, or let a second answer through, would pass far more.
TEST(GatePuzzleMashing, FourRandomKeysPassOneQuestionInTenThousand) {
    engine::RandomSource random(14);
    std::mt19937 child(15u);
    std::uniform_int_distribution<int> anyKey(0, 9);
    constexpr int kQuestions = 1000000;
    int passed = 0;
    long taps = 0;
    for (int i = 0; i < kQuestions; ++i) {
        GatePuzzle puzzle = GatePuzzle::draw(random, nullptr);
        Verdict verdict = Verdict::Waiting;
        while (verdict == Verdict::Waiting) {
            verdict = puzzle.tap(anyKey(child));
            ++taps;
        }
        passed += verdict == Verdict::Passed ? 1 : 0;
    }
    std::cout << "mashing: " << passed << " of " << kQuestions << " questions passed\n";
    EXPECT_GT(passed, 55);
    EXPECT_LT(passed, 145);
    EXPECT_EQ(taps, 4L * kQuestions) << "four taps an answer, never more";
}

TEST(GateLockoutSchedule, TenThirtySixtyOneTwentyThenThreeHundredSeconds) {
    const std::vector<int> expected{0, 10, 30, 60, 120, 300, 300, 300, 300};
    for (std::size_t wrong = 0; wrong < expected.size(); ++wrong) {
        EXPECT_EQ(GateLockout::waitSeconds(static_cast<int>(wrong)), expected[wrong]) << wrong << " wrong";
    }
}

// The wait runs on frames of game time: a wrong answer on frame 1000 shuts the gate for 600 frames.
TEST(GateLockoutSchedule, WaitsCountFramesFromTheWrongAnswerAndARightOneStartsAgain) {
    GateLockout lockout;
    EXPECT_FALSE(lockout.isShut(0));
    EXPECT_EQ(lockout.secondsLeft(0), 0);

    const struct {
        std::uint64_t wrongOn;
        std::uint64_t openOn; // the first frame it is open again
    } waits[] = {{1000, 1600}, {1600, 3400}, {3400, 7000}, {7000, 14200}, {14200, 32200}, {32200, 50200}};
    for (const auto& w : waits) {
        lockout.wrong(w.wrongOn);
        EXPECT_EQ(lockout.framesLeft(w.wrongOn), w.openOn - w.wrongOn) << "wrong on " << w.wrongOn;
        EXPECT_TRUE(lockout.isShut(w.openOn - 1));
        EXPECT_EQ(lockout.secondsLeft(w.openOn - 1), 1) << "a part second says one";
        EXPECT_EQ(lockout.secondsLeft(w.openOn - 60), 1);
        EXPECT_EQ(lockout.secondsLeft(w.openOn - 61), 2);
        EXPECT_FALSE(lockout.isShut(w.openOn));
        EXPECT_EQ(lockout.secondsLeft(w.openOn), 0);
    }
    EXPECT_EQ(lockout.secondsLeft(50200 - 18000), 300);

    lockout.passed();
    EXPECT_EQ(lockout.wrongInARow(), 0);
    EXPECT_FALSE(lockout.isShut(50200));
    lockout.wrong(60000);
    EXPECT_EQ(lockout.secondsLeft(60000), 10) << "after a right answer the first wait again";
}

} // namespace
