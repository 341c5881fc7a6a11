#pragma once
// Everything the desktop stands around the game with: the frame-driven clock, the overlay stage,
// the house-ad, rating-prompt and analytics plugins, the host activity and the parental gate.
// Making one installs the plugins and registers the host methods with the running engine;
// destroying it takes them away again. There is one at a time (current()).

#include "platform/desktop/host/DesktopHostActivity.hpp"
#include "platform/desktop/host/GameHostOptions.hpp"
#include "platform/desktop/host/HostClock.hpp"
#include "platform/desktop/host/OverlayStage.hpp"
#include "platform/desktop/host/ParentalGate.hpp"
#include "platform/desktop/plugins/DesktopRatingPrompt.hpp"
#include "platform/desktop/plugins/HouseAdPlugin.hpp"
#include "platform/desktop/plugins/JsonLinesAnalytics.hpp"

class DesktopHost {
public:
    /// Needs a running director (its writable folder holds the analytics file).
    explicit DesktopHost(const GameHostOptions& options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// The host alive now, or nullptr.
    static DesktopHost* current();

    HostClock& clock() { return clock_; }
    OverlayStage& stage() { return stage_; }
    ParentalGate& gate() { return gate_; }
    HouseAdPlugin& ads() { return ads_; }
    DesktopRatingPrompt& rating() { return rating_; }
    JsonLinesAnalytics& analytics() { return analytics_; }
    DesktopHostActivity& activity() { return activity_; }

private:
    // In order of construction: what later members use comes first.
    HostClock clock_;
    OverlayStage stage_;
    ParentalGate gate_;
    HouseAdPlugin ads_;
    DesktopRatingPrompt rating_;
    JsonLinesAnalytics analytics_;
    DesktopHostActivity activity_;
};
