// The grown-up check in front of every address the game opens outside itself: two products asked
// in words over four answer boxes and a shuffled keypad of the ten digits, and the growing wait
// after a wrong answer.

#include "DesktopFixture.hpp"
#include "app/DesignSize.hpp"
#include "engine/null/HeadlessPlatform.hpp"
#include "engine/services/RandomSource.hpp"
#include "game/text/TextFolder.hpp"
#include "platform/host/GameStateJson.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/text/LocaleChoice.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

namespace {

// Plays the grown-up check through a headless driver: ask for an address, find the gate's nodes by
// name, tap keys, step frames, then look at what opened and how the check ended. There are two
// ways in: `openURL`, which reports no ending, and `openAfterGate`, whose callback receives the
// `Outcome`. The tests share the fixture's `driver`, `host` and `game`, and time passes only as
// the driver is stepped or advanced, so waits of minutes are exact. A request is normally followed
// by a step before the tree is searched, and the gate must be closed before another address is
// asked for.
constexpr char kPage[] = "https://lumirelle.example/apps";

using Outcome = ParentalGate::Outcome;

// Gives failure messages a word for an outcome. The switch has no default, so a compiler that
// warns about unhandled enumerators can point here when one is added; a value outside the four
// falls through to "?".
const char* nameOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Passed:
        return "passed";
    case Outcome::Wrong:
        return "wrong";
    case Outcome::Cancelled:
        return "cancelled";
    case Outcome::TimedOut:
        return "timed out";
    }
    return "?";
}

// Starts each of its tests with the gate already up for `kPage` and no digit tapped. Tests that
// need the callback's outcome, or a gate not yet asked for, build on `DesktopTest` instead.
class Gate : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // False here means the address is held behind the gate, not that the request was refused:
        // the gate comes up on the next step.
        EXPECT_FALSE(driver.director().openURL(kPage)) << "not open yet";
        driver.step();
        // A fatal failure during set-up makes the test framework skip the test's body, so no test
        // goes on to tap a gate that is not there.
        ASSERT_NE(driver.find("parentalGate"), nullptr);
    }

    bool gateUp() { return driver.find("parentalGate") != nullptr; }

    /// Where each digit's key stands.
    std::map<int, std::pair<float, float>> keyPlaces() {
        // Maps a digit to its key's centre. Two openings with the same layout give equal maps, so
        // comparing maps is enough to see a shuffle.
        std::map<int, std::pair<float, float>> places;
        for (int digit = 0; digit < 10; ++digit) {
            const engine::Vec2 centre = centreOf("gateKey" + std::to_string(digit));
            places[digit] = {centre.x, centre.y};
        }
        return places;
    }

    // Call it only once the gate has closed: a request made while one is up is dropped, and the
    // check below would then pass on the old question. The fatal assertion leaves this helper
    // only; the calling test carries on after it.
    void reopen() {
        driver.director().openURL(kPage);
        driver.step();
        ASSERT_TRUE(gateUp());
    }
};

// Taps the four digits in order, looking at all the boxes after each of the first three, since the
// fourth closes the gate and takes the boxes with it.
TEST_F(Gate, TheRightAnswerPassesAndOpensTheAddressOnce) {
    const std::vector<int> answer = gateAnswer();
    ASSERT_EQ(answer.size(), 4u) << gateInstruction();
    EXPECT_EQ(driver.find("gateDigit0"), nullptr) << "the boxes start empty";
    for (std::size_t i = 0; i < 3; ++i) {
        tapGateKey(answer[i]);
        driver.step();
        EXPECT_TRUE(gateUp()) << i + 1 << " of four digits";
        EXPECT_TRUE(opened().empty());
        for (std::size_t box = 0; box < 4; ++box) {
            // Casting a null pointer gives null, so an absent digit and a node that is not a
            // `TextSprite` both come out as null. After the second tap (i = 1), boxes 0 and 1 must
            // hold text and boxes 2 and 3 must have no node.
            const auto* digit =
                dynamic_cast<const TextSprite*>(driver.find("gateDigit" + std::to_string(box)));
            if (box > i) {
                EXPECT_EQ(digit, nullptr) << "box " << box << " after " << i + 1 << " digits";
                continue;
            }
            ASSERT_NE(digit, nullptr) << "box " << box << " after " << i + 1 << " digits";
            EXPECT_EQ(digit->text(), std::to_string(answer[box]))
                << "each box shows the digit tapped into it";
        }
    }
    tapGateKey(answer[3]);
    driver.step();
    EXPECT_FALSE(gateUp());
    EXPECT_EQ(opened(), (std::vector<std::string>{kPage}));
    // Two more seconds of game time, so that an opening repeated on a later frame would be
    // counted.
    driver.advance(2.0);
    EXPECT_EQ(opened().size(), 1u) << "opened once";
    EXPECT_TRUE(game->touches.empty()) << "the gate takes every touch";
}

