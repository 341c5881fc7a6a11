#pragma once
// A headless engine with the real web host (house ads or none, rating dialog, analytics file, host
// activity, parental gate in front of the page's platform) and a page that records what the host
// asks of it. The gate is answered as a grown-up does: by reading its words.

#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "bridge/CommanBridge.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "fakes/FreshGame.hpp"
#include "fakes/GameDriverOptions.hpp"
#include "game/desktop/DesktopFixture.hpp"
#include "platform/host/ParentalGatePlatform.hpp"
#include "platform/host/TextSprite.hpp"
#include "platform/web/WebGameHost.hpp"
#include "platform/web/WebPage.hpp"
#include "platform/web/WebPlatform.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

/// The page, as the host sees it: every card it was asked for, in order.
class RecordingPage : public WebPage {
public:
    struct Share {
        std::string path;
        std::string name;
    };
    std::vector<Share> shares;
    std::vector<std::string> links;
    int startCards = 0;

    void offerShare(const std::string& picturePath, const std::string& downloadName) override {
        shares.push_back({picturePath, downloadName});
    }
    void offerLink(const std::string& url) override { links.push_back(url); }
    void showStartCard() override { ++startCards; }
};

class WebTest : public ::testing::Test {
protected:
    // 2023-11-14 22:13:20 UTC, the wall clock of every share here.
    static constexpr long long kNow = 1700000000;

    FreshGame fresh;
    RecordingPage page;
    engine::HeadlessDriver driver{pageOptions(page)};
    int quitRequests = 0;
    std::unique_ptr<WebGameHost> host;
    GameProbe* game = nullptr;

    virtual GameHostOptions::Ads adsMode() const { return GameHostOptions::Ads::Off; }

    static engine::HeadlessOptions pageOptions(RecordingPage& page) {
        engine::HeadlessOptions options = rig::gameDriverOptions();
        options.wrapPlatform = [&page](std::unique_ptr<engine::Platform> inner) {
            return gateOutsideAddresses(
                std::make_unique<WebPlatform>(inner->assetRoot(), inner->writableDirectory(), page));
        };
        return options;
    }

    void SetUp() override {
        screenSize = kDesignSize;
        GameHostOptions options;
        options.ads = adsMode();
        options.requestQuit = [this] { ++quitRequests; };
        host = std::make_unique<WebGameHost>(options, page, [] { return kNow; });
        engine::Scene* scene = engine::Scene::create();
        game = GameProbe::create();
        scene->addChild(game);
        driver.runScene(scene);
    }

    void TearDown() override { host.reset(); }

    engine::Vec2 centreOf(const std::string& name) {
        engine::Node* node = driver.find(name);
        return node != nullptr ? engine::HeadlessDriver::centreOf(node) : engine::Vec2{-1000.0f, -1000.0f};
    }

    /// The digits the gate asks for, read from its words ("TAP SEVEN, THEN TWO, THEN FIVE" gives
    /// 7, 2, 5); empty when no gate is up or a word is not understood.
    std::vector<int> gateAnswer() {
        static const char* const kWords[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                             "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
        const auto* words = dynamic_cast<const TextSprite*>(driver.find("gateInstruction"));
        std::string text = words != nullptr ? words->text() : std::string();
        std::replace(text.begin(), text.end(), ',', ' ');
        std::istringstream in(text);
        std::string word;
        std::vector<int> digits;
        while (in >> word) {
            if (word == "TAP" || word == "THEN") {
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

    void tapGateKey(int digit) { driver.tap(centreOf("gateKey" + std::to_string(digit))); }

    void passGate() {
        const std::vector<int> answer = gateAnswer();
        ASSERT_EQ(answer.size(), 3u) << "no gate, or words not understood";
        for (const int digit : answer) {
            tapGateKey(digit);
        }
    }

    /// A digit the gate does not ask for.
    int digitNotAsked() {
        const std::vector<int> answer = gateAnswer();
        for (int digit = 0; digit < 10; ++digit) {
            if (std::find(answer.begin(), answer.end(), digit) == answer.end()) {
                return digit;
            }
        }
        return -1;
    }
};
