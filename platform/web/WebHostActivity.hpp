#pragma once
// The host activity of the game in a browser page (the methods the bridge calls are
// HostActivity's, as on the desktop):
//  - "showExitPop" ()V: the shared exit dialog; its QUIT runs `requestQuit` (the page cannot close
//    itself: the host sends the game to the background behind the page's start card).
//  - "showLoadingBar" ()V / "hideLoadingBar" ()V: the shared spinner, which stays while a share
//    is offered and goes when it is over.
//  - "sharePhoto" (Ljava/lang/String;)V: the parental gate first (sharing hands a child's picture
//    outside the game), then the page's share card (Share through the Web Share API, or Save as a
//    download "Lumirelle_YYYYMMDD_HHMMSS.png" of the local time). `saveShareCallback` is called
//    on the main loop when the share is over, however it ended: shared, saved, cancelled, the gate
//    not passed. When the page could not hand the picture on, the grown-up's notice
//    (shareFailedNotice) comes up and goes by itself.

#include "WebPage.hpp"
#include "platform/host/HostActivity.hpp"

#include <ctime>
#include <functional>
#include <optional>
#include <string>

class HostClock;
class OverlayStage;
class ParentalGate;

class WebHostActivity final : public HostActivity {
public:
    /// The class path the game finds the web host's methods under (`AppActivityClassName`,
    /// chosen by the host before the game starts): its log says which host it called.
    static constexpr const char* kClassPath = "org/lumirelle/web/HostActivity";
    /// The wall clock a share's download is named after (seconds since the epoch).
    using WallClock = std::function<long long()>;

    WebHostActivity(OverlayStage& stage, HostClock& clock, ParentalGate& gate, WebPage& page,
                    std::function<void()> requestQuit, WallClock wallClock = {});
    ~WebHostActivity() override;
    WebHostActivity(const WebHostActivity&) = delete;
    WebHostActivity& operator=(const WebHostActivity&) = delete;

    void sharePhoto(const std::string& path) override;

    /// The page's report that its share card is closed (called between frames; the share ends at
    /// the start of the next frame, on the main loop). A report with no share offered is ignored.
    void pageFinishedShare(WebPage::ShareEnd end);

    /// Shares begun and not over yet (0 or 1: the game shares one picture at a time).
    int sharesRunning() const override { return sharesRunning_; }
    /// Whether the page's share card is up, waiting for the grown-up.
    bool isShareOffered() const { return offered_; }

    /// "Lumirelle_YYYYMMDD_HHMMSS.png" of a local time.
    static std::string downloadName(const std::tm& localTime);
    /// downloadName of `secondsSinceEpoch` in the local time zone.
    static std::string downloadNameAt(long long secondsSinceEpoch);

private:
    void afterGate(const std::string& path, bool passed);
    void endShare(const char* how);
    void onFrame();

    ParentalGate& gate_;
    WebPage& page_;
    WallClock wallClock_;
    int sharesRunning_ = 0;
    /// The picture of the share under way: removed once it is over, shared or not.
    std::string sharing_;
    bool offered_ = false;
    std::optional<WebPage::ShareEnd> reported_;
};
