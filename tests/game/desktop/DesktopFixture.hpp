#pragma once
// A headless engine with the real desktop host (house ads, rating dialog, analytics file, host
// activity, parental gate in front of the platform) and a game screen under it that records the
// touches and back presses that reach it. The gate is answered as a grown-up does: by reading its
// words.

#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "app/ScreenFactory.hpp"
#include "app/ScreenLayer.hpp"
#include "bridge/CommanBridge.hpp"
#include "bridge/plugins/AdPluginListener.hpp"
#include "engine/backends/Platform.hpp"
#include "engine/null/HeadlessPlatform.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "fakes/FreshGame.hpp"
#include "fakes/GameDriverOptions.hpp"
#include "platform/desktop/host/DesktopHost.hpp"
#include "platform/host/ParentalGatePlatform.hpp"
#include "platform/host/TextSprite.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

/// The game under the overlays: what reaches it.
class GameProbe : public ScreenLayer {
public:
    static GameProbe* create() { return ScreenFactory::create<GameProbe>(); }
    bool init() override {
        if (!ScreenLayer::init()) {
            return false;
        }
        listenForTouches();
        listenForBackKey();
        return true;
    }
    std::vector<engine::Vec2> touches;
    int backPresses = 0;

protected:
    void touchesBegan(engine::Vec2 point) override { touches.push_back(point); }
    void backKeyReleased() override { ++backPresses; }
};

/// Every ad report, as text ("received(home)").
class RecordingAdListener : public AdPluginListener {
public:
    std::vector<std::string> reports;
    int count(const std::string& report) const {
        int n = 0;
        for (const auto& r : reports) {
            n += r == report ? 1 : 0;
        }
        return n;
    }
    void onAdReceived(const std::string& n) override { reports.push_back("received(" + n + ")"); }
    void onAdFailed(const std::string& n, const std::string&) override {
        reports.push_back("failed(" + n + ")");
    }
    void onAdWillPresentScreen(const std::string& n) override { reports.push_back("willPresent(" + n + ")"); }
    void onAdDidDismissScreen(const std::string& n) override { reports.push_back("didDismiss(" + n + ")"); }
    void onAdWillDismissScreen(const std::string& n) override { reports.push_back("willDismiss(" + n + ")"); }
    void onAdWillLeaveApplication(const std::string& n) override {
        reports.push_back("willLeave(" + n + ")");
    }
};

inline engine::HeadlessOptions gatedOptions() {
    engine::HeadlessOptions options = rig::gameDriverOptions();
    options.wrapPlatform = [](std::unique_ptr<engine::Platform> inner) {
        return std::unique_ptr<engine::Platform>(std::make_unique<ParentalGatePlatform>(std::move(inner)));
    };
    return options;
}

class DesktopTest : public ::testing::Test {
protected:
    FreshGame fresh;
    engine::HeadlessDriver driver{gatedOptions()};
    int quitRequests = 0;
    std::unique_ptr<DesktopHost> host;
    engine::Scene* scene = nullptr;
    GameProbe* game = nullptr;

    virtual GameHostOptions::Ads adsMode() const { return GameHostOptions::Ads::House; }

    void SetUp() override {
        screenSize = kDesignSize;
        GameHostOptions options;
        options.ads = adsMode();
        options.picturesFolder = picturesFolder();
        options.requestQuit = [this] { ++quitRequests; };
        host = std::make_unique<DesktopHost>(options);
        scene = engine::Scene::create();
        game = GameProbe::create();
        scene->addChild(game);
        driver.runScene(scene);
    }

    void TearDown() override { host.reset(); }

    std::string picturesFolder() const { return driver.writableDirectory() + "/Pictures"; }

    /// The headless platform behind the gate: what was really opened.
    const std::vector<std::string>& opened() {
        auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
        return dynamic_cast<engine::HeadlessPlatform&>(gated.inner()).openedUrls();
    }

    engine::Vec2 centreOf(const std::string& name) {
        engine::Node* node = driver.find(name);
        return node != nullptr ? engine::HeadlessDriver::centreOf(node) : engine::Vec2{-1000.0f, -1000.0f};
    }

    /// Holds one finger on `point` for `seconds`, then lifts it.
    void hold(engine::Vec2 point, double seconds) {
        driver.touchDown(point);
        driver.advance(seconds - engine::HeadlessDriver::kFrame);
        driver.touchUp(point);
    }

    /// The names of the screens the analytics file has logged, oldest first.
    std::vector<std::string> loggedScreens() {
        std::vector<std::string> names;
        std::ifstream in(host->analytics().filePath());
        std::string line;
        while (std::getline(in, line)) {
            // A line a crash cut short is not a call; the file is read past it, as the game does.
            const nlohmann::json call = nlohmann::json::parse(line, nullptr, false);
            if (call.is_object() && call.value("call", "") == "screen") {
                names.push_back(call.value("name", ""));
            }
        }
        return names;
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
};
