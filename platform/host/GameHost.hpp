#pragma once
// What every host of the game (the desktop's, the browser's) stands around it with: the
// frame-driven clock, the overlay stage, the parental gate in front of outside addresses, and the
// house-ad, rating-prompt and analytics plugins the game is handed on every host. A host adds its
// own activity (how a share goes and what QUIT does) and attaches it once it is whole: the plugins
// are installed, the activity's methods registered with the running engine, and the host becomes
// current; it detaches at the start of its destructor, while everything is still alive. One host
// is alive at a time, and current() never hands out a host half made or half gone.

#include "platform/host/BreakCard.hpp"
#include "platform/host/CornerHold.hpp"
#include "platform/host/GameHostOptions.hpp"
#include "platform/host/GrownUpsCorner.hpp"
#include "platform/host/HostClock.hpp"
#include "platform/host/HostSettings.hpp"
#include "platform/host/KeptFiles.hpp"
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

    // The grown-ups' corner and what it chooses.
    HostSettings& settings() { return settings_; }
    /// Keeps `values` in the host's settings file and puts them to work at once.
    void changeSettings(const HostSettings::Values& values);
    /// The language shown: the one asked for this run, else the corner's, else the system's.
    std::string languageInUse() const;
    GrownUpsCorner& corner() { return corner_; }
    BreakCard& breakCard() { return breakCard_; }
    KeptFiles& kept() { return kept_; }
    CornerHold* cornerHold() { return hold_.get(); }
    /// Puts the gate up, and once it is passed the corner at `page` (or, while the game rests, the
    /// break card's ways back). False when the gate cannot ask now (one is up already).
    bool openCorner(GrownUpsCorner::Page page = GrownUpsCorner::Page::Main);
    /// Leaves the game with `leave`: at once, or when "stay in the game" is on, once a grown-up
    /// has passed the gate (and not at all otherwise).
    void leaveGame(std::function<void()> leave);
    bool staysInGame() const { return settings_.values().stayInGame; }
    /// Seconds of play counted towards the play time since it last began.
    double playedSeconds() const { return played_; }
    /// Where the host puts the pictures a child shares, for the grown-up to read.
    std::string sharedPicturesPlace() const;
    /// The maker's page and the store's rating page, empty while the build has none.
    static std::string moreAppsUrl();
    const std::string& ratingUrl() const { return ratingUrl_; }
    /// Opens `url` outside the game at once: for a grown-up who has passed the gate already.
    void openOutside(const std::string& url);

protected:
    /// Needs a running director (its writable folder holds the analytics file).
    explicit GameHost(const GameHostOptions& options);
    /// Called at the end of the derived host's constructor with its activity.
    void attach(HostActivity& activity);
    /// Called at the start of the derived host's destructor (the base's destructor also does).
    void detach();

private:
    void applySettings();
    void countPlay();

    // In order of construction: what later members use comes first.
    std::string ratingUrl_;
    std::string languageAsked_;
    std::string systemLanguage_;
    std::string startLanguage_;
    HostClock clock_;
    OverlayStage stage_;
    ParentalGate gate_;
    HouseAdPlugin ads_;
    OverlayRatingPrompt rating_;
    JsonLinesAnalytics analytics_;
    HostSettings settings_;
    KeptFiles kept_;
    GrownUpsCorner corner_;
    BreakCard breakCard_;
    engine::RefPtr<CornerHold> hold_;
    double played_ = 0.0;
    HostActivity* activity_ = nullptr;
};
