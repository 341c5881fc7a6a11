/*
 * Registers itself as the installed analytics on construction and appends each call to one list as
 * text, so that tests can check what was sent and in what order.
 */
#include "fakes/FakeAnalytics.hpp"

#include <algorithm>

FakeAnalytics::FakeAnalytics() {
    install(this);
}

FakeAnalytics::~FakeAnalytics() {
    if (installed() == this) {
        install(nullptr);
    }
}

// Compares whole strings, arguments included: "screen(" does not count "screen(home)".
int FakeAnalytics::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void FakeAnalytics::doInit(const std::string& configuration) {
    calls.push_back("init(" + configuration + ")");
}

void FakeAnalytics::doSetAdvertisingTracking(bool enabled) {
    calls.push_back(enabled ? "advertisingTracking(true)" : "advertisingTracking(false)");
}

void FakeAnalytics::doStartSession() {
    calls.push_back("sessionStart()");
}

void FakeAnalytics::doStopSession() {
    calls.push_back("sessionStop()");
}

void FakeAnalytics::doLogScreen(const std::string& name) {
    calls.push_back("screen(" + name + ")");
}

void FakeAnalytics::doLogEvent(const std::string& category, const std::string& action,
                               const std::string& label, int value) {
    // The four parts are joined by commas without spaces, so ("a", "b", "c", 1) is stored as
    // "event(a,b,c,1)", the exact text count() needs.
    calls.push_back("event(" + category + "," + action + "," + label + "," + std::to_string(value) + ")");
}

void FakeAnalytics::doDispatchHits() {
    calls.push_back("dispatch()");
}
