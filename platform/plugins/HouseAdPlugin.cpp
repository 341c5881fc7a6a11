/*
 * Moves a placement name from filling_ to filled_ after a short wait on the clock, and puts an
 * overlay on the stage only for a filled name. Showing the interstitial uses up its fill and
 * starts the next wait, while the banner's fill stays. interstitial_ and banner_ hold the overlay
 * that is up, and being set is what counts as showing. The stage is used again on destruction, so
 * it must outlive the plugin.
 */
#include "platform/plugins/HouseAdPlugin.hpp"

#include "app/DesignSize.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "platform/host/HostClock.hpp"
#include "platform/host/OverlayLayer.hpp"
#include "platform/host/OverlayPictures.hpp"
#include "platform/host/OverlayStage.hpp"

namespace {

constexpr char kInterstitial[] = "gameover";
constexpr char kBanner[] = "home";
constexpr float kWidth = kDesignSize.width;
constexpr float kHeight = kDesignSize.height;
constexpr float kCloseDiameter = 150.0f;

bool isKnownPlacement(const std::string& name) {
    return name == kInterstitial || name == kBanner;
}

} // namespace

HouseAdPlugin::HouseAdPlugin(OverlayStage& stage, HostClock& clock, Mode mode)
    : stage_(stage), clock_(clock), mode_(mode) {}

// The interstitial's back handler and close button call into this object, so an overlay still up
// is taken down with it.
HouseAdPlugin::~HouseAdPlugin() {
    closeInterstitial();
    hideBanner();
}

void HouseAdPlugin::doInit() {
    engine::log("ads: house ads %s", mode_ == Mode::House ? "on" : "off (no placement is ever filled)");
}

// filling_ allows one wait per name: a second request during the wait is dropped, so one
// "received" follows, not two.
void HouseAdPlugin::fillLater(const std::string& name) {
    if (filling_.count(name) != 0) {
        return;
    }
    filling_.insert(name);
    // The name is captured by copy, since the caller's string may be gone when the clock calls.
    clock_.after(kFillSeconds, [this, name] {
        filling_.erase(name);
        filled_.insert(name);
        // Comes after both sets are updated, so a listener that asks at once finds the placement
        // available.
        deliverAdReceived(name);
    });
}

void HouseAdPlugin::doCache(const std::string& name) {
    // With ads off a request gets no answer at all, neither received nor failed.
    if (mode_ == Mode::Off) {
        return;
    }
    if (!isKnownPlacement(name)) {
        deliverAdFailed(name, "no such placement");
        return;
    }
    // Already filled: no new wait and no second "received".
    if (filled_.count(name) != 0) {
        return;
    }
    fillLater(name);
}

bool HouseAdPlugin::doIsAvailable(const std::string& name) {
    return mode_ == Mode::House && filled_.count(name) != 0;
}

void HouseAdPlugin::doShow(const std::string& name) {
    if (!doIsAvailable(name)) {
        return;
    }
    if (name == kBanner) {
        showBanner();
    } else {
        showInterstitial(name);
    }
}

void HouseAdPlugin::doHide(const std::string& name) {
    if (name == kBanner) {
        hideBanner();
    } else if (name == interstitialName_) {
        closeInterstitial();
    }
}

void HouseAdPlugin::showInterstitial(const std::string& name) {
    // One at a time; a show while one is up returns here and leaves the current fill unspent.
    if (interstitial_) {
        return;
    }
    OverlayLayer* ad = OverlayLayer::create("adInterstitial", OverlayLayer::Input::Everything);
    if (ad == nullptr) {
        return;
    }
    ad->setBackHandler([this] { closeInterstitial(); });
    engine::Sprite* picture =
        engine::Sprite::createWithTexture(OverlayPictures::houseInterstitial(kWidth, kHeight));
    picture->setName("adPicture");
    picture->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    ad->addChild(picture);
    auto* close = engine::MenuItemSprite::create(
        engine::Sprite::createWithTexture(OverlayPictures::closeButton(kCloseDiameter)),
        engine::Sprite::createWithTexture(OverlayPictures::closeButton(kCloseDiameter)),
        [this](engine::Ref*) { closeInterstitial(); });
    close->setName("adClose");
    // Top right, where a child looks for it, and large enough for a small finger.
    close->setPosition(kWidth - kCloseDiameter / 2.0f - 24.0f, kHeight - kCloseDiameter / 2.0f - 24.0f);
    engine::Menu* menu = engine::Menu::create({close});
    menu->setPosition(0.0f, 0.0f);
    ad->addChild(menu);

    interstitial_ = ad;
    interstitialName_ = name;
    // A shown ad is spent; the service fills the placement again a moment later.
    filled_.erase(name);
    // The showing state is already set here, so code run by this notice sees the interstitial as
    // up, though the stage gets it only afterwards.
    deliverAdWillPresentScreen(name);
    stage_.show(ad);
    // The wait runs from the show, not from the close: shown at 10.0 s, the placement is filled
    // again at 10.5 s even if the ad is still open.
    fillLater(name);
}

void HouseAdPlugin::closeInterstitial() {
    if (!interstitial_) {
        return;
    }
    // The local reference keeps the layer alive until it is dismissed, and the name is copied for
    // the last notice. Clearing the members before the first notice makes a nested close return at
    // the check above.
    const engine::RefPtr<OverlayLayer> ad = interstitial_;
    const std::string name = interstitialName_;
    interstitial_.reset();
    interstitialName_.clear();
    deliverAdWillDismissScreen(name);
    stage_.dismiss(ad.get());
    deliverAdDidDismissScreen(name);
}

// Leaves the name in filled_, so a hidden banner can be shown again without another cache. Unlike
// the interstitial, it sends no screen notices.
void HouseAdPlugin::showBanner() {
    if (banner_) {
        return;
    }
    OverlayLayer* banner = OverlayLayer::create("adBanner", OverlayLayer::Input::OwnArea);
    if (banner == nullptr) {
        return;
    }
    engine::Sprite* strip =
        engine::Sprite::createWithTexture(OverlayPictures::houseBanner(kWidth, kBannerHeight));
    strip->setName("adBannerPicture");
    strip->setPosition(kWidth / 2.0f, kBannerHeight / 2.0f);
    banner->addChild(strip);
    banner->setTouchArea(strip);
    banner_ = banner;
    stage_.show(banner);
}

void HouseAdPlugin::hideBanner() {
    if (!banner_) {
        return;
    }
    // Held locally for the same reason as in closeInterstitial: the member is cleared before the
    // stage lets go.
    const engine::RefPtr<OverlayLayer> banner = banner_;
    banner_.reset();
    stage_.dismiss(banner.get());
}
