/*
 * Forwards analytics calls to one host-supplied object held in a file-level pointer. Each
 * operation logs its arguments first, then tests the pointer and calls the matching do* virtual on
 * the caller's thread. Nothing is queued or replayed, so a call made before install() leaves only
 * its log line.
 */
#include "bridge/plugins/AnalyticsPlugin.hpp"

#include "engine/services/Log.hpp"

namespace {
// Borrowed, not deleted here; null until install() sets it.
AnalyticsPlugin* gPlugin = nullptr;
} // namespace

AnalyticsPlugin::~AnalyticsPlugin() {
    // Only the installed object clears the pointer: if B has replaced A, destroying A afterwards
    // must leave B in place.
    if (gPlugin == this) {
        gPlugin = nullptr;
    }
}

void AnalyticsPlugin::install(AnalyticsPlugin* plugin) {
    // A plain swap: the previous plugin gets no doStopSession() call and is not deleted.
    gPlugin = plugin;
}

AnalyticsPlugin* AnalyticsPlugin::installed() {
    return gPlugin;
}

void AnalyticsPlugin::init(const std::string& configuration) {
    engine::log("plugin: analytics.init(\"%s\")", configuration.c_str());
    if (gPlugin != nullptr) {
        gPlugin->doInit(configuration);
    }
}

void AnalyticsPlugin::setAdvertisingTracking(bool enabled) {
    engine::log("plugin: analytics.setAdvertisingTracking(%s)", enabled ? "true" : "false");
    if (gPlugin != nullptr) {
        gPlugin->doSetAdvertisingTracking(enabled);
    }
}

void AnalyticsPlugin::startSession() {
    engine::log("plugin: analytics.startSession()");
    if (gPlugin != nullptr) {
        gPlugin->doStartSession();
    }
}

void AnalyticsPlugin::stopSession() {
    engine::log("plugin: analytics.stopSession()");
    if (gPlugin != nullptr) {
        gPlugin->doStopSession();
    }
}

void AnalyticsPlugin::logScreen(const std::string& name) {
    engine::log("plugin: analytics.logScreen(\"%s\")", name.c_str());
    if (gPlugin != nullptr) {
        gPlugin->doLogScreen(name);
    }
}

void AnalyticsPlugin::logEvent(const std::string& category, const std::string& action,
                               const std::string& label, int value) {
    engine::log("plugin: analytics.logEvent(\"%s\", \"%s\", \"%s\", %d)", category.c_str(), action.c_str(),
                label.c_str(), value);
    if (gPlugin != nullptr) {
        gPlugin->doLogEvent(category, action, label, value);
    }
}

void AnalyticsPlugin::dispatchHits() {
    engine::log("plugin: analytics.dispatchHits()");
    if (gPlugin != nullptr) {
        gPlugin->doDispatchHits();
    }
}
