#pragma once
// Everything the browser page stands around the game with: the frame-driven clock, the overlay
// stage, the parental gate, the house-ad, rating-prompt and analytics plugins and the page's host
// activity. Nothing is ever sent anywhere: ads are the game's own house ads (off unless the
// address asks for them), and analytics are JSON lines in the data folder, which the page keeps in
// the browser's storage. Making one installs the plugins and registers the host methods with the
// running engine; destroying it takes them away again. There is one at a time (current()).

#include "WebHostActivity.hpp"
#include "platform/host/GameHost.hpp"
#include "platform/host/GameHostOptions.hpp"
#include "platform/host/HostClock.hpp"
#include "platform/host/OverlayStage.hpp"
#include "platform/host/ParentalGate.hpp"
#include "platform/plugins/HouseAdPlugin.hpp"
#include "platform/plugins/JsonLinesAnalytics.hpp"
#include "platform/plugins/OverlayRatingPrompt.hpp"

class WebPage;

class WebGameHost final : public GameHost {
public:
    /// Needs a running director (its writable folder holds the analytics file). `page` outlives
    /// the host. `options.requestQuit` is what the exit dialog's QUIT does (nothing if empty).
    WebGameHost(const GameHostOptions& options, WebPage& page, WebHostActivity::WallClock wallClock = {});
    ~WebGameHost() override;
    WebGameHost(const WebGameHost&) = delete;
    WebGameHost& operator=(const WebGameHost&) = delete;

    /// The host alive now, or nullptr (another kind of host may be current).
    static WebGameHost* current();

    ParentalGate& gate() override { return gate_; }
    HouseAdPlugin& ads() override { return ads_; }
    int sharesRunning() const override { return activity_.sharesRunning(); }
    HostClock& clock() { return clock_; }
    OverlayStage& stage() { return stage_; }
    OverlayRatingPrompt& rating() { return rating_; }
    JsonLinesAnalytics& analytics() { return analytics_; }
    WebHostActivity& activity() { return activity_; }

private:
    // In order of construction: what later members use comes first.
    HostClock clock_;
    OverlayStage stage_;
    ParentalGate gate_;
    HouseAdPlugin ads_;
    OverlayRatingPrompt rating_;
    JsonLinesAnalytics analytics_;
    WebHostActivity activity_;
};