TEST_F(Gate, TheQuestionIsTwoProductsInWordsOverFourBoxesAndTenLargeKeys) {
    const std::string words = gateInstruction();
    EXPECT_EQ(words.find_first_of("0123456789"), std::string::npos) << "words only: " << words;
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" test.
    EXPECT_EQ(words.rfind("WHAT IS ", 0), 0u) << words;
    const std::vector<int> answer = gateAnswer();
    ASSERT_EQ(answer.size(), 4u) << words;
    // `answer[0]` and `answer[2]` are the tens of the two products. Three times seven gives 2 and
    // 1; a product of 7 would need a leading 0 and fail here.
    EXPECT_GE(answer[0], 1) << "two digits: " << words;
    EXPECT_GE(answer[2], 1) << "two digits: " << words;
    const engine::Rect boxes = engine::HeadlessDriver::screenBox(driver.find("gateAnswer"));
    EXPECT_GE(boxes.size.width, 400.0f);
    EXPECT_GE(boxes.size.height, 100.0f);
    const engine::Rect question = engine::HeadlessDriver::screenBox(driver.find("gateInstruction"));
    EXPECT_FALSE(boxes.intersectsRect(question));
    // Screen y grows upwards, so "above" means the question's lowest edge is higher than the
    // boxes' highest.
    EXPECT_GT(question.getMinY(), boxes.getMaxY()) << "the question above the boxes";

    std::vector<engine::Rect> keys;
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
        // Each key is held against those before it, which covers each pair once: 45 pairs for ten
        // keys.
        for (const engine::Rect& other : keys) {
            EXPECT_FALSE(box.intersectsRect(other)) << "key " << digit << " overlaps another";
        }
        EXPECT_FALSE(box.intersectsRect(boxes)) << "key " << digit << " on the answer boxes";
        keys.push_back(box);
    }
    const engine::Rect cross = engine::HeadlessDriver::screenBox(driver.find("gateCancel"));
    for (const engine::Rect& box : keys) {
        EXPECT_FALSE(box.intersectsRect(cross)) << "the cross stands apart from the keys";
    }
}

// The four digits stand in two pairs, one a product, in the order they are tapped: the gap between
// the pairs is plainly wider than the one inside a pair, and every digit is inside the boxes.
TEST_F(Gate, TheDigitsStandInTwoPairsOneAProduct) {
    const engine::Rect boxes = engine::HeadlessDriver::screenBox(driver.find("gateAnswer"));
    std::vector<engine::Rect> digits;
    // Three taps and no more: a fourth would complete the answer and close the gate before the
    // digits could be measured. Which digits they are does not matter, as nothing is judged until
    // the fourth.
    for (int i = 0; i < 3; ++i) {
        tapGateKey(i);
        driver.step();
        const engine::Node* digit = driver.find("gateDigit" + std::to_string(i));
        ASSERT_NE(digit, nullptr) << i;
        digits.push_back(engine::HeadlessDriver::screenBox(digit));
    }
    ASSERT_TRUE(gateUp()) << "three digits are no answer yet";
    for (const engine::Rect& digit : digits) {
        EXPECT_TRUE(boxes.containsPoint({digit.getMidX(), digit.getMidY()}));
        EXPECT_NEAR(digit.getMidY(), boxes.getMidY(), 1.0f) << "one row";
    }
    const float inPair = digits[1].getMidX() - digits[0].getMidX();
    const float betweenPairs = digits[2].getMidX() - digits[1].getMidX();
    // 112 is a box of 96 points and the 16 point gap inside a pair; 184 is a box and the 88 point
    // gap between pairs. These are the measures of the "answer boxes in two pairs" picture in the
    // density test.
    EXPECT_NEAR(inPair, 112.0f, 1.0f);
    EXPECT_NEAR(betweenPairs, 184.0f, 1.0f);
    EXPECT_NEAR(boxes.getMidX(), 384.0f, 1.0f) << "the boxes are centred";
    // The whole row is 4 × 96 + 2 × 16 + 88 = 504 points, from 132 to 636. The second box's centre
    // is therefore at 292, and half of 184 further on is 384, the middle of a screen 768 wide.
    EXPECT_NEAR(digits[1].getMidX() + betweenPairs / 2.0f, 384.0f, 1.0f)
        << "the pairs either side of the middle";
}

// In every language, the question, however many lines it takes, stands under the title's band (the
// panel's top 120 points, the panel's top at 892) and above the boxes, inside the panel's width.
TEST_F(Gate, InEveryLanguageTheQuestionStandsBetweenTheTitleAndTheBoxes) {
    std::vector<std::string> languages = LocaleChoice::shipped();
    languages.emplace_back(LocaleChoice::kPseudo);
    for (const std::string& language : languages) {
        // The gate is closed and opened after the language changes, so that what is measured is a
        // question set in the new language and not the one already on the screen.
        HostText::use(language, builtTextFolder());
        // Questions differ in length from one opening to the next, so several are measured in each
        // language.
        for (int opening = 0; opening < 4; ++opening) {
            driver.tap(centreOf("gateCancel"));
            driver.step();
            reopen();
            const engine::Rect question = engine::HeadlessDriver::screenBox(driver.find("gateInstruction"));
            const engine::Rect boxes = engine::HeadlessDriver::screenBox(driver.find("gateAnswer"));
            const std::string said = gateInstruction();
            // 772 is the panel's top less the title's band, 892 - 120. The side limits below are
            // those of a panel 720 points wide centred on 768: (768 - 720) / 2 = 24 and 24 + 720 =
            // 744.
            EXPECT_LE(question.getMaxY(), 772.0f) << language << ": " << said;
            EXPECT_GT(question.getMinY(), boxes.getMaxY()) << language << ": " << said;
            EXPECT_GE(question.getMinX(), 24.0f) << language << ": " << said;
            EXPECT_LE(question.getMaxX(), 744.0f) << language << ": " << said;
        }
    }
    HostText::use("en"); // as every other test here speaks
}

