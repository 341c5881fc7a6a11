#include "platform/desktop/host/DesktopHostActivity.hpp"

#include "bridge/SaveShareCallback.hpp"
#include "engine/backends/Platform.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/AtomicFile.hpp"
#include "engine/services/Log.hpp"
#include "platform/desktop/host/PicturesFolder.hpp"
#include "platform/host/HostClock.hpp"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kMaxNameAttempts = 1000;

} // namespace

DesktopHostActivity::DesktopHostActivity(OverlayStage& stage, HostClock& clock, std::string picturesFolder,
                                         std::function<void()> requestQuit)
    : HostActivity(stage, clock, std::move(requestQuit)), picturesFolder_(std::move(picturesFolder)),
      kept_(engine::Director::getInstance()->getPlatform().writableDirectory(), "") {
    clock.everyFrame([this] { onFrame(); });
    // A copy cut off by a crash leaves its hidden temporary behind; after a minute no copy of the
    // game is still writing it (a younger one may be another running copy's).
    engine::AtomicFile::removeAbandonedHiddenTemporaries(picturesFolder_, PicturesFolder::kNamePrefix,
                                                         kAbandonedCopyAge);
}

DesktopHostActivity::~DesktopHostActivity() {
    finishShares();
}

std::string DesktopHostActivity::copyIntoFolder(const std::string& source, const std::string& folder,
                                                long long now, std::string& error) {
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(source, sizeError);
    if (sizeError) {
        error = "cannot read " + source + ": " + sizeError.message();
        return {};
    }
    if (size == 0) {
        // A capture that came out empty is not a picture to put among the user's photos.
        error = source + " is empty";
        return {};
    }
    return engine::AtomicFile::copyAsNewFile(
        source, folder, [now](int attempt) { return PicturesFolder::timestampedName(now, attempt, ".png"); },
        kMaxNameAttempts, error);
}

void DesktopHostActivity::sharePhoto(const std::string& path) {
    running_.fetch_add(1);
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    workers_.emplace_back([this, path, folder = picturesFolder_, now, kept = kept_] {
        std::string error;
        const std::string saved = copyIntoFolder(path, folder, now, error);
        if (saved.empty()) {
            engine::log("host: share: could not copy %s into %s: %s", path.c_str(), folder.c_str(),
                        error.c_str());
            failed_.fetch_add(1);
        } else if (!error.empty()) {
            engine::log("host: share: picture saved to %s (%s)", saved.c_str(), error.c_str());
        } else {
            engine::log("host: share: picture saved to %s", saved.c_str());
        }
        if (!saved.empty()) {
            // The grown-ups' corner erases only what is noted here as the game's own.
            kept.recordShared(saved);
        }
        // The share sheet reports back on its own thread, whether or not the copy worked: the
        // game only needs to know the share is over.
        saveShareCallback(nullptr, nullptr);
        running_.fetch_sub(1);
        finished_.fetch_add(1);
    });
}

void DesktopHostActivity::finishShares() {
    for (std::thread& worker : workers_) {
        if (worker.joinable()) {
            worker.join();
        }
    }
    workers_.clear();
}

void DesktopHostActivity::onFrame() {
    // Overlays are shown from the main thread only.
    if (failed_.exchange(0) > 0) {
        shareFailed();
    }
    if (finished_.exchange(0) == 0) {
        return;
    }
    if (running_.load() == 0) {
        // Every worker that counted itself finished has returned or is returning; joined here
        // on the main thread, never from the worker.
        finishShares();
        hideLoadingBar();
    }
}
