/*
 * Links the game's bridge to the host's overlays: calls arriving by method name reach this
 * activity's virtual methods, which show or hide the exit dialog and the spinner or, for a share,
 * run the derived host's code. The registered handlers hold a bare `this`, so unregisterMethods()
 * has to run before the activity goes.
 */
#include "platform/host/HostActivity.hpp"

#include "app/GameState.hpp"
#include "engine/services/HostMethods.hpp"
#include "platform/host/GameHost.hpp"

#include <optional>

namespace {

// JNI signatures: "()V" takes nothing and returns nothing. Registering and unregistering share
// them, so the two cannot drift apart.
constexpr char kNoArgument[] = "()V";
constexpr char kTextArgument[] = "(Ljava/lang/String;)V";

} // namespace

HostActivity::HostActivity(OverlayStage& stage, HostClock& clock, std::function<void()> requestQuit)
    : exitDialog_(stage,
                  [quit = std::move(requestQuit)] {
                      // Looked up when QUIT is chosen, not at construction, so the host current at
                      // that moment decides. Without one, `quit` runs directly, and an empty
                      // `quit` does nothing.
                      GameHost* host = GameHost::current();
                      if (host != nullptr) {
                          host->leaveGame(quit);
                      } else if (quit) {
                          quit();
                      }
                  }),
      // Only asked when the bar's time is up, long after the derived activity is whole.
      loadingBar_(stage, clock, [this] { return sharesRunning() > 0; }), shareFailedNotice_(stage, clock) {}

HostActivity::~HostActivity() = default;

void HostActivity::registerMethods(engine::HostMethods& methods) {
    methods.registerStaticMethod(AppActivityClassName, "showExitPop", kNoArgument,
                                 [this](const std::optional<std::string>&) { showExitPop(); });
    methods.registerStaticMethod(AppActivityClassName, "showLoadingBar", kNoArgument,
                                 [this](const std::optional<std::string>&) { showLoadingBar(); });
    methods.registerStaticMethod(AppActivityClassName, "hideLoadingBar", kNoArgument,
                                 [this](const std::optional<std::string>&) { hideLoadingBar(); });
    // A call without text arrives as "", so every sharePhoto() override must cope with an empty
    // path.
    methods.registerStaticMethod(
        AppActivityClassName, "sharePhoto", kTextArgument,
        [this](const std::optional<std::string>& path) { sharePhoto(path.value_or("")); });
}

void HostActivity::unregisterMethods(engine::HostMethods& methods) {
    methods.unregisterStaticMethod(AppActivityClassName, "showExitPop", kNoArgument);
    methods.unregisterStaticMethod(AppActivityClassName, "showLoadingBar", kNoArgument);
    methods.unregisterStaticMethod(AppActivityClassName, "hideLoadingBar", kNoArgument);
    methods.unregisterStaticMethod(AppActivityClassName, "sharePhoto", kTextArgument);
}

void HostActivity::showExitPop() {
    exitDialog_.show();
}

void HostActivity::showLoadingBar() {
    loadingBar_.show();
}

void HostActivity::hideLoadingBar() {
    loadingBar_.hide();
}

// Leaves the spinner and the count behind sharesRunning() alone; the derived activity keeps that
// count itself.
void HostActivity::shareFailed() {
    shareFailedNotice_.show();
}
