#pragma once
// What the game's bridge calls on every host: four static methods under the class path
// `AppActivityClassName`, registered and taken away here for every host alike.
//  - "showExitPop" ()V: the exit dialog (exitDialog); what its QUIT does is the host's.
//  - "showLoadingBar" ()V / "hideLoadingBar" ()V: the spinner (loadingBar), which stays while a
//    share is running and goes by itself when none follows.
//  - "sharePhoto" (Ljava/lang/String;)V: where the picture goes is the host's (the desktop's
//    pictures folder, the page's share card); the host calls `saveShareCallback` when it is over.
// A share that could not be finished puts up the grown-up's notice (shareFailedNotice), which goes
// by itself. A host's activity derives from this and says how a share goes and how many are running.

#include "platform/host/ExitDialog.hpp"
#include "platform/host/LoadingBar.hpp"
#include "platform/host/ShareFailedNotice.hpp"

#include <functional>
#include <string>

namespace engine {
class HostMethods;
}
class HostClock;
class OverlayStage;

class HostActivity {
public:
    virtual ~HostActivity();
    HostActivity(const HostActivity&) = delete;
    HostActivity& operator=(const HostActivity&) = delete;

    /// Registers the four methods with `methods`, each calling this activity's own.
    void registerMethods(engine::HostMethods& methods);
    void unregisterMethods(engine::HostMethods& methods);

    virtual void showExitPop();
    virtual void showLoadingBar();
    virtual void hideLoadingBar();
    virtual void sharePhoto(const std::string& path) = 0;

    /// Shares begun and not over yet; while there is one, the spinner does not go by itself.
    virtual int sharesRunning() const = 0;
    /// Where the shared pictures go, in a grown-up's words or as a folder ("" when nowhere).
    virtual std::string sharedPicturesPlace() const { return {}; }

    bool isExitDialogShowing() const { return exitDialog_.isShowing(); }
    bool isLoadingBarShowing() const { return loadingBar_.isShowing(); }
    bool isShareFailedNoticeShowing() const { return shareFailedNotice_.isShowing(); }

protected:
    /// `requestQuit` is what the exit dialog's QUIT does (once a grown-up agrees, when the corner
    /// says to stay in the game).
    HostActivity(OverlayStage& stage, HostClock& clock, std::function<void()> requestQuit);

    /// A share is over without the picture kept or handed on: tells the grown-up (main thread).
    void shareFailed();

private:
    ExitDialog exitDialog_;
    LoadingBar loadingBar_;
    ShareFailedNotice shareFailedNotice_;
};
