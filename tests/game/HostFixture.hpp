#pragma once
// What the tests of every host (the desktop's, the browser's) stand on: a headless engine, the real
// host made by the test's own fixture, a GameProbe screen under the host's overlays, and a count of
// the exit dialog's quits. The parental gate is answered as a grown-up does: by reading its words
// and multiplying.

#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "fakes/FreshGame.hpp"
#include "game/GameProbe.hpp"
#include "platform/host/GameHostOptions.hpp"
#include "platform/host/ParentalGate.hpp"
#include "platform/host/TextSprite.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

/// The ways a parental gate ends, for the tests of what waits behind it.
enum class GateEnd { Passed, Cross, Back, WrongAnswer, NoAnswerForAMinute };

template <class Host> class HostFixture : public ::testing::Test {
protected:
    /// `options` are the engine's: the platform the host's gate stands in front of.
    explicit HostFixture(engine::HeadlessOptions options) : driver(std::move(options)) {}

    // The game is fresh before the engine starts and after it has gone.
    FreshGame fresh;
    engine::HeadlessDriver driver;
    int quitRequests = 0;
    std::unique_ptr<Host> host;
    engine::Scene* scene = nullptr;
    GameProbe* game = nullptr;

    virtual GameHostOptions::Ads adsMode() const = 0;
    /// The host, made with `options` (the ads and the quit already filled in).
    virtual std::unique_ptr<Host> makeHost(GameHostOptions options) = 0;

    void SetUp() override {
        screenSize = kDesignSize;
        GameHostOptions options;
        options.ads = adsMode();
        // The hosts under test have a rating page to open, as a released build does.
        options.storeUrl = "https://lumirelle.example/rate";
        options.requestQuit = [this] { ++quitRequests; };
        host = makeHost(std::move(options));
        scene = engine::Scene::create();
        game = GameProbe::create();
        scene->addChild(game);
        driver.runScene(scene);
    }

    void TearDown() override { host.reset(); }

    engine::Vec2 centreOf(const std::string& name) {
        engine::Node* node = driver.find(name);
        return node != nullptr ? engine::HeadlessDriver::centreOf(node) : engine::Vec2{-1000.0f, -1000.0f};
    }

    /// The words of the parental gate's question ("" when no question is up).
    std::string gateInstruction() {
        const auto* words = dynamic_cast<const TextSprite*>(driver.find("gateInstruction"));
        return words != nullptr ? words->text() : std::string();
    }

    /// The digits of the answer to the gate's question, worked out from its words as a grown-up
    /// does ("WHAT IS SEVEN TIMES SIX, AND FOUR TIMES FIVE?" gives 4, 2, 2, 0); empty when no
    /// question is up or a word is not understood.
    std::vector<int> gateAnswer() {
        static const char* const kWords[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                             "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
        std::string text = gateInstruction();
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '?' || c == ','; }, ' ');
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
        if (words.size() != 9 || words[0] != "WHAT" || words[1] != "IS" || words[3] != "TIMES" ||
            words[5] != "AND" || words[7] != "TIMES") {
            return {};
        }
        const auto value = [](const std::string& word) {
            const auto it = std::find(std::begin(kWords), std::end(kWords), word);
            return it == std::end(kWords) ? -1 : static_cast<int>(it - std::begin(kWords));
        };
        std::vector<int> digits;
        for (const std::size_t first : {2u, 6u}) {
            const int a = value(words[first]);
            const int b = value(words[first + 2]);
            if (a < 0 || b < 0) {
                return {};
            }
            digits.push_back(a * b / 10);
            digits.push_back(a * b % 10);
        }
        return digits;
    }

    /// A digit that is not the answer's first: an answer that starts with it is wrong.
    int digitNotAsked() {
        const std::vector<int> answer = gateAnswer();
        return answer.empty() ? -1 : (answer[0] + 1) % 10;
    }

    void tapGateKey(int digit) { driver.tap(centreOf("gateKey" + std::to_string(digit))); }

    /// Answers the gate's question as a grown-up does: the products' four digits, in order.
    void passGate() {
        const std::vector<int> answer = gateAnswer();
        ASSERT_EQ(answer.size(), 4u) << "the gate says \"" << gateInstruction() << "\"";
        for (const int digit : answer) {
            tapGateKey(digit);
        }
    }

    /// Gives the gate's question a wrong answer (four taps of a digit the answer does not start with).
    void answerGateWrongly() {
        const int wrong = digitNotAsked();
        ASSERT_GE(wrong, 0) << "the gate says \"" << gateInstruction() << "\"";
        for (int tap = 0; tap < 4; ++tap) {
            tapGateKey(wrong);
        }
    }

    /// Plays game time until the gate, shut by wrong answers, would ask again.
    void waitOutTheGate() { driver.advance(static_cast<double>(host->gate().lockedSeconds())); }

    /// Ends the gate that is up the way `end` says; `waited` seconds have gone by since it came up
    /// (one left alone goes a minute after it came up).
    void endGate(GateEnd end, double waited = 0.0) {
        struct Step {
            GateEnd end;
            std::function<void()> act;
        };
        const Step steps[] = {
            {GateEnd::Passed, [this] { passGate(); }},
            {GateEnd::Cross, [this] { driver.tap(centreOf("gateCancel")); }},
            {GateEnd::Back, [this] { driver.pressKey(engine::KeyCode::Back); }},
            {GateEnd::WrongAnswer, [this] { answerGateWrongly(); }},
            {GateEnd::NoAnswerForAMinute, [this, waited] { driver.advance(60.0 - waited); }},
        };
        for (const Step& step : steps) {
            if (step.end == end) {
                step.act();
                return;
            }
        }
        FAIL() << "no steps for this end of the gate";
    }
};
