#pragma once
// A headless engine with the real web host (house ads or none, rating dialog, analytics file, host
// activity, parental gate in front of the page's platform), a page that records what the host
// asks of it, and a game screen under it that records what reaches it (HostFixture).

#include "bridge/CommanBridge.hpp"
#include "engine/scene/Director.hpp"
#include "fakes/GameDriverOptions.hpp"
#include "game/HostFixture.hpp"
#include "platform/host/ParentalGatePlatform.hpp"
#include "platform/web/WebGameHost.hpp"
#include "platform/web/WebPage.hpp"
#include "platform/web/WebPlatform.hpp"

#include <memory>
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
    std::vector<std::string> forgotten;

    void offerShare(const std::string& picturePath, const std::string& downloadName) override {
        shares.push_back({picturePath, downloadName});
    }
    void offerLink(const std::string& url) override { links.push_back(url); }
    void showStartCard() override { ++startCards; }
    void forgetFile(const std::string& path) override { forgotten.push_back(path); }
};

/// The page, as a base of the fixture: made before the engine whose platform hands links to it,
/// and gone after it.
struct RecordingPageFirst {
    RecordingPage page;
};

class WebTest : protected RecordingPageFirst, public HostFixture<WebGameHost> {
protected:
    // 2023-11-14 22:13:20 UTC, the wall clock of every share here.
    static constexpr long long kNow = 1700000000;

    WebTest() : HostFixture(pageOptions(page)) {}

    GameHostOptions::Ads adsMode() const override { return GameHostOptions::Ads::Off; }

    std::unique_ptr<WebGameHost> makeHost(GameHostOptions options) override {
        return std::make_unique<WebGameHost>(options, page, [] { return kNow; });
    }

    static engine::HeadlessOptions pageOptions(RecordingPage& page) {
        engine::HeadlessOptions options = rig::gameDriverOptions();
        options.wrapPlatform = [&page](std::unique_ptr<engine::Platform> inner) {
            return gateOutsideAddresses(
                std::make_unique<WebPlatform>(inner->assetRoot(), inner->writableDirectory(), page));
        };
        return options;
    }
};
