#pragma once
// A recording ad plugin for tests: installs itself while it lives, remembers every call as text
// ("cache(gameover)", "isAvailable(home)", "show(gameover)", ...), reports availability from
// `available`, and sends reports only when the test asks (they arrive on the next frame, on the
// main thread, as a real plugin's do).

#include "bridge/plugins/AdPlugin.hpp"

#include <set>
#include <string>
#include <vector>

class FakeAdPlugin : public AdPlugin {
public:
    FakeAdPlugin();
    ~FakeAdPlugin() override;

    /// Placements that report available.
    std::set<std::string> available;
    /// Every call, in order.
    std::vector<std::string> calls;

    /// The calls whose text starts with `prefix` ("show(" gives every show).
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    int count(const std::string& call) const;
    void clearCalls() { calls.clear(); }

    // Reports, delivered at the start of the next frame.
    void receive(const std::string& name) { deliverAdReceived(name); }
    void fail(const std::string& name, const std::string& error) { deliverAdFailed(name, error); }
    void willPresent(const std::string& name) { deliverAdWillPresentScreen(name); }
    void didDismiss(const std::string& name) { deliverAdDidDismissScreen(name); }
    void willDismiss(const std::string& name) { deliverAdWillDismissScreen(name); }
    void willLeave(const std::string& name) { deliverAdWillLeaveApplication(name); }

protected:
    void doInit() override;
    void doCache(const std::string& name) override;
    bool doIsAvailable(const std::string& name) override;
    void doShow(const std::string& name) override;
    void doHide(const std::string& name) override;
};
