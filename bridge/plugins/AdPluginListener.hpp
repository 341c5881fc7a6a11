#pragma once

#include <string>

/// What the ad plugin reports back, always on the engine's main thread. `name` is the placement
/// ("gameover" the interstitial, "home" the banner).
class AdPluginListener {
public:
    virtual ~AdPluginListener() = default;
    /// The placement has an ad ready.
    virtual void onAdReceived(const std::string& name) = 0;
    /// The placement could not be filled.
    virtual void onAdFailed(const std::string& name, const std::string& error) = 0;
    virtual void onAdWillPresentScreen(const std::string& name) = 0;
    virtual void onAdDidDismissScreen(const std::string& name) = 0;
    virtual void onAdWillDismissScreen(const std::string& name) = 0;
    virtual void onAdWillLeaveApplication(const std::string& name) = 0;
};
