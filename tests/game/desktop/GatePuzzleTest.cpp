// The parental gate's question apart from its drawing: the words, the shuffles and how taps add up.

#include "platform/host/GatePuzzle.hpp"

#include "engine/services/RandomSource.hpp"

#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <set>

namespace {

using Verdict = GatePuzzle::Verdict;

TEST(GatePuzzleWords, TheInstructionSpellsTheDigitsInOrder) {
    const GatePuzzle::KeyOrder keys{3, 1, 4, 0, 5, 9, 2, 6, 8, 7};
    EXPECT_EQ(GatePuzzle(keys, {7, 2, 5}).instruction(), "TAP SEVEN, THEN TWO, THEN FIVE");
    EXPECT_EQ(GatePuzzle(keys, {0, 9, 3}).instruction(), "TAP ZERO, THEN NINE, THEN THREE");
    EXPECT_EQ(GatePuzzle(keys, {8, 1, 4}).instruction(), "TAP EIGHT, THEN ONE, THEN FOUR");
    EXPECT_EQ(GatePuzzle(keys, {6, 5, 4}).instruction(), "TAP SIX, THEN FIVE, THEN FOUR");
}

TEST(GatePuzzleTaps, ThreeRightInARowPassThirdWrongEndsAnsweredTakesNoMore) {
    const GatePuzzle::KeyOrder keys{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    GatePuzzle puzzle(keys, {7, 2, 5});
    EXPECT_EQ(puzzle.tap(7), Verdict::Waiting);
    EXPECT_EQ(puzzle.tap(2), Verdict::Waiting);
    EXPECT_EQ(puzzle.rightSoFar(), 2);
    EXPECT_EQ(puzzle.tap(9), Verdict::Waiting) << "first wrong tap";
    EXPECT_EQ(puzzle.rightSoFar(), 0) << "the sequence starts again";
    EXPECT_EQ(puzzle.tap(5), Verdict::Waiting) << "second wrong: five is not the first digit";
    EXPECT_EQ(puzzle.wrongTaps(), 2);
    EXPECT_EQ(puzzle.tap(7), Verdict::Waiting);
    EXPECT_EQ(puzzle.tap(2), Verdict::Waiting);
    EXPECT_EQ(puzzle.tap(5), Verdict::Passed);
    EXPECT_EQ(puzzle.tap(0), Verdict::Passed) << "answered";
    EXPECT_EQ(puzzle.wrongTaps(), 2);

    GatePuzzle wrong(keys, {7, 2, 5});
    EXPECT_EQ(wrong.tap(1), Verdict::Waiting);
    EXPECT_EQ(wrong.tap(7), Verdict::Waiting);
    EXPECT_EQ(wrong.tap(7), Verdict::Waiting) << "the same right digit twice is the second wrong";
    EXPECT_EQ(wrong.tap(3), Verdict::TooManyWrong);
    EXPECT_EQ(wrong.tap(7), Verdict::TooManyWrong);
    EXPECT_EQ(wrong.tap(2), Verdict::TooManyWrong);
    EXPECT_EQ(wrong.tap(5), Verdict::TooManyWrong) << "an answered question takes no more taps";
}

TEST(GatePuzzleDraws, EveryDrawIsAPermutationAndThreeDifferentDigitsNeverTheSameTwiceInARow) {
    engine::RandomSource random(11);
    GatePuzzle previous = GatePuzzle::draw(random, nullptr);
    for (int i = 0; i < 2000; ++i) {
        const GatePuzzle next = GatePuzzle::draw(random, &previous);
        const std::set<int> keys(next.keyOrder().begin(), next.keyOrder().end());
        ASSERT_EQ(keys.size(), 10u);
        EXPECT_EQ(*keys.begin(), 0);
        EXPECT_EQ(*keys.rbegin(), 9);
        const std::set<int> answer(next.answer().begin(), next.answer().end());
        EXPECT_EQ(answer.size(), 3u) << next.instruction();
        EXPECT_NE(next.keyOrder(), previous.keyOrder()) << "draw " << i;
        EXPECT_NE(next.answer(), previous.answer()) << "draw " << i;
        previous = next;
    }
}

// Each digit as likely on each place of the keypad and in each place of the answer: a shuffle that
// leaves keys where they were, or a favourite digit, would let a child learn where to tap.
TEST(GatePuzzleDraws, DigitsAreSpreadEvenlyOverPlacesAndAnswers) {
    engine::RandomSource random(12);
    constexpr int kDraws = 20000;
    std::map<std::pair<int, int>, int> onPlace;
    std::map<std::pair<int, int>, int> inAnswer;
    for (int i = 0; i < kDraws; ++i) {
        const GatePuzzle puzzle = GatePuzzle::draw(random, nullptr);
        for (int place = 0; place < 10; ++place) {
            ++onPlace[{place, puzzle.keyOrder()[static_cast<std::size_t>(place)]}];
        }
        for (int step = 0; step < 3; ++step) {
            ++inAnswer[{step, puzzle.answer()[static_cast<std::size_t>(step)]}];
        }
    }
    ASSERT_EQ(onPlace.size(), 100u);
    ASSERT_EQ(inAnswer.size(), 30u);
    // 2000 expected in each cell; 1800 to 2200 is more than four standard deviations either way.
    for (const auto& [cell, count] : onPlace) {
        EXPECT_GT(count, 1800) << "digit " << cell.second << " on place " << cell.first;
        EXPECT_LT(count, 2200) << "digit " << cell.second << " on place " << cell.first;
    }
    for (const auto& [cell, count] : inAnswer) {
        EXPECT_GT(count, 1800) << "digit " << cell.second << " as answer " << cell.first;
        EXPECT_LT(count, 2200) << "digit " << cell.second << " as answer " << cell.first;
    }
}

// Mashing the keys hits three right digits in a row only by luck: one in a thousand a try, three
// tries a question, so about one question in 334 (0.30 %), after 3.33 taps on average. Measured on
// many questions, so a gate that lets more wrong taps through, or keeps its count over a wrong tap
// (0.86 %), shows.
TEST(GatePuzzleMashing, PassesAboutOneQuestionInThreeHundredAndThirty) {
    engine::RandomSource random(13);
    std::mt19937 child(14u);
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
    const double share = static_cast<double>(passed) / kQuestions;
    const double tapsEach = static_cast<double>(taps) / kQuestions;
    std::cout << "mashing: " << passed << " of " << kQuestions << " questions passed (" << share * 100.0
              << " %), " << tapsEach << " taps each\n";
    // 300 expected, standard deviation 17.
    EXPECT_GT(passed, 230);
    EXPECT_LT(passed, 370);
    EXPECT_NEAR(tapsEach, 3.33, 0.03);
}

} // namespace
