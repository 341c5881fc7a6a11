// The model of the parental gate that gate_model measures, held against the built game: the same
// seeded taps, keys, crosses, back presses and waits go to the runner through its script
// interface and to the model, over a few hundred openings, and after every command both must show
// the same thing (nothing, a question or a wait), as many digits in the boxes, the same seconds
// still shut and the same passes and wrong answers. The model is told each question as it comes
// up, read from the dump as a grown-up reads it; everything else it works out itself.

#include "GateModel.hpp"

#include "e2e/runner/BuiltGameTest.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::RunnerSession;
using json = RunnerSession::json;

class GateModelTest : public e2e::BuiltGameTest {
protected:
    GateModelTest() : BuiltGameTest("gate-model") {}

    GateModel model{nullptr};
    int questionsSeen = 0;
    int mismatches = 0;

    static GateModel::Shows shown(const json& state) {
        if (RunnerSession::findIn(state["scene"], "gateInstruction") != nullptr) {
            return GateModel::Shows::Question;
        }
        if (RunnerSession::findIn(state["scene"], "gateWait") != nullptr) {
            return GateModel::Shows::Wait;
        }
        return GateModel::Shows::Nothing;
    }

    static const char* nameOf(GateModel::Shows shows) {
        switch (shows) {
        case GateModel::Shows::Nothing:
            return "nothing";
        case GateModel::Shows::Question:
            return "a question";
        case GateModel::Shows::Wait:
            return "a wait";
        }
        return "?";
    }

