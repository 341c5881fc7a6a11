#pragma once
// What every host of the game (the desktop's, the browser's) stands around it with: the
// frame-driven clock, the overlay stage, the parental gate in front of outside addresses, and the
// house-ad, rating-prompt and analytics plugins the game is handed on every host. A host adds its
// own activity (how a share goes and what QUIT does) and attaches it once it is whole: the plugins
// are installed, the activity's methods registered with the running engine, and the host becomes
// current; it detaches at the start of its destructor, while everything is still alive. One host
// is alive at a time, and current() never hands out a host half made or half gone.

#include "platform/host/GameHostOptions.hpp"
#include "platform/host/HostClock.hpp"
#include "platform/host/OverlayStage.hpp"
#include "platform/host/ParentalGate.hpp"
#include "platform/plugins/HouseAdPlugin.hpp"
#include "platform/plugins/JsonLinesAnalytics.hpp"
#include "platform/plugins/OverlayRatingPrompt.hpp"

class HostActivity;

class GameHost {
public:
    virtual ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// The host alive now, or nullptr.
    static GameHost* current();

    ParentalGate& gate() { return gate_; }
    HouseAdPlugin& ads() { return ads_; }
    HostClock& clock() { return clock_; }
    OverlayStage& stage() { return stage_; }
    OverlayRatingPrompt& rating() { return rating_; }
    JsonLinesAnalytics& analytics() { return analytics_; }
    /// Shares handed to the host whose picture has not gone where it goes yet.
    int sharesRunning() const;

protected:
    /// Needs a running director (its writable folder holds the analytics file).
    explicit GameHost(const GameHostOptions& options);
    /// Called at the end of the derived host's constructor with its activity.
    void attach(HostActivity& activity);
    /// Called at the start of the derived host's destructor (the base's destructor also does).
    void detach();

private:
    // In order of construction: what later members use comes first.
    HostClock clock_;
    OverlayStage stage_;
    ParentalGate gate_;
    HouseAdPlugin ads_;
    OverlayRatingPrompt rating_;
    JsonLinesAnalytics analytics_;
    HostActivity* activity_ = nullptr;
};
