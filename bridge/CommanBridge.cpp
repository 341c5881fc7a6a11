/*
 * Carries traffic both ways between the game and the plugins or host: game calls go out through
 * static plugin operations and callHost, and reports come back through the listener methods.
 * loadPlugins has to run before reports arrive or the pacing count takes effect. Banner events
 * share one path: store the vertical ratio in the settings, then animate the running scene to it,
 * so scenes built later can read the same value. Rating answers are stored there too and steer
 * what showFullAd offers next. The atomic pointer lets a callback on another thread find the
 * bridge without creating it.
 */
#include "bridge/CommanBridge.hpp"

#include "app/GameState.hpp"
#include "app/ScreenFactory.hpp"
#include "app/SettingsKeys.hpp"
#include "bridge/plugins/AdPlugin.hpp"
#include "bridge/plugins/AnalyticsPlugin.hpp"
#include "bridge/plugins/RatingPromptPlugin.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/services/HostMethods.hpp"
#include "engine/services/Log.hpp"

#include <atomic>

namespace {

// Written once on the main thread; the host's share callback reads it from any thread.
std::atomic<CommanBridge*> gBridge{nullptr};

constexpr char kProductName[] = "Lumirelle";
constexpr char kPlatformWord[] = "Android";
constexpr char kNoArgumentSignature[] = "()V";
constexpr char kTextArgumentSignature[] = "(Ljava/lang/String;)V";

} // namespace

// Load and store are two separate steps, so two threads calling at once could each build a bridge;
// hence the main-thread rule. If construction or init fails, nullptr is stored and returned, and
// the next call tries again.
CommanBridge* CommanBridge::getInstance() {
    CommanBridge* bridge = gBridge.load();
    if (bridge == nullptr) {
        bridge = ScreenFactory::constructZeroed<CommanBridge>();
        if (bridge != nullptr && !bridge->init()) {
            bridge->release();
            bridge = nullptr;
        }
        // Keeps its first reference for good: the bridge is never autoreleased.
        gBridge.store(bridge);
    }
    return bridge;
}

CommanBridge* CommanBridge::peekInstance() {
    return gBridge.load();
}

void CommanBridge::destroyInstance() {
    // The exchange empties the pointer before the release, so peekInstance no longer hands out a
    // bridge that is being torn down.
    if (CommanBridge* bridge = gBridge.exchange(nullptr)) {
        bridge->release();
    }
}

CommanBridge::~CommanBridge() {
    // Unregisters only itself: if another listener has been set since, that registration survives
    // this destructor.
    if (AdPlugin::getListener() == this) {
        AdPlugin::setListener(nullptr);
    }
    if (RatingPromptPlugin::getListener() == this) {
        RatingPromptPlugin::setListener(nullptr);
    }
}

bool CommanBridge::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    fullAdCount = 0;
    return true;
}

std::string CommanBridge::screenName(const char* eventWord) {
    return engine::formatString("%s_%s_%s", kProductName, kPlatformWord, eventWord);
}

// --- plugins ---------------------------------------------------------------------------------

void CommanBridge::loadPlugins() {
    // The listener goes in before the first cache call, so a report that caching brings about
    // finds it in place.
    AdPlugin::setListener(this);
    AdPlugin::cache(kInterstitial);
    // init leaves the count at 0, at which showFullAd would only raise it to 1 and show nothing;
    // starting at 1 makes the first call an interstitial turn.
    fullAdCount = 1;
    AdPlugin::cache(kBanner);
    AnalyticsPlugin::setAdvertisingTracking(true);
    RatingPromptPlugin::setListener(this);
    engine::log("bridge: plugins loaded");
}

// The count alternates between 1 and 2 from call to call. At 1 the interstitial is tried and the
// count becomes 2; at 2 the first test fails, the count reaches 3, the second branch runs and the
// count returns to 1.
void CommanBridge::showFullAd() {
    if (AdPlugin::isAvailable(kInterstitial) && fullAdCount == 1) {
        AdPlugin::show(kInterstitial);
    }
    // Counts the call even when no interstitial was ready, so a missed ad uses up its turn instead
    // of delaying the prompt.
    ++fullAdCount;
    if (fullAdCount == 3) {
        const int reviewState =
            engine::Director::getInstance()->getSettings().getIntegerForKey(settingskey::kIsReviewCancle);
        // 0 means no answer is stored yet. answerRating writes 1 or 2, and either one turns this
        // slot into a second interstitial turn.
        if (reviewState == 0) {
            // Where the game cannot be rated, the prompt's turn passes with nothing shown.
            if (RatingPromptPlugin::canRate()) {
                showReviewPopUp();
            }
        } else if (AdPlugin::isAvailable(kInterstitial)) {
            AdPlugin::show(kInterstitial);
        }
        fullAdCount = 1;
    }
}

// Does no canRate check and leaves the pacing count alone; showFullAd does both around its own
// call.
void CommanBridge::showReviewPopUp() {
    RatingPromptPlugin::show(true);
    AnalyticsPlugin::logScreen(screenName("showReviewPopUp"));
    AnalyticsPlugin::dispatchHits();
}

void CommanBridge::callRate() {
    RatingPromptPlugin::rate();
}

// --- rating prompt ---------------------------------------------------------------------------

void CommanBridge::answerRating(int reviewState, const char* eventWord) {
    engine::SettingsStore& store = engine::Director::getInstance()->getSettings();
    store.setIntegerForKey(settingskey::kIsReviewCancle, reviewState);
    store.flush();
    AnalyticsPlugin::logScreen(screenName(eventWord));
    AnalyticsPlugin::dispatchHits();
}

void CommanBridge::onDisplayAlert() {}

void CommanBridge::onRate() {
    answerRating(1, "onRate");
}