// Holds each opening against the one before it, for both the words and the key places, and gathers
// the words of all seven openings.
TEST_F(Gate, EachOpeningAsksAnewAndShufflesTheKeys) {
    std::string words = gateInstruction();
    auto places = keyPlaces();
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
    // Comparing neighbours alone would let two questions alternate. Seven openings must give at
    // least six different ones, which leaves room for one chance repeat.
    EXPECT_GE(instructions.size(), 6u) << "not two questions taking turns";
}

TEST_F(Gate, OpeningItLeavesTheGamesOwnRandomNumbersAlone) {
    driver.tap(centreOf("gateCancel"));
    driver.step();
    // A copy, not a reference: it keeps the generator's state as it stands before the gate is
    // opened, passed, opened again and given up.
    engine::RandomSource untouched = driver.director().getRandom();
    reopen();
    passGate();
    reopen();
    driver.pressKey(engine::KeyCode::Back);
    driver.step();
    for (int i = 0; i < 4; ++i) {
        // Both generators advance together. Had the gate drawn even one number from the game's
        // source, the game's sequence would be shifted against the copy's and the values would
        // part.
        EXPECT_EQ(driver.director().getRandom().nextU32(), untouched.nextU32()) << i;
    }
}

// Each key held for four seconds, in an opening of its own: one digit in the first box, the gate
// still asking.
TEST_F(Gate, HoldingAnyKeyForFourSecondsIsOneDigit) {
    // The gate is opened afresh for each digit because the layout changes and a second digit must
    // not add up with the first. A key that repeated while held would fill `gateDigit1`.
    for (int digit = 0; digit < 10; ++digit) {
        hold(centreOf("gateKey" + std::to_string(digit)), 4.0);
        driver.step();
        EXPECT_TRUE(gateUp()) << "held " << digit;
        const auto* first = dynamic_cast<const TextSprite*>(driver.find("gateDigit0"));
        ASSERT_NE(first, nullptr) << "held " << digit;
        EXPECT_EQ(first->text(), std::to_string(digit));
        EXPECT_EQ(driver.find("gateDigit1"), nullptr) << "held " << digit;
        driver.tap(centreOf("gateCancel"));
        driver.step();
        reopen();
    }
    // Nor do the words, the boxes or the empty panel take a digit.
    for (const char* name : {"gateInstruction", "gateAnswer"}) {
        // The loop above ends with a fresh gate whose boxes are empty, so a `gateDigit0` found
        // from here on could only have come from these holds.
        hold(centreOf(name), 4.0);
        driver.step();
        EXPECT_EQ(driver.find("gateDigit0"), nullptr) << "held " << name;
    }
    hold({384.0f, 312.0f}, 4.0); // between the rows of keys
    EXPECT_EQ(driver.find("gateDigit0"), nullptr);
    EXPECT_TRUE(opened().empty());
}

// Everything the gate shows, node by node: its place, name, picture (which one, not a copy),
// words, opacity and visibility.
std::vector<std::string> gateShows(engine::HeadlessDriver& driver) {
    // Walks the tree depth first, one line of text a node, so that two moments can be compared as
    // plain lists. The list is empty when no gate is up, so a caller should check that it got
    // something.
    std::vector<std::string> shown;
    // A lambda has no name by which to call itself; the `std::function` captured by reference
    // gives it one. The reference is good because the walk ends before this function returns.
    const std::function<void(const engine::Node&, const std::string&)> walk = [&](const engine::Node& node,
                                                                                  const std::string& path) {
        std::ostringstream line;
        line << path << " " << node.getName() << " opacity " << static_cast<int>(node.getOpacity())
             << (node.isVisible() ? " shown" : " hidden");
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
            // The texture's address, not its pixels, goes into the line: a node given another
            // picture shows up as changed even if the new one looks the same.
            line << " picture " << static_cast<const void*>(sprite->getTexture());
        }
        if (const auto* words = dynamic_cast<const TextSprite*>(&node)) {
            line << " says " << words->text();
        }
        shown.push_back(line.str());
        int i = 0;
        for (const auto& child : node.getChildren()) {
            // The path is made of child positions, so a node put in among its siblings also
            // changes the lines of those after it.
            walk(*child, path + "/" + std::to_string(i++));
        }
    };
    if (const engine::Node* gate = driver.find("parentalGate")) {
        walk(*gate, "");
    }
    return shown;
}

