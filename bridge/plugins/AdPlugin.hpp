#pragma once
// The ad service as the game sees it: named placements that are cached, asked for availability,
// shown and hidden, and a listener told what happens to them.
//
// The game calls the static operations; each writes one debug line with its arguments and goes to
// the implementation the host installed (none installed: the call does nothing and nothing is
// available). Implementations report through the deliver* helpers, which hand the news to the
// listener on the engine's main thread, whatever thread they are called on.

#include <string>

class AdPluginListener;

class AdPlugin {
public:
    virtual ~AdPlugin();

    /// The host's implementation (not owned); nullptr removes it.
    static void install(AdPlugin* plugin);
    static AdPlugin* installed();

    /// Starts the service with its default configuration.
    static void init();
    /// `listener` (not owned) hears every later report; nullptr silences them.
    static void setListener(AdPluginListener* listener);
    static AdPluginListener* getListener();
    /// Preloads an ad for the placement.
    static void cache(const std::string& name);
    static bool isAvailable(const std::string& name);
    static void show(const std::string& name);
    static void hide(const std::string& name);

protected:
    AdPlugin() = default;

    virtual void doInit() = 0;
    virtual void doCache(const std::string& name) = 0;
    virtual bool doIsAvailable(const std::string& name) = 0;
    virtual void doShow(const std::string& name) = 0;
    virtual void doHide(const std::string& name) = 0;

    static void deliverAdReceived(const std::string& name);
    static void deliverAdFailed(const std::string& name, const std::string& error);
    static void deliverAdWillPresentScreen(const std::string& name);
    static void deliverAdDidDismissScreen(const std::string& name);
    static void deliverAdWillDismissScreen(const std::string& name);
    static void deliverAdWillLeaveApplication(const std::string& name);
};
