// The grown-up check in front of every address the game opens outside itself: an instruction in
// words over a shuffled keypad of the ten digits.

#include "DesktopFixture.hpp"
#include "app/DesignSize.hpp"
#include "engine/null/HeadlessPlatform.hpp"
#include "engine/services/RandomSource.hpp"

#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>

namespace {

// The tests compare the list of opened addresses with this exact text, so a changed or shortened
// address would show up as a failure.
constexpr char kPage[] = "https://lumirelle.example/apps";

using Outcome = ParentalGate::Outcome;

// Used in failure messages. The switch has no default, so a compiler that checks enum switches can
// point at an outcome added later without a name.
const char* nameOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Passed:
        return "passed";
    case Outcome::Cancelled:
        return "cancelled";
    case Outcome::TimedOut:
        return "timed out";
    }
    // Reached only by a value outside the three enumerators; it gives every path a return value.
    return "?";
}

// Every test of this fixture starts with the gate already up for kPage. A fatal failure in SetUp()
// keeps the test body from running, so the bodies can look up the gate's nodes without checking
// first.
class Gate : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // The result tells whether the address was opened by this call, not whether the request
        // was taken: it is false here although the gate then appears.
        EXPECT_FALSE(driver.director().openURL(kPage)) << "not open yet";
        driver.step();
        ASSERT_NE(driver.find("parentalGate"), nullptr);
    }

    bool gateUp() { return driver.find("parentalGate") != nullptr; }

    /// Where each digit's key stands.
    std::map<int, std::pair<float, float>> keyPlaces() {
        // A map of plain pairs lets two layouts be compared with one operator. They are equal only
        // if all ten keys stand in exactly the same places; two swapped keys already make them
        // differ.
        std::map<int, std::pair<float, float>> places;
        for (int digit = 0; digit < 10; ++digit) {
            const engine::Vec2 centre = centreOf("gateKey" + std::to_string(digit));
            places[digit] = {centre.x, centre.y};
        }
        return places;
    }

    // Call this with the gate closed, since a request made while one is up does not replace it.
    // The ASSERT leaves only this helper: the calling test records the failure and carries on.
    void reopen() {
        driver.director().openURL(kPage);
        driver.step();
        ASSERT_TRUE(gateUp());
    }
};

TEST_F(Gate, TheRightSequencePassesAndOpensTheAddressOnce) {
    const std::vector<int> answer = gateAnswer();
    ASSERT_EQ(answer.size(), 3u) << gateInstruction();
    tapGateKey(answer[0]);
    tapGateKey(answer[1]);
    driver.step();
    EXPECT_TRUE(gateUp()) << "two of three digits";
    EXPECT_TRUE(opened().empty());
    tapGateKey(answer[2]);
    driver.step();
    EXPECT_FALSE(gateUp());
    EXPECT_EQ(opened(), (std::vector<std::string>{kPage}));
    // Two more seconds of game time give a late second opening the chance to show itself.
    driver.advance(2.0);
    EXPECT_EQ(opened().size(), 1u) << "opened once";
    EXPECT_TRUE(game->touches.empty()) << "the gate takes every touch";
}

TEST_F(Gate, TheInstructionIsWordsForThreeDifferentDigitsOverTenLargeKeys) {
    const std::string words = gateInstruction();
    EXPECT_EQ(words.find_first_of("0123456789"), std::string::npos) << "words only: " << words;
    const std::vector<int> answer = gateAnswer();
    ASSERT_EQ(answer.size(), 3u) << words;
    // A set drops repeats, so 4, 4, 7 would leave two entries and fail.
    EXPECT_EQ(std::set<int>(answer.begin(), answer.end()).size(), 3u) << words;

    // Holds the keys checked so far. Each new key is compared only with the earlier ones, which
    // covers all 45 pairs once.
    std::vector<engine::Rect> boxes;
    for (int digit = 0; digit < 10; ++digit) {
        engine::Node* key = driver.find("gateKey" + std::to_string(digit));
        ASSERT_NE(key, nullptr) << digit;
        const engine::Rect box = engine::HeadlessDriver::screenBox(key);
        EXPECT_GE(box.size.width, 100.0f) << "a key a grown-up's finger hits: " << digit;
        EXPECT_GE(box.size.height, 100.0f) << digit;
        EXPECT_GE(box.getMinX(), 0.0f);
        EXPECT_LE(box.getMaxX(), 768.0f);
        EXPECT_GE(box.getMinY(), 0.0f);
        EXPECT_LE(box.getMaxY(), 1024.0f);
        for (const engine::Rect& other : boxes) {
            EXPECT_FALSE(box.intersectsRect(other)) << "key " << digit << " overlaps another";
        }
        boxes.push_back(box);
    }
    const engine::Rect cross = engine::HeadlessDriver::screenBox(driver.find("gateCancel"));
    for (const engine::Rect& box : boxes) {
        EXPECT_FALSE(box.intersectsRect(cross)) << "the cross stands apart from the keys";
    }
}