// Right digits and wrong ones change the same thing, and only that: each digit comes into its box.
// Nothing else is repainted, recoloured, moved or added, whether one digit, the first product or
// three digits are in. The last digit is the same one both times, right in one question and wrong
// in the other, and is painted alike.
TEST_F(Gate, RightDigitsLookLikeWrongOnes) {
    // For one, two and three digits, plays a right round and then a wrong one, each on its own
    // question, and compares the gate before and after the taps. Four are left out, as the fourth
    // digit closes the gate.
    for (const int tapped : {1, 2, 3}) {
        const auto last = static_cast<std::size_t>(tapped - 1);
        std::vector<std::set<std::uint32_t>> digitColours;
        int lastDigit = -1;
        // The right round has to come first: it sets `lastDigit`, which the wrong round then taps
        // where it does not belong. With two digits, an answer 2 1 3 5 makes `lastDigit` 1; if the
        // next question's answer is 4 2 1 8, the wrong round taps 4 and then 1 in place of 2.
        for (const bool right : {true, false}) {
            std::vector<int> answer = gateAnswer();
            ASSERT_EQ(answer.size(), 4u);
            // The wrong one needs a question whose answer has another digit in that box.
            for (int tries = 0; !right && answer[last] == lastDigit && tries < 50; ++tries) {
                // Opens new questions until this box's right digit differs from `lastDigit`;
                // otherwise the "wrong" tap would be right. The count of tries keeps a gate that
                // repeats itself from looping for ever, and the assertion after the loop tells
                // that case apart.
                driver.tap(centreOf("gateCancel"));
                driver.step();
                reopen();
                answer = gateAnswer();
                ASSERT_EQ(answer.size(), 4u);
            }
            ASSERT_TRUE(right || answer[last] != lastDigit);
            const std::vector<std::string> before = gateShows(driver);
            // An empty list, or one with only a few nodes, would make the comparison below pass
            // without showing anything.
            ASSERT_GT(before.size(), 20u);
            // The digits before the last are the answer's; the last is right, or the right one's
            // digit where the answer has another.
            std::vector<int> digits(answer.begin(), answer.begin() + tapped);
            if (right) {
                lastDigit = digits[last];
            } else {
                digits[last] = lastDigit;
            }
            for (const int digit : digits) {
                tapGateKey(digit);
            }
            ASSERT_TRUE(gateUp());
            // Thirty frames, half a second at the pace of the random tapping test, so that a hint
            // that appears a little after the tap is seen as well.
            driver.step(30);
            std::vector<std::string> after = gateShows(driver);
            for (int i = 0; i < tapped; ++i) {
                // The blanks on both sides match the whole name as `gateShows` writes it, between
                // the path and "opacity".
                const std::string name = " gateDigit" + std::to_string(i) + " ";
                const auto added = std::find_if(after.begin(), after.end(), [&name](const std::string& line) {
                    return line.find(name) != std::string::npos;
                });
                ASSERT_NE(added, after.end()) << (right ? "right" : "wrong") << name;
                EXPECT_NE(added->find(" says " + std::to_string(digits[static_cast<std::size_t>(i)])),
                          std::string::npos)
                    << *added;
                // The digits are the only additions allowed. With their lines taken out, the rest
                // has to equal `before` exactly, in order as well as in content.
                after.erase(added);
            }
            // The last digit itself is painted in the same colours, right or wrong.
            const auto* painted =
                dynamic_cast<const engine::Sprite*>(driver.find("gateDigit" + std::to_string(tapped - 1)));
            ASSERT_NE(painted, nullptr);
            // Packs red, green, blue and alpha of each pixel into one number and keeps the
            // distinct ones. Both rounds paint the same numeral, so a tint given to right or wrong
            // digits would give a different set.
            std::set<std::uint32_t> colours;
            const engine::Image& image = painted->getTexture()->image();
            for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
                colours.insert(static_cast<std::uint32_t>(image.pixels[i]) << 24 |
                               static_cast<std::uint32_t>(image.pixels[i + 1]) << 16 |
                               static_cast<std::uint32_t>(image.pixels[i + 2]) << 8 | image.pixels[i + 3]);
            }
            digitColours.push_back(colours);
            EXPECT_EQ(after, before) << tapped << (right ? " right digits" : " wrong digits");
            driver.tap(centreOf("gateCancel"));
            driver.step();
            reopen();
        }
        // The first entry is from the right round and the second from the wrong one.
        ASSERT_EQ(digitColours.size(), 2u);
        EXPECT_EQ(digitColours[0], digitColours[1]) << "a right digit painted like a wrong one, " << tapped;
    }
}