    /// The question up in `state`, as a grown-up reads it, with where each digit stands.
    GateModel::Question questionIn(const json& state) {
        static const char* const kWords[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                             "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
        GateModel::Question question;
        const json& words = RunnerSession::node(state, "gateInstruction");
        std::string text = words.value("text", "");
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '?' || c == ','; }, ' ');
        std::istringstream in(text);
        std::vector<std::string> said;
        for (std::string word; in >> word;) {
            said.push_back(word);
        }
        // WHAT IS SEVEN TIMES SIX AND FOUR TIMES FIVE
        EXPECT_EQ(said.size(), 9u) << text;
        const auto value = [](const std::string& word) {
            return static_cast<int>(std::find(std::begin(kWords), std::end(kWords), word) -
                                    std::begin(kWords));
        };
        if (said.size() == 9) {
            question.answer = value(said[2]) * value(said[4]) * 100 + value(said[6]) * value(said[8]);
        }
        for (int digit = 0; digit < 10; ++digit) {
            const json& key = RunnerSession::node(state, "gateKey" + std::to_string(digit));
            const RunnerSession::Point middle = RunnerSession::boxMiddle(key);
            int place = -1;
            for (int p = 0; p < 10; ++p) {
                const GateModel::Box box = GateModel::keyBox(p);
                if (std::abs(middle.x - (box.x + box.width / 2.0)) < 0.01 &&
                    std::abs(middle.y - (box.y + box.height / 2.0)) < 0.01) {
                    place = p;
                }
            }
            EXPECT_GE(place, 0) << "key " << digit << " stands where the model has no key";
            if (place >= 0) {
                question.keys[static_cast<std::size_t>(place)] = digit;
            }
        }
        return question;
    }

    int logged(const std::string& start) const {
        return static_cast<int>(
            std::count_if(session_->log().begin(), session_->log().end(),
                          [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
    }

    /// One command to both; then what each shows must agree.
    void both(const std::string& command, const std::function<void()>& onModel) {
        ok(command);
        onModel();
        const json& state = dump();
        if (model.questionsAsked() > questionsSeen) {
            questionsSeen = model.questionsAsked();
            if (shown(state) == GateModel::Shows::Question) {
                model.setQuestion(questionIn(state));
            }
        }
        const GateModel::Shows real = shown(state);
        const int locked = state["game"]["host"].value("lockedSeconds", -1);
        int digitsIn = 0;
        for (int box = 0; box < 4; ++box) {
            digitsIn += RunnerSession::findIn(state["scene"], "gateDigit" + std::to_string(box)) != nullptr;
        }
        const int passes = logged("gate: passed");
        const int wrong = logged("gate: wrong answer");
        const bool same = real == model.shows() && locked == model.lockedSeconds() &&
                          digitsIn == model.entered() && passes == model.passes() &&
                          wrong == model.wrongAnswers();
        if (!same && ++mismatches <= 5) {
            ADD_FAILURE() << "after \"" << command << "\" (model frame " << model.frame()
                          << "): the game shows " << nameOf(real) << ", " << locked << " s shut, " << digitsIn
                          << " digits, " << passes << " passed, " << wrong << " wrong; the model "
                          << nameOf(model.shows()) << ", " << model.lockedSeconds() << " s, "
                          << model.entered() << " digits, " << model.passes() << " passed, "
                          << model.wrongAnswers() << " wrong";
        }
    }

    void tapBoth(double x, double y) {
        // The command carries a tenth of a point: the model taps where the game is told to, or a
        // tap on a key's very edge lands on the key in one and beside it in the other.
        const double sentX = std::round(x * 10.0) / 10.0;
        const double sentY = std::round(y * 10.0) / 10.0;
        both(RunnerSession::at("tap", {sentX, sentY}), [&] { model.tap(sentX, sentY); });
    }
    void waitBoth(int frames) {
        std::ostringstream command;
        command.precision(10);
        command << "wait " << static_cast<double>(frames) / 60.0;
        both(command.str(), [&] { model.wait(frames); });
    }
    /// The answer's four digits, in the order they are tapped.
    static std::vector<int> digitsOf(int answer) {
        return {answer / 1000, answer / 100 % 10, answer / 10 % 10, answer % 10};
    }
    void tapKey(const GateModel::Question& question, int digit) {
        for (int place = 0; place < 10; ++place) {
            if (question.keys[static_cast<std::size_t>(place)] == digit) {
                const GateModel::Box box = GateModel::keyBox(place);
                tapBoth(box.x + box.width / 2.0, box.y + box.height / 2.0);
                return;
            }
        }
    }
};

TEST_F(GateModelTest, TheModelShowsWhatTheGameShowsOverThreeHundredOpenings) {
    ok("wait 9");
    ASSERT_NE(session_->find("moreAppsButton"), nullptr) << "the home screen";
    std::mt19937 random(24u);
    std::uniform_real_distribution<double> x(0.0, 768.0);
    std::uniform_real_distribution<double> y(0.0, 1024.0);
    std::uniform_int_distribution<int> pause(1, 40);
    const GateModel::Box opener = GateModel::openerBox();
    GateModel::Question question;
    int openings = 0;
    int waitsMet = 0;
    int timeouts = 0;
    while (openings < 300 && mismatches == 0) {
        // In a build without the maker's page a passed gate shows the grown-ups' corner's About
        // page instead of an address; the back key closes it, a frame the model spends waiting.
        if (RunnerSession::findIn(session_->lastDump()["scene"], "grownUpsCorner") != nullptr) {
            both("key back", [&] { model.wait(1); });
        }
        tapBoth(opener.x + opener.width / 2.0, opener.y + opener.height / 2.0);
        waitBoth(GateModel::kOpenDelayFrames + static_cast<int>(random() % 4));
        ++openings;
        if (model.shows() == GateModel::Shows::Wait) {
            ++waitsMet;
            switch (random() % 3) {
            case 0: // the grown-up waits for the question, or the panel gives up after a minute
                waitBoth(std::min(60, model.lockedSeconds() + 1) * 60);
                break;
            case 1:
                tapBoth(680.0, 828.0); // the cross
                break;
            default:
                both("key back", [&] { model.back(); });
                break;
            }
        }
        if (model.shows() != GateModel::Shows::Question) {
            continue;
        }
        question = questionIn(session_->lastDump());
        const int answer = question.answer;
        switch (random() % 8) {
        case 0:
        case 1:
        case 2: // a grown-up
            for (const int digit : digitsOf(answer)) {
                tapKey(question, digit);
                waitBoth(pause(random));
            }
            break;
        case 3: // a child who taps the numbers said
            for (int tap = 0; tap < 4; ++tap) {
                tapKey(question, static_cast<int>(random() % 7) + 3);
            }
            break;
        case 4: // a masher
            for (int tap = 0; tap < 16 && model.shows() == GateModel::Shows::Question; ++tap) {
                tapBoth(x(random), y(random));
                waitBoth(pause(random));
            }
            break;
        case 5: // one to three digits, then nobody
            for (int tap = 0, taps = 1 + static_cast<int>(random() % 3); tap < taps; ++tap) {
                tapKey(question, static_cast<int>(random() % 10));
            }
            waitBoth(3540 + static_cast<int>(random() % 120));
            timeouts += model.lastEnding() == GateModel::Ending::TimedOut ? 1 : 0;
            break;
        case 6:
            tapBoth(680.0, 828.0);
            break;
        default:
            both("key back", [&] { model.back(); });
            break;
        }
        if (model.shows() != GateModel::Shows::Nothing) {
            both("key back", [&] { model.back(); });
        }
        waitBoth(pause(random));
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(openings, 300);
    // The openings met every way the gate has of ending, and its waits.
    EXPECT_GE(model.passes(), 20);
    EXPECT_GE(model.wrongAnswers(), 15);
    EXPECT_GE(waitsMet, 20);
    EXPECT_GE(timeouts, 1);
    std::cout << openings << " openings the same: " << model.passes() << " passed, " << model.wrongAnswers()
              << " wrong, " << waitsMet << " met a wait, " << timeouts
              << " timed out after a digit or more\n";
}

// The model counts quiet frames in one go (gate_model runs it for thousands of hours): waiting in
// one go must end exactly where waiting frame by frame does, whatever the gate shows meanwhile.
TEST(GateModelWaits, WaitingInOneGoIsWaitingFrameByFrame) {
    const auto script = [](GateModel& gate, bool frameByFrame) {
        std::mt19937 random(7u);
        std::uniform_real_distribution<double> x(0.0, 768.0);
        std::uniform_real_distribution<double> y(0.0, 1024.0);
        std::uniform_int_distribution<int> shortPause(1, 40);
        std::uniform_int_distribution<int> longPause(1, 5000);
        std::vector<std::uint64_t> seen;
        for (int step = 0; step < 4000; ++step) {
            // Mostly quick taps, now and then a long stop: past a wait's end, past a minute.
            const int frames = random() % 5 == 0 ? longPause(random) : shortPause(random);
            if (frameByFrame) {
                for (int i = 0; i < frames; ++i) {
                    gate.wait(1);
                }
            } else {
                gate.wait(frames);
            }
            const GateModel::Box opener = GateModel::openerBox();
            if (random() % 4 == 0) {
                gate.tap(opener.x + 1.0, opener.y + 1.0);
            } else {
                gate.tap(x(random), y(random));
            }
            seen.push_back(gate.frame() << 8 | static_cast<std::uint64_t>(gate.shows()) << 6 |
                           static_cast<std::uint64_t>(gate.entered()) << 3 |
                           static_cast<std::uint64_t>(gate.lastEnding()));
            seen.push_back(static_cast<std::uint64_t>(gate.lockedSeconds()));
            seen.push_back(gate.askedOn());
            seen.push_back(gate.endedOn());
        }
        seen.push_back(static_cast<std::uint64_t>(gate.questionsAsked()));
        seen.push_back(static_cast<std::uint64_t>(gate.wrongAnswers()));
        return seen;
    };
    // Every question four times five, twice, on the identity keypad: the masher's taps land on
    // keys that mean something.
    const auto ask = [] { return GateModel::Question{2020, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}; };
    GateModel inOneGo(ask);
    GateModel frameByFrame(ask);
    const std::vector<std::uint64_t> quick = script(inOneGo, false);
    const std::vector<std::uint64_t> slow = script(frameByFrame, true);
    EXPECT_EQ(quick, slow);
    // The script met questions and wrong answers (and so waits).
    EXPECT_GT(inOneGo.questionsAsked(), 100);
    EXPECT_GT(inOneGo.wrongAnswers(), 10);
    std::cout << inOneGo.questionsAsked() << " questions, " << inOneGo.wrongAnswers() << " wrong, "
              << inOneGo.passes() << " passed, " << inOneGo.frame() << " frames\n";
}

} // namespace
