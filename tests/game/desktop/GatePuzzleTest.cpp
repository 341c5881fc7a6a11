// The parental gate's question apart from its drawing: the words, the draws, how taps add up to an
// answer, and how long a wrong answer shuts the gate.

#include "platform/host/GatePuzzle.hpp"

#include "engine/services/RandomSource.hpp"
#include "platform/host/CatalogueGateWords.hpp"
#include "platform/host/GateLockout.hpp"

#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

using Verdict = GatePuzzle::Verdict;

TEST(GateWordsFromTheCatalogue, TheQuestionSaysBothNumbersInWords) {
    const CatalogueGateWords words; // English: no other language is in use
    EXPECT_EQ(words.title(), "FOR GROWN-UPS");
    const struct {
        int first, second;
        const char* question;
    } cases[] = {
        {7, 6, "WHAT IS SEVEN TIMES SIX?"},   {6, 7, "WHAT IS SIX TIMES SEVEN?"},
        {3, 9, "WHAT IS THREE TIMES NINE?"},  {9, 3, "WHAT IS NINE TIMES THREE?"},
        {8, 8, "WHAT IS EIGHT TIMES EIGHT?"}, {4, 5, "WHAT IS FOUR TIMES FIVE?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words.question(c.first, c.second), c.question);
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

// Seven times six: 42, whatever stands where on the keypad.
TEST(GatePuzzleTaps, TheAnswerIsCheckedOnlyWhenBothDigitsAreInAndOnlyOnce) {
    const GatePuzzle::KeyOrder keys{3, 1, 4, 0, 5, 9, 2, 6, 8, 7};
    const Verdict W = Verdict::Waiting;
    const Verdict P = Verdict::Passed;
    const Verdict X = Verdict::Wrong;
    const TapCase cases[] = {
        {"the product", {4, 2}, {W, P}, 2},
        {"its digits the other way round", {2, 4}, {W, X}, 2},
        {"the two numbers said", {7, 6}, {W, X}, 2},
        {"a right first digit alone", {4}, {W}, 1},
        {"a wrong first digit alone", {9}, {W}, 1},
        {"a wrong first digit then the product", {9, 4, 2}, {W, X, X}, 2},
        {"a leading zero", {0, 4, 2}, {W, X, X}, 2},
        {"right, then taps after it", {4, 2, 9, 9}, {W, P, P, P}, 2},
        {"the same right digit twice", {4, 4}, {W, X}, 2},
        {"nothing", {}, {}, 0},
    };
    for (const TapCase& c : cases) {
        GatePuzzle puzzle(keys, 7, 6);
        ASSERT_EQ(puzzle.product(), 42);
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

TEST(GatePuzzleDraws, EveryPairFromThreeToNineIsAskedButThreeTimesThreeAndNoQuestionTwiceInARow) {
    engine::RandomSource random(11);
    std::set<std::pair<int, int>> pairs;
    GatePuzzle previous = GatePuzzle::draw(random, nullptr);
    for (int i = 0; i < 20000; ++i) {
        const GatePuzzle next = GatePuzzle::draw(random, &previous);
        const std::set<int> keys(next.keyOrder().begin(), next.keyOrder().end());
        ASSERT_EQ(keys.size(), 10u);
        EXPECT_EQ(*keys.begin(), 0);
        EXPECT_EQ(*keys.rbegin(), 9);
        ASSERT_GE(next.first(), 3);
        ASSERT_LE(next.first(), 9);
        ASSERT_GE(next.second(), 3);
        ASSERT_LE(next.second(), 9);
        EXPECT_GE(next.product(), 10) << "two digits, always";
        EXPECT_NE(next.keyOrder(), previous.keyOrder()) << "draw " << i;
        EXPECT_NE(next.product(), previous.product()) << "draw " << i;
        pairs.insert({next.first(), next.second()});
        previous = next;
    }
    EXPECT_EQ(pairs.size(), 48u) << "7 x 7 pairs less 3 x 3";
    EXPECT_EQ(pairs.count({3, 3}), 0u);
    EXPECT_EQ(pairs.count({3, 4}), 1u);
    EXPECT_EQ(pairs.count({9, 9}), 1u);
}

// Each answer as likely as any other: a child who always taps the same number is right no more often
// than one question in 25, whichever number it is.
TEST(GatePuzzleDraws, EachOfTheTwentyFiveAnswersComesAsOftenAsAnother) {
    engine::RandomSource random(12);
    constexpr int kDraws = 50000;
    std::map<int, int> answers;
    for (int i = 0; i < kDraws; ++i) {
        ++answers[GatePuzzle::draw(random, nullptr).product()];
    }
    const std::set<int> expected{12, 15, 16, 18, 20, 21, 24, 25, 27, 28, 30, 32, 35,
                                 36, 40, 42, 45, 48, 49, 54, 56, 63, 64, 72, 81};
    std::set<int> seen;
    for (const auto& [answer, count] : answers) {
        seen.insert(answer);
        // 2000 expected of each; 1800 to 2200 is more than four standard deviations either way.
        EXPECT_GT(count, 1800) << answer;
        EXPECT_LT(count, 2200) << answer;
    }
    EXPECT_EQ(seen, expected);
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

// Two keys mashed are the answer one question in a hundred (on 100,000 questions 1000 are expected,
// standard deviation 31): a gate that checked before both digits were in, or let a second answer
// through, would pass more.
TEST(GatePuzzleMashing, TwoRandomKeysPassOneQuestionInAHundred) {
    engine::RandomSource random(14);
    std::mt19937 child(15u);
    std::uniform_int_distribution<int> anyKey(0, 9);
    constexpr int kQuestions = 100000;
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
    EXPECT_GT(passed, 870);
    EXPECT_LT(passed, 1130);
    EXPECT_EQ(taps, 2L * kQuestions) << "two taps an answer, never more";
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