// A child tapping anywhere, keys and all, at two taps a second, opening the gate again whenever it
// closes: each wrong answer shuts it for longer, and every opening in between only says to wait.
TEST_F(DesktopTest, RandomTappingMeetsLongerAndLongerWaits) {
    // A fixed seed, so one build meets the same taps on each run. The distributions' results are
    // left to the standard library, so another library may give other taps; the checks at the end
    // do not rest on a particular sequence.
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> x(0.0f, kDesignSize.width);
    std::uniform_real_distribution<float> y(0.0f, kDesignSize.height);
    std::uniform_int_distribution<int> digit(0, 9);
    std::bernoulli_distribution onAKey(0.5);
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    std::vector<int> waits;
    int waitPanels = 0;
    // Each tap takes 1 + 29 = 30 frames, half a second, so 800 taps are 400 seconds of game time.
    // The waits before a fourth wrong answer are 10 + 30 + 60 = 100 seconds, which leaves ample
    // time to reach it.
    for (int tap = 0; tap < 800; ++tap) {
        if (!host->gate().isShowing()) {
            // The request is accepted even during a wait: the gate then comes up with the words to
            // wait instead of a question.
            ASSERT_TRUE(gated.openAfterGate(kPage, [this, &waits](Outcome outcome) {
                if (outcome == Outcome::Wrong) {
                    // By the time the callback runs the new wait is already set, so it can be read
                    // here.
                    waits.push_back(host->gate().lockedSeconds());
                }
            }));
            driver.step();
        }
        if (driver.find("gateWait") != nullptr) {
            ++waitPanels;
            EXPECT_EQ(driver.find("gateKey0"), nullptr) << "no keys while shut";
        }
        const engine::Node* key = driver.find("gateKey" + std::to_string(digit(random)));
        // About half the taps aim at a key. During a wait there is no key to aim at, so all of
        // them land anywhere on the screen, the cross included.
        const engine::Vec2 at = onAKey(random) && key != nullptr ? engine::HeadlessDriver::centreOf(key)
                                                                 : engine::Vec2{x(random), y(random)};
        driver.touchDown(at, 0);
        driver.step();
        driver.touchUp(at, 0);
        driver.step(29);
    }
    ASSERT_GE(waits.size(), 4u);
    // Only the first four waits are compared, as how many follow depends on where the taps fall.
    EXPECT_EQ(std::vector<int>(waits.begin(), waits.begin() + 4), (std::vector<int>{10, 30, 60, 120}))
        << "each wrong answer shuts the gate for longer";
    EXPECT_GT(waitPanels, 100);
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(game->touches.empty()) << "the gate takes every touch";
}

TEST_F(Gate, BackOrTheCrossGivesUp) {
    driver.pressKey(engine::KeyCode::Back);
    driver.step();
    EXPECT_FALSE(gateUp());
    // The gate uses up the back press; the game underneath must not see it and act on it too.
    EXPECT_EQ(game->backPresses, 0);
    reopen();
    driver.tap(centreOf("gateCancel"));
    driver.step();
    EXPECT_FALSE(gateUp());
    driver.advance(4.0);
    EXPECT_TRUE(opened().empty());
}

TEST_F(Gate, OneAddressAtATime) {
    driver.director().openURL("https://elsewhere.example/");
    // The second request is dropped, neither replacing the first nor queued behind it, which the
    // single opened address below confirms.
    EXPECT_EQ(host->gate().pendingUrl(), kPage);
    passGate();
    EXPECT_EQ(opened(), (std::vector<std::string>{kPage}));
}

// How a check ends, step by step: the answer it gives and whether the address opened. Digit0 to
// Digit3 tap that digit of the answer (the first product's tens and units, then the second's);
// Wrong taps a digit that is not the answer's in the next box.
enum class Step { Digit0, Digit1, Digit2, Digit3, Wrong, Back, Cross, HoldDigit0FourSeconds };

// One row of the table below. An empty `outcome` means that the gate must still be up and must not
// have answered.
struct EndingCase {
    const char* name;
    std::vector<Step> steps;
    double idleSecondsAfter; // game time with no tap, after the steps
    std::optional<Outcome> outcome;
};

// The test framework finds this by the argument's type and uses it to print the case; without it,
// a failure would show the struct's raw bytes.
void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class GateEndings : public DesktopTest, public ::testing::WithParamInterface<EndingCase> {};

// Plays a row's steps on a fresh gate, lets the idle time pass, then checks the answer, the
// address, the wait and that nothing reached the game.
TEST_P(GateEndings, AnswerAndAddress) {
    std::vector<Outcome> answers;
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    ASSERT_TRUE(gated.openAfterGate(kPage, [&answers](Outcome outcome) { answers.push_back(outcome); }));
    driver.step();
    const std::vector<int> answer = gateAnswer();
    ASSERT_EQ(answer.size(), 4u) << gateInstruction();
    std::size_t tapped = 0;
    for (const Step step : GetParam().steps) {
        switch (step) {
        case Step::Digit0:
        case Step::Digit1:
        case Step::Digit2:
        case Step::Digit3:
            // The enumerator's own value picks the digit, whatever box comes next. That is how the
            // table can give the right digits in the wrong order.
            tapGateKey(answer[static_cast<std::size_t>(step)]);
            ++tapped;
            break;
        case Step::Wrong:
            // One more than the right digit, with 9 wrapping to 0, so it differs from the right
            // one. `tapped` tells which box is next; the cap at 3 keeps the index inside the
            // answer.
            tapGateKey((answer[std::min<std::size_t>(tapped, 3)] + 1) % 10);
            ++tapped;
            break;
        case Step::Back:
            driver.pressKey(engine::KeyCode::Back);
            break;
        case Step::Cross:
            driver.tap(centreOf("gateCancel"));
            break;
        case Step::HoldDigit0FourSeconds:
            hold(centreOf("gateKey" + std::to_string(answer[0])), 4.0);
            // Counted as a single tap although the key is down for four seconds.
            ++tapped;
            break;
        }
    }
    // The single frames stepped before and after this add about a thirtieth of a second, so a row
    // of 59.9 stays short of the minute and a row of 60 reaches it.
    driver.advance(GetParam().idleSecondsAfter);
    driver.step();
    const std::optional<Outcome> expected = GetParam().outcome;
    if (!expected) {
        // The message is built only if the check fails, so `front()` is not called on an empty
        // list.
        EXPECT_TRUE(answers.empty()) << nameOf(answers.front());
        EXPECT_NE(driver.find("parentalGate"), nullptr) << "still waiting";
        EXPECT_TRUE(opened().empty());
        return;
    }
    ASSERT_EQ(answers.size(), 1u) << "one answer";
    EXPECT_EQ(answers[0], *expected) << nameOf(answers[0]);
    EXPECT_EQ(driver.find("parentalGate"), nullptr);
    EXPECT_EQ(opened().size(), *expected == Outcome::Passed ? 1u : 0u);
    // Ten seconds is the first wait. Giving up or running out of time adds none.
    EXPECT_EQ(host->gate().lockedSeconds(), *expected == Outcome::Wrong ? 10 : 0)
        << "only a wrong answer shuts the gate";
    EXPECT_TRUE(game->touches.empty());
    EXPECT_EQ(game->backPresses, 0);
}

