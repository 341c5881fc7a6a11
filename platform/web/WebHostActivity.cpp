#include "WebHostActivity.hpp"

#include "bridge/SaveShareCallback.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/HostClock.hpp"
#include "platform/host/ParentalGate.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

long long secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

WebHostActivity::WebHostActivity(OverlayStage& stage, HostClock& clock, ParentalGate& gate, WebPage& page,
                                 std::function<void()> requestQuit, WallClock wallClock)
    : HostActivity(stage, clock, std::move(requestQuit)), gate_(gate), page_(page),
      wallClock_(wallClock ? std::move(wallClock) : WallClock(secondsNow)) {
    clock.everyFrame([this] { onFrame(); });
}

WebHostActivity::~WebHostActivity() = default;

std::string WebHostActivity::downloadName(const std::tm& localTime) {
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0: 5 March 2024 at 09:07:02 arrives as year 124,
    // month 2, and gives Lumirelle_20240305_090702.png.
    std::snprintf(text, sizeof text, "Lumirelle_%04d%02d%02d_%02d%02d%02d.png", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                  localTime.tm_sec);
    return text;
}

std::string WebHostActivity::downloadNameAt(long long secondsSinceEpoch) {
    const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        // A time that cannot be converted still gets a real date, 1 January 1970; the day is set
        // because a zeroed one would print as 00.
        local = std::tm{};
        local.tm_year = 70;
        local.tm_mday = 1;
    }
    return downloadName(local);
}

void WebHostActivity::sharePhoto(const std::string& path) {
    if (sharesRunning_ > 0) {
        // The game shares one picture at a time (its flag is one for both); the end of the share
        // under way is the end it hears.
        engine::log("host: share: %s refused: a share is already under way", path.c_str());
        return;
    }
    ++sharesRunning_;
    sharing_ = path;
    // The picture leaves the game only through a grown-up's hands.
    const bool asked = gate_.ask(path, [this, path](ParentalGate::Outcome outcome) {
        afterGate(path, outcome == ParentalGate::Outcome::Passed);
    });
    if (!asked) {
        endShare("no grown-up check could be put up");
    }
}

void WebHostActivity::afterGate(const std::string& path, bool passed) {
    if (!passed) {
        endShare("the grown-up check was not passed");
        return;
    }
    const std::string name = downloadNameAt(wallClock_());
    engine::log("host: share: card for %s (as %s)", path.c_str(), name.c_str());
    offered_ = true;
    page_.offerShare(path, name);
}

void WebHostActivity::pageFinishedShare(WebPage::ShareEnd end) {
    if (!offered_) {
        engine::log("host: share: the page reported a share (%s) none was offered for",
                    WebPage::describe(end));
        return;
    }
    // Only noted here, so that the game hears of it from the clock's frame and not inside the
    // page's call.
    reported_ = end;
}

void WebHostActivity::onFrame() {
    if (!reported_) {
        return;
    }
    const WebPage::ShareEnd end = *reported_;
    reported_.reset();
    offered_ = false;
    endShare(WebPage::describe(end));
    if (end == WebPage::ShareEnd::Failed) {
        shareFailed();
    }
}

void WebHostActivity::endShare(const char* how) {
    engine::log("host: share: over (%s)", how);
    sharesRunning_ = 0;
    hideLoadingBar();
    // The capture is the child's face: once it has gone where the grown-up sent it (or nowhere),
    // no copy of it stays in the browser's storage.
    if (!sharing_.empty()) {
        std::error_code error;
        if (std::filesystem::remove(sharing_, error)) {
            page_.forgetFile(sharing_);
        } else if (error) {
            engine::log("host: share: cannot remove %s (%s)", sharing_.c_str(), error.message().c_str());
        }
        sharing_.clear();
    }
    // The game only needs to know the share is over, however it ended.
    saveShareCallback(nullptr, nullptr);
}
