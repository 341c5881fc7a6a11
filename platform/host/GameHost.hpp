#pragma once
// What every host of the game (the desktop's, the browser's) stands around it with, as the pieces
// both share see it: the parental gate in front of outside addresses, the ad plugin's mode and the
// shares in flight, for the automation dump. One host is alive at a time: a host makes itself
// current once it is whole and stops being current before it is taken apart, so current() never
// hands out a host half made. Every host hands the game the same three plugins (house ads, rating
// prompt, analytics); they are installed and taken away here, the same way for each.

class AdPlugin;
class AnalyticsPlugin;
class HouseAdPlugin;
class ParentalGate;
class RatingPromptPlugin;

class GameHost {
public:
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// The host alive now, or nullptr.
    static GameHost* current();

    virtual ParentalGate& gate() = 0;
    virtual HouseAdPlugin& ads() = 0;
    /// Shares handed to the host whose picture has not gone where it goes yet.
    virtual int sharesRunning() const = 0;

protected:
    GameHost() = default;
    virtual ~GameHost();
    /// Called at the end of the derived host's constructor.
    void becomeCurrent();
    /// Called at the start of the derived host's destructor (the base's destructor also does).
    void stopBeingCurrent();

    /// Installs the host's plugins as the game's: ads, then rating prompt, then analytics. They
    /// must outlive the call of uninstallPlugins.
    void installPlugins(AdPlugin& ads, RatingPromptPlugin& rating, AnalyticsPlugin& analytics);
    /// Takes those plugins away again, in the same order, each only while it is still the one
    /// installed (another host may have put its own in since). Called in the derived host's
    /// destructor, while its plugins are still alive.
    void uninstallPlugins();

private:
    AdPlugin* installedAds_ = nullptr;
    RatingPromptPlugin* installedRating_ = nullptr;
    AnalyticsPlugin* installedAnalytics_ = nullptr;
};