TEST_F(Gate, EachOpeningAsksAnewAndShufflesTheKeys) {
    std::string words = gateInstruction();
    auto places = keyPlaces();
    // Counts distinct questions over seven openings: the one from SetUp() and six more. The loop
    // compares neighbours only, so two questions in turn, A B A B, would pass it but leave just
    // two entries here. At least six of the seven must differ, which allows one repeat between
    // openings that are not neighbours.
    std::set<std::string> instructions{words};
    for (int opening = 0; opening < 6; ++opening) {
        driver.tap(centreOf("gateCancel"));
        driver.step();
        ASSERT_FALSE(gateUp());
        reopen();
        const std::string nextWords = gateInstruction();
        const auto nextPlaces = keyPlaces();
        EXPECT_NE(nextWords, words) << "opening " << opening;
        EXPECT_NE(nextPlaces, places) << "opening " << opening;
        instructions.insert(nextWords);
        words = nextWords;
        places = nextPlaces;
    }
    EXPECT_GE(instructions.size(), 6u) << "not two questions taking turns";
}

TEST_F(Gate, OpeningItLeavesTheGamesOwnRandomNumbersAlone) {
    driver.tap(centreOf("gateCancel"));
    driver.step();
    // A copy of the generator, taken while no gate is up. After two more openings, one passed and
    // one given up, both must give the same next four numbers. A single draw by the gate from the
    // director's generator would put it one number ahead of the copy.
    engine::RandomSource untouched = driver.director().getRandom();
    reopen();
    passGate();
    reopen();
    driver.pressKey(engine::KeyCode::Back);
    driver.step();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(driver.director().getRandom().nextU32(), untouched.nextU32()) << i;
    }
}

TEST_F(Gate, HoldingAnyKeyForFourSecondsOpensNothing) {
    for (int digit = 0; digit < 10; ++digit) {
        // A hold counts as one tap, as the HoldingAKeyIsOneTap case below shows, so three wrong
        // keys close the gate on the way through the digits. The next key then needs a new gate,
        // or its node would not be found.
        if (!gateUp()) {
            reopen();
        }
        hold(centreOf("gateKey" + std::to_string(digit)), 4.0);
        driver.step();
        EXPECT_TRUE(opened().empty()) << "held " << digit;
    }
    // Nor the cross, the words or the empty panel.
    for (const char* name : {"gateCancel", "gateInstruction", "gateProgress"}) {
        if (!gateUp()) {
            reopen();
        }
        hold(centreOf(name), 4.0);
        driver.step();
        EXPECT_TRUE(opened().empty()) << "held " << name;
    }
    hold({384.0f, 512.0f}, 4.0);
    EXPECT_TRUE(opened().empty());
}

TEST_F(Gate, RandomTappingNeverOpensAnything) {
    // The fixed seed repeats the same draws on every run with one standard library. The
    // distributions may turn them into other taps with another library.
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> x(0.0f, kDesignSize.width);
    std::uniform_real_distribution<float> y(0.0f, kDesignSize.height);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> frames(1, 40);
    std::bernoulli_distribution onAKey(0.5);
    // Starts at 1 for the gate that SetUp() opened.
    int openings = 1;
    for (int tap = 0; tap < 300; ++tap) {
        if (!gateUp()) {
            // The child taps the more-apps button again: every tap meets a gate.
            reopen();
            ++openings;
        }
        // About half the taps land on a key, so wrong digits add up; the others fall anywhere on
        // the screen. The braces fix the order of the two draws, x before y, which a call in
        // parentheses would leave to the compiler.
        const engine::Vec2 at = onAKey(random) ? centreOf("gateKey" + std::to_string(digit(random)))
                                               : engine::Vec2{x(random), y(random)};
        // The touch id runs through 0, 1 and 2, and the finger stays down for 1 to 40 frames, so
        // short taps and longer presses are mixed. Down and up must use the same id to form one
        // touch.
        driver.touchDown(at, tap % 3);
        driver.step(frames(random));
        driver.touchUp(at, tap % 3);
    }
    // Proves that the taps really reached the gate: if they all missed, one gate would stand for
    // the whole run and the check for opened addresses would pass for nothing.
    EXPECT_GE(openings, 25) << "wrong taps and the cross close the gate";
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(game->touches.empty()) << "the gate takes every touch";
}

