#pragma once
// A recording analytics plugin for tests: installs itself while it lives and remembers every call
// as text ("init()", "advertisingTracking(true)", "sessionStart()", "sessionStop()",
// "screen(NAME)", "event(CATEGORY,ACTION,LABEL,VALUE)", "dispatch()").

#include "bridge/plugins/AnalyticsPlugin.hpp"

#include <string>
#include <vector>

class FakeAnalytics : public AnalyticsPlugin {
public:
    FakeAnalytics();
    ~FakeAnalytics() override;

    std::vector<std::string> calls;
    int count(const std::string& call) const;
    void clearCalls() { calls.clear(); }

protected:
    void doInit(const std::string& configuration) override;
    void doSetAdvertisingTracking(bool enabled) override;
    void doStartSession() override;
    void doStopSession() override;
    void doLogScreen(const std::string& name) override;
    void doLogEvent(const std::string& category, const std::string& action, const std::string& label,
                    int value) override;
    void doDispatchHits() override;
};
