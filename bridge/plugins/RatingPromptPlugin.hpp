#pragma once
// The rating prompt as the game sees it: shown (forced or by the plugin's own conditions), the
// store's rating page opened at once, and a listener told how the player answered.
//
// Static operations log one debug line each and go to the installed implementation (none: they do
// nothing). Implementations report through the deliver* helpers, on the engine's main thread.

#include <string>

class RatingPromptListener;

class RatingPromptPlugin {
public:
    virtual ~RatingPromptPlugin();

    static void install(RatingPromptPlugin* plugin);
    static RatingPromptPlugin* installed();

    /// Starts the plugin; an empty configuration text means its defaults.
    static void init(const std::string& configuration = "");
    static void setListener(RatingPromptListener* listener);
    static RatingPromptListener* getListener();
    /// Shows the prompt; `forced` shows it whatever the plugin's own conditions say.
    static void show(bool forced);
    /// Opens the store's rating page at once.
    static void rate();
    /// Whether the game can be rated here at all (there is a rating page to go to). True without
    /// an installed plugin: the calls then do nothing anyway.
    static bool canRate();

protected:
    RatingPromptPlugin() = default;

    virtual void doInit(const std::string& configuration) = 0;
    virtual void doShow(bool forced) = 0;
    virtual void doRate() = 0;
    virtual bool doCanRate() const { return true; }

    static void deliverDisplayAlert();
    static void deliverDeclineToRate();
    static void deliverRate();
    static void deliverRemindLater();
};