using S = Step;
// The rows cover partial answers, a slip in either product, swapped digits, giving up at different
// points and both sides of the minute. Each row's name becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, GateEndings,
    ::testing::Values(
        EndingCase{"RightAnswer", {S::Digit0, S::Digit1, S::Digit2, S::Digit3}, 0.0, Outcome::Passed},
        EndingCase{"OneRightDigitStillWaits", {S::Digit0}, 0.0, std::nullopt},
        EndingCase{"TheFirstProductStillWaits", {S::Digit0, S::Digit1}, 0.0, std::nullopt},
        EndingCase{"ThreeRightDigitsStillWait", {S::Digit0, S::Digit1, S::Digit2}, 0.0, std::nullopt},
        EndingCase{"OneWrongDigitStillWaits", {S::Wrong}, 0.0, std::nullopt},
        EndingCase{"ThreeWrongDigitsStillWait", {S::Wrong, S::Wrong, S::Wrong}, 0.0, std::nullopt},
        EndingCase{"TheFirstProductRightTheSecondWrong",
                   {S::Digit0, S::Digit1, S::Wrong, S::Wrong},
                   0.0,
                   Outcome::Wrong},
        EndingCase{"TheFirstProductWrongTheSecondRight",
                   {S::Wrong, S::Wrong, S::Digit2, S::Digit3},
                   0.0,
                   Outcome::Wrong},
        EndingCase{
            "AllButTheLastDigitRight", {S::Digit0, S::Digit1, S::Digit2, S::Wrong}, 0.0, Outcome::Wrong},
        // The fourth tap completes the answer: there is no starting again after a slip.
        EndingCase{"WrongThenRight", {S::Wrong, S::Digit1, S::Digit2, S::Digit3}, 0.0, Outcome::Wrong},
        // No product has two like digits, so these are never the answer.
        EndingCase{"TheFirstProductsDigitsTheOtherWayRound",
                   {S::Digit1, S::Digit0, S::Digit2, S::Digit3},
                   0.0,
                   Outcome::Wrong},
        EndingCase{"TheSecondProductsDigitsTheOtherWayRound",
                   {S::Digit0, S::Digit1, S::Digit3, S::Digit2},
                   0.0,
                   Outcome::Wrong},
        EndingCase{"HoldingAKeyIsOneTap",
                   {S::HoldDigit0FourSeconds, S::Digit1, S::Digit2, S::Digit3},
                   0.0,
                   Outcome::Passed},
        EndingCase{"Back", {S::Back}, 0.0, Outcome::Cancelled},
        EndingCase{"BackAfterOneDigit", {S::Digit0, S::Back}, 0.0, Outcome::Cancelled},
        EndingCase{
            "BackAfterThreeDigits", {S::Digit0, S::Digit1, S::Digit2, S::Back}, 0.0, Outcome::Cancelled},
        EndingCase{"Cross", {S::Cross}, 0.0, Outcome::Cancelled},
        EndingCase{
            "CrossAfterThreeDigits", {S::Digit0, S::Digit1, S::Digit2, S::Cross}, 0.0, Outcome::Cancelled},
        EndingCase{"NoAnswerForFiftyNineSecondsStillWaits", {}, 59.9, std::nullopt},
        EndingCase{"NoAnswerForAMinuteTimesOut", {}, 60.0, Outcome::TimedOut},
        EndingCase{"AMinuteAfterOneDigitTimesOut", {S::Digit0}, 60.0, Outcome::TimedOut},
        EndingCase{
            "AMinuteAfterThreeDigitsTimesOut", {S::Digit0, S::Digit1, S::Digit2}, 60.0, Outcome::TimedOut}),
    [](const ::testing::TestParamInfo<EndingCase>& param) { return std::string(param.param.name); });

