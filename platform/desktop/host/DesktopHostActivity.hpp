#pragma once
// The host activity of the desktop app (the methods the bridge calls are HostActivity's):
//  - "showExitPop" ()V: the exit dialog "exitDialog" (buttons "exitQuit" and "exitStay"; back
//    stays in the game); QUIT ends the program.
//  - "showLoadingBar" ()V: the spinner "loadingBar", until the share finishes (or, when no share
//    starts, a few seconds later).
//  - "hideLoadingBar" ()V: takes the spinner down (a share that never reached the share sheet).
//  - "sharePhoto" (Ljava/lang/String;)V: copies the picture into the user's pictures folder under
//    a new timestamped name (whole or not at all, never over another picture), logs where it went
//    or why it could not (and then puts up the grown-up's notice, shareFailedNotice, on the next
//    frame), then calls `saveShareCallback` from that worker thread, as a phone's share sheet
//    would. Making the activity clears the folder of copies a crash cut off.

#include "platform/host/HostActivity.hpp"
#include "platform/host/KeptFiles.hpp"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class HostClock;
class OverlayStage;

class DesktopHostActivity final : public HostActivity {
public:
    /// `picturesFolder` is where shared pictures go; `requestQuit` ends the program.
    DesktopHostActivity(OverlayStage& stage, HostClock& clock, std::string picturesFolder,
                        std::function<void()> requestQuit);
    ~DesktopHostActivity() override;
    DesktopHostActivity(const DesktopHostActivity&) = delete;
    DesktopHostActivity& operator=(const DesktopHostActivity&) = delete;

    void sharePhoto(const std::string& path) override;

    /// Shares whose copy has not finished.
    int sharesRunning() const override { return running_.load(); }
    /// Waits for every share worker (tests and shutdown); their completion is seen next frame.
    void finishShares();
    const std::string& picturesFolder() const { return picturesFolder_; }
    std::string sharedPicturesPlace() const override { return picturesFolder_; }

    /// A hidden temporary of a copy this old in the pictures folder was left by a copy that died.
    static constexpr std::chrono::seconds kAbandonedCopyAge{60};

    /// Copies `source` into `folder` as a new "Lumirelle_<time>.png", never over an existing file:
    /// whole under its name or not there at all. Returns the new path, or "" (with the reason in
    /// `error`) when it could not be copied; with a path, `error` may hold a warning.
    static std::string copyIntoFolder(const std::string& source, const std::string& folder, long long now,
                                      std::string& error);

private:
    void onFrame();

    std::string picturesFolder_;
    KeptFiles kept_;
    std::vector<std::thread> workers_;
    std::atomic<int> running_{0};
    std::atomic<int> finished_{0};
    std::atomic<int> failed_{0};
};
