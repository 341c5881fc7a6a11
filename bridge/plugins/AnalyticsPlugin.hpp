#pragma once
// The analytics service as the game sees it: a session, screen names, events and a dispatch of
// pending hits. It has no listener.
//
// Static operations log one debug line each and go to the installed implementation (none: they do
// nothing).

#include <string>

class AnalyticsPlugin {
public:
    virtual ~AnalyticsPlugin();

    static void install(AnalyticsPlugin* plugin);
    static AnalyticsPlugin* installed();

    /// Starts the plugin; an empty configuration text means its defaults.
    static void init(const std::string& configuration = "");
    /// The game asks for advertising tracking; what a plugin may collect for it is its own
    /// business (a children's game must not collect identifiers).
    static void setAdvertisingTracking(bool enabled);
    static void startSession();
    static void stopSession();
    static void logScreen(const std::string& name);
    static void logEvent(const std::string& category, const std::string& action, const std::string& label,
                         int value);
    /// Sends the hits waiting to go.
    static void dispatchHits();

protected:
    AnalyticsPlugin() = default;

    virtual void doInit(const std::string& configuration) = 0;
    virtual void doSetAdvertisingTracking(bool enabled) = 0;
    virtual void doStartSession() = 0;
    virtual void doStopSession() = 0;
    virtual void doLogScreen(const std::string& name) = 0;
    virtual void doLogEvent(const std::string& category, const std::string& action, const std::string& label,
                            int value) = 0;
    virtual void doDispatchHits() = 0;
};