// Stores the same 2 as onRemindLater, so the two answers differ only in the analytics screen name.
void CommanBridge::onDeclineToRate() {
    answerRating(2, "onDeclineToRate");
}

void CommanBridge::onRemindLater() {
    answerRating(2, "onRemindLater");
}

// --- banner ----------------------------------------------------------------------------------

void CommanBridge::setBannerScale(float scale) {
    engine::SettingsStore& store = engine::Director::getInstance()->getSettings();
    store.setFloatForKey(settingskey::kAdScaleRatio, scale);
    store.flush();
}

void CommanBridge::onAdReceived(const std::string& name) {
    // Interstitial reports end here: that ad waits for showFullAd and must not squeeze the scene.
    if (name != kBanner) {
        return;
    }
    AdPlugin::show(kBanner);
    // Stored before resetViewScale, which takes its target from the settings and not from an
    // argument.
    setBannerScale(kBannerScale);
    resetViewScale();
}

void CommanBridge::onAdFailed(const std::string& name, const std::string& /*error*/) {
    if (name != kBanner) {
        return;
    }
    AdPlugin::hide(kBanner);
    // 1.0 gives the scene its full height back, since no banner strip is left to clear.
    setBannerScale(1.0f);
    resetViewScale();
}

void CommanBridge::onAdWillPresentScreen(const std::string&) {}
void CommanBridge::onAdDidDismissScreen(const std::string&) {}
void CommanBridge::onAdWillDismissScreen(const std::string&) {}
void CommanBridge::onAdWillLeaveApplication(const std::string&) {}

void CommanBridge::showBannerAd() {
    if (!AdPlugin::isAvailable(kBanner)) {
        return;
    }
    AdPlugin::show(kBanner);
    setBannerScale(kBannerScale);
    resetViewScale();
}

void CommanBridge::hideBannerAd() {
    // With no banner available, both the stored ratio and the scene's scale stay as they are.
    if (!AdPlugin::isAvailable(kBanner)) {
        return;
    }
    AdPlugin::hide(kBanner);
    setBannerScale(1.0f);
    resetViewScale();
}

void CommanBridge::resetViewScale() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    // With no running scene there is nothing to animate, but the ratio is already stored, so
    // fitUnderBanner can still apply it to a scene made later.
    if (scene == nullptr) {
        return;
    }
    const float ratio = director->getSettings().getFloatForKey(settingskey::kAdScaleRatio);
    // Two banner events within a second: the later squeeze takes over from where the earlier
    // one has got to, rather than both pulling at the scene.
    if (bannerScaleAction && bannerScaleAction->getTarget() == scene && !bannerScaleAction->isDone()) {
        scene->stopAction(bannerScaleAction.get());
    }
    engine::ScaleTo* scale = engine::ScaleTo::create(kBannerScaleSeconds, 1.0f, ratio);
    if (scale == nullptr) {
        return;
    }
    scale->setTag(kBannerScaleTag);
    // Kept so that the next call can ask this action for its target and whether it is done, and
    // stop it if it is still running on the same scene.
    bannerScaleAction = scale;
    scene->runAction(scale);
}

float CommanBridge::bannerSqueeze() {
    engine::Director* director = engine::Director::getInstance();
    const float ratio = director->getSettings().getFloatForKey(settingskey::kAdScaleRatio);
    // 0.914 is returned as it is, while 0.0, 1.0 and anything outside that range give 1.0.
    return ratio > 0.0f && ratio < 1.0f ? ratio : 1.0f;
}

void CommanBridge::fitUnderBanner(engine::Scene* scene) {
    if (scene != nullptr) {
        // The scene's own pivot is the middle of its top edge, as for the animated squeeze.
        scene->setScale(1.0f, bannerSqueeze());
    }
}

// --- host activity ---------------------------------------------------------------------------

bool CommanBridge::callHost(const char* method, const char* signature, const char* argument) {
    engine::HostMethodInfo info;
    if (!engine::Director::getInstance()->getHostMethods().getStaticMethodInfo(info, AppActivityClassName,
                                                                               method, signature)) {
        return false;
    }
    if (argument != nullptr) {
        engine::log("host: %s.%s(\"%s\")", AppActivityClassName, method, argument);
        info.callStaticVoidMethod(std::string(argument));
    } else {
        engine::log("host: %s.%s()", AppActivityClassName, method);
        info.callStaticVoidMethod();
    }
    // Reached only after a successful lookup, the one case in which info has been filled in.
    info.releaseClass();
    return true;
}

void CommanBridge::showExitDialog() {
    callHost("showExitPop", kNoArgumentSignature, nullptr);
}

void CommanBridge::showLoadingBar() {
    callHost("showLoadingBar", kNoArgumentSignature, nullptr);
}

void CommanBridge::hideLoadingBar() {
    callHost("hideLoadingBar", kNoArgumentSignature, nullptr);
}

void CommanBridge::openShareSheet(const char* path) {
    // The analytics call takes std::string, which must not be built from a null pointer, so a
    // missing path is logged as empty text.
    const char* text = path != nullptr ? path : "";
    AnalyticsPlugin::logEvent(kProductName, text, "openShareSheet", 1);
    // A null path short-circuits before the host is called. When the call goes through, the flag
    // stays set until the host's callback reaches shareDone.
    if (path == nullptr || !callHost("sharePhoto", kTextArgumentSignature, path)) {
        // Nobody will ever report this share finished; keeping the flag set would refuse every
        // later share for the rest of the run.
        shareDone();
    }
}

void CommanBridge::shareDone() {
    // Touches nothing but the atomic flag, which is what allows a call from any thread; work on
    // the scene or settings added here would break that.
    isShareRunning.store(false);
}