// Wrong answer after wrong answer, each given as soon as the gate asks again: how long it then
// stays shut, what an opening meanwhile shows, and that a right answer starts the waits again.
TEST_F(DesktopTest, EachWrongAnswerShutsTheGateLongerUpToFiveMinutes) {
    // Each round of the table gives a wrong answer, looks at the closed gate and at the wait
    // panel, lets the wait run out with the panel up, and leaves with the gate ready to ask again
    // for the next round.
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    std::vector<Outcome> answers;
    const auto open = [&] {
        // A fatal assertion needs a function returning nothing, which this lambda is; a failure
        // leaves the lambda and not the test.
        ASSERT_TRUE(gated.openAfterGate(kPage, [&answers](Outcome outcome) { answers.push_back(outcome); }));
        driver.step();
    };
    const auto saidNow = [this] {
        const auto* words = dynamic_cast<const TextSprite*>(driver.find("gateWait"));
        return words != nullptr ? words->text() : std::string("(no words to wait)");
    };
    // The fifth and sixth rows are both 300 seconds: the second of them shows that the wait has
    // stopped growing.
    const struct {
        int wait;
        const char* said; // right after the wrong answer
    } waits[] = {
        {10, "TRY AGAIN IN 10 SECONDS"}, {30, "TRY AGAIN IN 30 SECONDS"}, {60, "TRY AGAIN IN 1 MINUTE"},
        {120, "TRY AGAIN IN 2 MINUTES"}, {300, "TRY AGAIN IN 5 MINUTES"}, {300, "TRY AGAIN IN 5 MINUTES"},
    };
    for (const auto& w : waits) {
        open();
        ASSERT_NE(driver.find("gateInstruction"), nullptr) << "asking before the wait of " << w.wait;
        answerGateWrongly();
        driver.step();
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers.back(), Outcome::Wrong);
        EXPECT_FALSE(host->gate().isShowing()) << "a wrong answer closes the gate";
        EXPECT_EQ(host->gate().lockedSeconds(), w.wait);

        open();
        const auto* said = dynamic_cast<const TextSprite*>(driver.find("gateWait"));
        ASSERT_NE(said, nullptr) << "an opening while shut says to wait";
        EXPECT_EQ(said->text(), w.said);
        EXPECT_NE(driver.find("gateClock"), nullptr);
        EXPECT_EQ(driver.find("gateInstruction"), nullptr);
        EXPECT_EQ(driver.find("gateKey4"), nullptr);
        driver.tap(centreOf("gateCancel"));
        driver.step();
        // Leaving the wait panel counts as giving up, not as another wrong answer, so the wait is
        // not lengthened.
        EXPECT_EQ(answers.back(), Outcome::Cancelled);

        // True for the waits of 120 and 300 seconds. A wait panel closes after a minute, so a long
        // wait has to be run down first, or the question could not come up by itself in the
        // opening that follows. From 300 seconds, 235 pass here and 65 are left.
        if (host->gate().lockedSeconds() > 65) {
            // Closed, the wait goes on; opened again, the words count down with it.
            driver.advance(static_cast<double>(host->gate().lockedSeconds() - 65));
            open();
            // 65 seconds are rounded up to two minutes. Six seconds later 59 are left, and below a
            // minute the words count in seconds.
            EXPECT_EQ(saidNow(), "TRY AGAIN IN 2 MINUTES");
            driver.advance(6.0);
            EXPECT_EQ(saidNow(), "TRY AGAIN IN 59 SECONDS");
            driver.pressKey(engine::KeyCode::Back);
            driver.step();
        }
        open();
        // The rest of the wait is under a minute: the panel turns into a question by itself.
        const int left = host->gate().lockedSeconds();
        // Stops a second short of the end to show that the panel is still waiting, then lets that
        // second pass. For the first row, 9 seconds go by and then 1.
        driver.advance(static_cast<double>(left) - 1.0);
        EXPECT_NE(driver.find("gateWait"), nullptr) << "a second to go";
        driver.advance(1.0);
        EXPECT_EQ(driver.find("gateWait"), nullptr);
        ASSERT_NE(driver.find("gateInstruction"), nullptr) << "the wait of " << w.wait << " is over";
        EXPECT_NE(driver.find("gateKey4"), nullptr);
        driver.pressKey(engine::KeyCode::Back);
        driver.step();
        waitOutTheGate();
        EXPECT_EQ(host->gate().lockedSeconds(), 0);
    }
    EXPECT_TRUE(opened().empty());

    // Without a fresh start after the right answer, the next wrong one would bring the longest
    // wait again, 300 seconds and not 10.
    open();
    passGate();
    driver.step();
    EXPECT_EQ(answers.back(), Outcome::Passed);
    open();
    answerGateWrongly();
    driver.step();
    EXPECT_EQ(host->gate().lockedSeconds(), 10) << "a right answer starts the waits again";
}

