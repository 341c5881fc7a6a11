#pragma once
// The game's one door to what lies outside it: the ad plugin (the "gameover" interstitial and the
// "home" banner), the rating-prompt plugin, the analytics plugin and the host activity (exit
// dialog, loading bar, photo sharing). Screens call it by name; the plugins call it back through
// the two listener interfaces, on the main thread.
//
// It paces what the activity selection screen gets each time it opens: starting from 1 the odd
// calls of showFullAd show the interstitial when one is ready, the even ones the rating prompt
// while "isReviewCancle" is 0 (the interstitial once the player has answered).
//
// A layer only for the engine's object lifetime; it is never placed in a scene, is made on the
// first getInstance() and lives until the process ends.

#include "bridge/plugins/AdPluginListener.hpp"
#include "bridge/plugins/RatingPromptListener.hpp"
#include "engine/actions/Action.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Scene;
}

#include <cstdint>
#include <string>

class CommanBridge : public engine::Layer, public AdPluginListener, public RatingPromptListener {
public:
    static constexpr char kInterstitial[] = "gameover";
    static constexpr char kBanner[] = "home";
    /// Vertical scale of the running scene while the banner is shown: 8.6 % of the height is
    /// freed along the bottom.
    static constexpr float kBannerScale = 0.914f;
    static constexpr double kBannerScaleSeconds = 1.0;
    /// The tag of the banner's scale action on the running scene.
    static constexpr int kBannerScaleTag = 0xBA77;

    /// The single bridge, created on the first call (main thread).
    static CommanBridge* getInstance();
    /// The bridge if it exists, else nullptr; never creates one (safe from any thread).
    static CommanBridge* peekInstance();
    /// Drops the bridge so that the next getInstance() makes a fresh one. The game never calls
    /// it; tests start each case afresh with it.
    static void destroyInstance();

    ~CommanBridge() override;
    bool init() override;

    // Ad plugin reports.
    void onAdReceived(const std::string& name) override;
    void onAdFailed(const std::string& name, const std::string& error) override;
    void onAdWillPresentScreen(const std::string& name) override;
    void onAdDidDismissScreen(const std::string& name) override;
    void onAdWillDismissScreen(const std::string& name) override;
    void onAdWillLeaveApplication(const std::string& name) override;

    // Rating prompt reports.
    void onDisplayAlert() override;
    void onDeclineToRate() override;
    void onRate() override;
    void onRemindLater() override;

    /// Registers the listeners, caches both placements, starts the pacing count and turns
    /// analytics advertising tracking on. Called once by the splash after the plugins' init.
    void loadPlugins();
    /// The interstitial or the rating prompt, by the pacing rule.
    void showFullAd();
    /// Forces the rating prompt and logs its analytics screen.
    void showReviewPopUp();
    /// Shows (hides) the "home" banner when it is available, storing the banner scale.
    void showBannerAd();
    void hideBannerAd();
    /// Asks the rating plugin to open the store's rating page at once.
    void callRate();
    /// Scales the running scene in 1.0 s to horizontal 1.0 and vertical "AdScaleRatio", about the
    /// middle of its top edge.
    void resetViewScale();
    /// The vertical scale a scene stands at while a banner is showing: the stored "AdScaleRatio"
    /// when it squeezes (between 0 and 1), else 1.0. A store never normalised reads 0.0, which
    /// would squeeze a scene to nothing, so it counts as no banner.
    static float bannerSqueeze();
    /// Gives a scene that is being made the banner's squeeze at once, so that it comes in already
    /// clear of the banner strip instead of under it.
    static void fitUnderBanner(engine::Scene* scene);

    /// The host's exit dialog ("showExitPop").
    void showExitDialog();
    /// The host's loading indicator ("showLoadingBar").
    void showLoadingBar();
    /// Takes the host's loading indicator down ("hideLoadingBar"), for a share that never reached
    /// the share sheet; hosts without the method take it down themselves.
    void hideLoadingBar();
    /// Logs the share and hands the picture at `path` to the host's share sheet ("sharePhoto").
    /// Without a host to share it, the share is over at once (`isShareRunning` cleared).
    void openShareSheet(const char* path);
    /// The host reported the share finished: clears `isShareRunning`. Safe from any thread.
    void shareDone();

    std::int32_t getFullAdCount() const { return fullAdCount; }

    /// "Lumirelle_Android_<event>": the analytics screen name of an event word.
    static std::string screenName(const char* eventWord);

private:
    /// Calls a host static method of `AppActivityClassName` with no argument or one text; a
    /// failed lookup skips the call (and returns false).
    static bool callHost(const char* method, const char* signature, const char* argument);
    void setBannerScale(float scale);
    void answerRating(int reviewState, const char* eventWord);

    std::int32_t fullAdCount;
    // The banner's scale action, so a new banner event replaces the one still running.
    engine::RefPtr<engine::Action> bannerScaleAction;
};