TEST_F(Gate, BackOrTheCrossGivesUp) {
    driver.pressKey(engine::KeyCode::Back);
    driver.step();
    EXPECT_FALSE(gateUp());
    // The gate uses up the Back key, so the game behind it must not count a press.
    EXPECT_EQ(game->backPresses, 0);
    reopen();
    driver.tap(centreOf("gateCancel"));
    driver.step();
    EXPECT_FALSE(gateUp());
    driver.advance(4.0);
    EXPECT_TRUE(opened().empty());
}

TEST_F(Gate, OneAddressAtATime) {
    // The second address is dropped, not queued: the pending one stays the same, and passing the
    // gate opens only that.
    driver.director().openURL("https://elsewhere.example/");
    EXPECT_EQ(host->gate().pendingUrl(), kPage);
    passGate();
    EXPECT_EQ(opened(), (std::vector<std::string>{kPage}));
}

// How a check ends, step by step: the answer it gives and whether the address opened.
enum class Step { First, Second, Third, Wrong, Back, Cross, HoldFirstFourSeconds };

// An empty outcome means that the gate must still be up after the steps, with no answer given.
struct EndingCase {
    const char* name;
    std::vector<Step> steps;
    double idleSecondsAfter; // game time with no tap, after the steps
    std::optional<Outcome> outcome;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

// Built on DesktopTest and not on Gate, whose SetUp() already opens a gate: the request made here
// would then be refused.
class GateEndings : public DesktopTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(GateEndings, AnswerAndAddress) {
    std::vector<Outcome> answers;
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    // openAfterGate() is used instead of openURL() because its callback reports how the check
    // ended. Collecting the answers in a vector also catches a second one.
    ASSERT_TRUE(gated.openAfterGate(kPage, [&answers](Outcome outcome) { answers.push_back(outcome); }));
    driver.step();
    const std::vector<int> answer = gateAnswer();
    ASSERT_EQ(answer.size(), 3u) << gateInstruction();
    // The answer and the wrong digit are read once, before the first tap. The cases that go on
    // after a wrong tap therefore also require the question to stay the same while the gate is up.
    const int wrong = digitNotAsked();
    for (const Step step : GetParam().steps) {
        switch (step) {
        case Step::First:
        case Step::Second:
        case Step::Third:
            // The enumerator's value is the index, so First, Second and Third must stay at 0, 1
            // and 2 in Step: Third taps answer[2].
            tapGateKey(answer[static_cast<std::size_t>(step)]);
            break;
        case Step::Wrong:
            tapGateKey(wrong);
            break;
        case Step::Back:
            driver.pressKey(engine::KeyCode::Back);
            break;
        case Step::Cross:
            driver.tap(centreOf("gateCancel"));
            break;
        case Step::HoldFirstFourSeconds:
            hold(centreOf("gateKey" + std::to_string(answer[0])), 4.0);
            break;
        }
    }
    driver.advance(GetParam().idleSecondsAfter);
    driver.step();
    const std::optional<Outcome> expected = GetParam().outcome;
    if (!expected) {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(answers.empty()) << nameOf(answers.front());
        EXPECT_NE(driver.find("parentalGate"), nullptr) << "still waiting";
        EXPECT_TRUE(opened().empty());
        // Leaves before the lines below read the outcome, which is empty in this case.
        return;
    }
    ASSERT_EQ(answers.size(), 1u) << "one answer";
    EXPECT_EQ(answers[0], *expected) << nameOf(answers[0]);
    EXPECT_EQ(driver.find("parentalGate"), nullptr);
    EXPECT_EQ(opened().size(), *expected == Outcome::Passed ? 1u : 0u);
    EXPECT_TRUE(game->touches.empty());
    EXPECT_EQ(game->backPresses, 0);
}

using S = Step;
// In ARightTapTwiceIsWrong the first tap is right, the repeated one is the first mistake, and the
// two wrong digits are the second and third, which cancels. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, GateEndings,
    ::testing::Values(
        EndingCase{"RightSequence", {S::First, S::Second, S::Third}, 0.0, Outcome::Passed},
        EndingCase{"TwoWrongThenTheRightSequence",
                   {S::Wrong, S::Wrong, S::First, S::Second, S::Third},
                   0.0,
                   Outcome::Passed},
        EndingCase{"AWrongTapStartsTheSequenceAgain",
                   {S::First, S::Second, S::Wrong, S::First, S::Second, S::Third},
                   0.0,
                   Outcome::Passed},
        // After the wrong tap the second and third digits are wrong too: they are not the first.
        EndingCase{"TheRestOfTheSequenceAfterAWrongTapIsWrong",
                   {S::First, S::Wrong, S::Second, S::Third},
                   0.0,
                   Outcome::Cancelled},
        EndingCase{"TwoWrongTapsStillWait", {S::Wrong, S::Wrong}, 0.0, std::nullopt},
        EndingCase{"ThreeWrongTapsCancel", {S::Wrong, S::Wrong, S::Wrong}, 0.0, Outcome::Cancelled},
        EndingCase{
            "ARightTapTwiceIsWrong", {S::First, S::First, S::Wrong, S::Wrong}, 0.0, Outcome::Cancelled},
        EndingCase{
            "HoldingAKeyIsOneTap", {S::HoldFirstFourSeconds, S::Second, S::Third}, 0.0, Outcome::Passed},
        EndingCase{"Back", {S::Back}, 0.0, Outcome::Cancelled},
        EndingCase{"Cross", {S::Cross}, 0.0, Outcome::Cancelled},
        EndingCase{"NoAnswerForFiftyNineSecondsStillWaits", {}, 59.9, std::nullopt},
        EndingCase{"NoAnswerForAMinuteTimesOut", {}, 60.0, Outcome::TimedOut},
        EndingCase{"AMinuteAfterTheLastTapTimesOut", {S::First, S::Wrong}, 60.0, Outcome::TimedOut},
        EndingCase{"AMinuteAfterTwoRightTapsTimesOut", {S::First, S::Second}, 60.0, Outcome::TimedOut}),
    [](const ::testing::TestParamInfo<EndingCase>& param) { return std::string(param.param.name); });

