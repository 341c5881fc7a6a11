#pragma once
// Everything the desktop stands around the game with: the frame-driven clock, the overlay stage,
// the house-ad, rating-prompt and analytics plugins, the host activity and the parental gate.
// Making one installs the plugins and registers the host methods with the running engine;
// destroying it takes them away again. There is one at a time (current()).

#include "platform/desktop/host/DesktopHostActivity.hpp"
#include "platform/host/GameHost.hpp"
#include "platform/host/GameHostOptions.hpp"
#include "platform/host/HostClock.hpp"
#include "platform/host/OverlayStage.hpp"
#include "platform/host/ParentalGate.hpp"
#include "platform/plugins/HouseAdPlugin.hpp"
#include "platform/plugins/JsonLinesAnalytics.hpp"
#include "platform/plugins/OverlayRatingPrompt.hpp"

class DesktopHost final : public GameHost {
public:
    /// Needs a running director (its writable folder holds the analytics file).
    explicit DesktopHost(const GameHostOptions& options);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// The host alive now, or nullptr (another kind of host may be current).
    static DesktopHost* current();

    ParentalGate& gate() override { return gate_; }
    HouseAdPlugin& ads() override { return ads_; }
    int sharesRunning() const override { return activity_.sharesRunning(); }
    HostClock& clock() { return clock_; }
    OverlayStage& stage() { return stage_; }
    OverlayRatingPrompt& rating() { return rating_; }
    JsonLinesAnalytics& analytics() { return analytics_; }
    DesktopHostActivity& activity() { return activity_; }

private:
    // In order of construction: what later members use comes first.
    HostClock clock_;
    OverlayStage stage_;
    ParentalGate gate_;
    HouseAdPlugin ads_;
    OverlayRatingPrompt rating_;
    JsonLinesAnalytics analytics_;
    DesktopHostActivity activity_;
};
