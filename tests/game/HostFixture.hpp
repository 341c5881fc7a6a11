#pragma once
// What the tests of every host (the desktop's, the browser's) stand on: a headless engine, the real
// host made by the test's own fixture, a GameProbe screen under the host's overlays, and a count of
// the exit dialog's quits. The parental gate is answered as a grown-up does: by reading its words.

#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "fakes/FreshGame.hpp"
#include "game/GameProbe.hpp"
#include "platform/host/GameHostOptions.hpp"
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
enum class GateEnd { Passed, Cross, Back, ThreeWrongTaps, NoAnswerForAMinute };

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

    /// The words of the parental gate's instruction ("" when no gate is up).
    std::string gateInstruction() {
        const auto* words = dynamic_cast<const TextSprite*>(driver.find("gateInstruction"));
        return words != nullptr ? words->text() : std::string();
    }

    /// The digits the gate asks for, read from its words ("TAP SEVEN, THEN TWO, THEN FIVE" gives
    /// 7, 2, 5); empty when no gate is up or a word is not understood.
    std::vector<int> gateAnswer() {
        static const char* const kWords[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                             "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
        std::string text = gateInstruction();
        std::replace(text.begin(), text.end(), ',', ' ');
        std::istringstream in(text);
        std::string word;
        std::vector<int> digits;
        bool first = true;
        while (in >> word) {
            const bool joiner = first ? word == "TAP" : word == "THEN";
            first = false;
            if (joiner) {
                continue;
            }
            const auto it = std::find(std::begin(kWords), std::end(kWords), word);
            if (it == std::end(kWords)) {
                return {};
            }
            digits.push_back(static_cast<int>(it - std::begin(kWords)));
        }
        return digits;
    }

    /// A digit the gate does not ask for: a tap on its key is wrong wherever the answer stands.
    int digitNotAsked() {
        const std::vector<int> answer = gateAnswer();
        for (int digit = 0; digit < 10; ++digit) {
            if (std::find(answer.begin(), answer.end(), digit) == answer.end()) {
                return digit;
            }
        }
        return -1;
    }

    void tapGateKey(int digit) { driver.tap(centreOf("gateKey" + std::to_string(digit))); }

    /// Taps the digits the gate asks for, in order.
    void passGate() {
        const std::vector<int> answer = gateAnswer();
        ASSERT_EQ(answer.size(), 3u) << "the gate says \"" << gateInstruction() << "\"";
        for (const int digit : answer) {
            tapGateKey(digit);
        }
    }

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
            {GateEnd::ThreeWrongTaps,
             [this] {
                 for (int tap = 0; tap < 3; ++tap) {
                     tapGateKey(digitNotAsked());
                 }
             }},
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