TEST_F(DesktopTest, ATapOnAKeyStartsTheMinuteAgain) {
    std::vector<Outcome> answers;
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    ASSERT_TRUE(gated.openAfterGate(kPage, [&answers](Outcome outcome) { answers.push_back(outcome); }));
    driver.step();
    driver.advance(50.0);
    // One wrong digit neither passes nor cancels the check, yet it restarts the minute just as a
    // right one would.
    tapGateKey(digitNotAsked());
    driver.advance(50.0);
    EXPECT_TRUE(answers.empty()) << "100 s open, 50 s since the last tap";
    EXPECT_TRUE(host->gate().isShowing());
    // Brings the time since the tap to 60 s, the limit.
    driver.advance(10.0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], Outcome::TimedOut);
}

TEST_F(DesktopTest, ASecondRequestWhileOneIsUpIsRefusedAndNeverAnswered) {
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    int firstAnswers = 0;
    int secondAnswers = 0;
    ASSERT_TRUE(gated.openAfterGate(kPage, [&firstAnswers](Outcome) { ++firstAnswers; }));
    // A false result also means that the callback will not be called, so the caller must not wait
    // for it.
    EXPECT_FALSE(
        gated.openAfterGate("https://elsewhere.example/", [&secondAnswers](Outcome) { ++secondAnswers; }));
    driver.step();
    passGate();
    driver.advance(1.0);
    EXPECT_EQ(firstAnswers, 1);
    EXPECT_EQ(secondAnswers, 0);
    EXPECT_EQ(opened(), (std::vector<std::string>{kPage}));
}

struct AddressCase {
    const char* url;
    bool openable;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << "\"" << c.url << "\"";
}

class Addresses : public DesktopTest, public ::testing::WithParamInterface<AddressCase> {};

// Checks the address rule by itself and then through the real request, so the two cannot drift
// apart. Even an accepted address only raises the gate; nothing opens before it is passed.
TEST_P(Addresses, OnlyWebAddressesReachTheGate) {
    EXPECT_EQ(ParentalGatePlatform::isOpenableAddress(GetParam().url), GetParam().openable);
    driver.director().openURL(GetParam().url);
    driver.step();
    EXPECT_EQ(driver.find("parentalGate") != nullptr, GetParam().openable);
    EXPECT_TRUE(opened().empty());
}

INSTANTIATE_TEST_SUITE_P(Urls, Addresses,
                         ::testing::Values(AddressCase{"https://lumirelle.example/rate", true},
                                           AddressCase{"http://lumirelle.example/", true},
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"javascript:alert(1)", false},
                                           AddressCase{"-oProxyCommand=x", false},
                                           AddressCase{"https://a.example/\nrm", false},
                                           AddressCase{"https://a b.example/", false},
                                           AddressCase{"https://", false}, AddressCase{"", false}));

TEST(GateWithoutHost, NothingOpens) {
    // Declared before the driver, so it is destroyed after it.
    FreshGame fresh;
    engine::HeadlessDriver driver(gatedOptions());
    EXPECT_FALSE(driver.director().openURL(kPage));
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    EXPECT_FALSE(
        gated.openAfterGate(kPage, [](ParentalGate::Outcome) { ADD_FAILURE() << "no gate, no answer"; }));
    // Looks at the wrapped platform itself, which would have recorded an address that went past
    // the gate.
    EXPECT_TRUE(dynamic_cast<engine::HeadlessPlatform&>(gated.inner()).openedUrls().empty());
}

} // namespace
