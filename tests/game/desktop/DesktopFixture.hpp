#pragma once
// A headless engine with the real desktop host (house ads, rating dialog, analytics file, host
// activity, parental gate in front of the platform) and a game screen under it that records the
// touches and back presses that reach it (HostFixture).

#include "bridge/CommanBridge.hpp"
#include "bridge/plugins/AdPluginListener.hpp"
#include "engine/backends/Platform.hpp"
#include "engine/null/HeadlessPlatform.hpp"
#include "engine/scene/Director.hpp"
#include "fakes/GameDriverOptions.hpp"
#include "game/HostFixture.hpp"
#include "platform/desktop/host/DesktopHost.hpp"
#include "platform/host/ParentalGatePlatform.hpp"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

class DesktopTest : public HostFixture<DesktopHost> {
protected:
    DesktopTest() : HostFixture(gatedOptions()) {}

    GameHostOptions::Ads adsMode() const override { return GameHostOptions::Ads::House; }

    std::unique_ptr<DesktopHost> makeHost(GameHostOptions options) override {
        options.picturesFolder = picturesFolder();
        return std::make_unique<DesktopHost>(options);
    }

    std::string picturesFolder() const { return driver.writableDirectory() + "/Pictures"; }

    /// The headless platform behind the gate: what was really opened.
    const std::vector<std::string>& opened() {
        auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
        return dynamic_cast<engine::HeadlessPlatform&>(gated.inner()).openedUrls();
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
};
