#pragma once
// The desktop ad plugin: it serves the game's own house ads and talks to no ad service. A child's
// game on a desktop shows no ads unless asked, so by default (ads off) no placement is ever
// filled. With house ads on:
//  - a cached placement reports "received" a moment after it is cached;
//  - "gameover" is an interstitial: the full-screen picture "adInterstitial" with a large close
//    button "adClose" (back closes it too); after each show it fills itself again a moment later;
//  - "home" is a banner: the strip "adBanner" along the bottom edge, taking only touches on itself.
// Any other placement fails when cached.

#include "bridge/plugins/AdPlugin.hpp"
#include "engine/scene/Ref.hpp"

#include <set>
#include <string>

class HostClock;
class OverlayLayer;
class OverlayStage;

class HouseAdPlugin : public AdPlugin {
public:
    enum class Mode { Off, House };

    /// Seconds from cache (or from a show of the interstitial) to the placement being filled.
    static constexpr double kFillSeconds = 0.5;
    static constexpr float kBannerHeight = 88.0f;

    HouseAdPlugin(OverlayStage& stage, HostClock& clock, Mode mode);
    ~HouseAdPlugin() override;
    HouseAdPlugin(const HouseAdPlugin&) = delete;
    HouseAdPlugin& operator=(const HouseAdPlugin&) = delete;

    Mode mode() const { return mode_; }
    bool isInterstitialShowing() const { return interstitial_ != nullptr; }
    bool isBannerShowing() const { return banner_ != nullptr; }

protected:
    void doInit() override;
    void doCache(const std::string& name) override;
    bool doIsAvailable(const std::string& name) override;
    void doShow(const std::string& name) override;
    void doHide(const std::string& name) override;

private:
    void fillLater(const std::string& name);
    void showInterstitial(const std::string& name);
    void closeInterstitial();
    void showBanner();
    void hideBanner();

    OverlayStage& stage_;
    HostClock& clock_;
    Mode mode_;
    std::set<std::string> filled_;
    std::set<std::string> filling_;
    engine::RefPtr<OverlayLayer> interstitial_;
    std::string interstitialName_;
    engine::RefPtr<OverlayLayer> banner_;
};