// The wait runs on while the gate is closed, and a panel that says to wait closes by itself after a
// minute, as a question does: a child left in front of it goes back to playing.
TEST_F(DesktopTest, TheWaitRunsOnGameTimeWhetherTheGateIsUpOrNot) {
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    std::vector<Outcome> answers;
    // Uses up the waits of 10, 30, 60 and 120 seconds, so the fifth wrong answer brings 300: long
    // enough to run on well past the minute a wait panel stays up.
    for (int wrong = 0; wrong < 4; ++wrong) {
        ASSERT_TRUE(gated.openAfterGate(kPage, [&answers](Outcome outcome) { answers.push_back(outcome); }));
        driver.step();
        answerGateWrongly();
        driver.step();
        // The wait has to be over before the next round, as an opening during it has no keys to
        // answer with.
        waitOutTheGate();
    }
    ASSERT_TRUE(gated.openAfterGate(kPage, [&answers](Outcome outcome) { answers.push_back(outcome); }));
    driver.step();
    answerGateWrongly();
    driver.step();
    ASSERT_EQ(host->gate().lockedSeconds(), 300);
    driver.advance(100.0);
    EXPECT_EQ(host->gate().lockedSeconds(), 200) << "closed, the wait goes on";
    EXPECT_EQ(gameStateJson()["host"]["lockedSeconds"], 200) << "the dump says so too";
    ASSERT_TRUE(gated.openAfterGate(kPage, [&answers](Outcome outcome) { answers.push_back(outcome); }));
    // Just short of the panel's own minute; the 0.2 seconds that follow carry it over.
    driver.advance(59.9);
    EXPECT_TRUE(host->gate().isShowing());
    driver.advance(0.2);
    EXPECT_FALSE(host->gate().isShowing());
    EXPECT_EQ(answers.back(), Outcome::TimedOut);
    // 300 - 100 - 59.9 - 0.2 leaves 139.9 seconds, which reads as 140. The panel closing by itself
    // neither stops nor lengthens the wait.
    EXPECT_EQ(host->gate().lockedSeconds(), 140);
}

TEST_F(DesktopTest, ATapOnAKeyStartsTheMinuteAgain) {
    std::vector<Outcome> answers;
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    ASSERT_TRUE(gated.openAfterGate(kPage, [&answers](Outcome outcome) { answers.push_back(outcome); }));
    driver.step();
    driver.advance(50.0);
    // One digit does not complete the answer, so this tap can only restart the minute and not end
    // the check.
    tapGateKey(digitNotAsked());
    driver.advance(50.0);
    EXPECT_TRUE(answers.empty()) << "100 s open, 50 s since the last tap";
    EXPECT_TRUE(host->gate().isShowing());
    driver.advance(10.0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], Outcome::TimedOut);
}

// Counts the answers of each request apart, to show that the refused one stays silent even after
// the first has been passed.
TEST_F(DesktopTest, ASecondRequestWhileOneIsUpIsRefusedAndNeverAnswered) {
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    int firstAnswers = 0;
    int secondAnswers = 0;
    ASSERT_TRUE(gated.openAfterGate(kPage, [&firstAnswers](Outcome) { ++firstAnswers; }));
    EXPECT_FALSE(
        gated.openAfterGate("https://elsewhere.example/", [&secondAnswers](Outcome) { ++secondAnswers; }));
    driver.step();
    passGate();
    // A second more, so that an answer sent late to either callback would be counted.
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

// Checks the rule on its own and then through a real request, so the two cannot drift apart. The
// step is needed for the gate to appear; an address that is refused leaves no gate, and one that
// is accepted still opens nothing before an answer.
TEST_P(Addresses, OnlyWebAddressesReachTheGate) {
    EXPECT_EQ(ParentalGatePlatform::isOpenableAddress(GetParam().url), GetParam().openable);
    driver.director().openURL(GetParam().url);
    driver.step();
    EXPECT_EQ(driver.find("parentalGate") != nullptr, GetParam().openable);
    EXPECT_TRUE(opened().empty());
}

// Beside two good addresses stand other schemes, text with no web scheme at all, a line break, a
// blank inside the host and a scheme with no host after it.
INSTANTIATE_TEST_SUITE_P(
    Urls, Addresses,
    ::testing::Values(AddressCase{"https://lumirelle.example/rate", true},
                      AddressCase{"http://lumirelle.example/", true},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
                      AddressCase{"-oProxyCommand=x", false}, AddressCase{"https://a.example/\nrm", false},
                      AddressCase{"https://a b.example/", false}, AddressCase{"https://", false}));

// A link the build has no address for (the maker's page not set) is no address to open: the gate
// asks for the grown-ups' corner's About page instead.
TEST_F(DesktopTest, AnEmptyAddressAsksTheGateForTheCornersAboutPage) {
    // The empty text fails the address rule yet still brings up the gate, so it has to be handled
    // apart from the addresses that are turned away.
    EXPECT_FALSE(ParentalGatePlatform::isOpenableAddress(""));
    driver.director().openURL("");
    driver.step();
    ASSERT_NE(driver.find("parentalGate"), nullptr);
    passGate();
    driver.step(2);
    EXPECT_NE(driver.find("aboutVersion"), nullptr) << "the About page, not an address";
    EXPECT_TRUE(opened().empty());
}

// Builds the driver without the fixture's host, so there is no gate to ask. Both ways in must then
// refuse, and the callback must not be called, rather than let the address through unasked.
TEST(GateWithoutHost, NothingOpens) {
    FreshGame fresh;
    engine::HeadlessDriver driver(gatedOptions());
    EXPECT_FALSE(driver.director().openURL(kPage));
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    EXPECT_FALSE(
        gated.openAfterGate(kPage, [](ParentalGate::Outcome) { ADD_FAILURE() << "no gate, no answer"; }));
    // The gate's platform wraps another one that does the opening. Looking at the inner one shows
    // that nothing was passed on to it.
    EXPECT_TRUE(dynamic_cast<engine::HeadlessPlatform&>(gated.inner()).openedUrls().empty());
}

} // namespace
