#include "platform/desktop/host/DesktopHostActivity.hpp"

#include "app/GameState.hpp"
#include "bridge/SaveShareCallback.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/AtomicFile.hpp"
#include "engine/services/HostMethods.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "platform/desktop/host/PicturesFolder.hpp"
#include "platform/host/HostClock.hpp"
#include "platform/host/OverlayKit.hpp"
#include "platform/host/OverlayLayer.hpp"
#include "platform/host/OverlayPictures.hpp"
#include "platform/host/OverlayStage.hpp"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kNoArgument[] = "()V";
constexpr char kTextArgument[] = "(Ljava/lang/String;)V";
constexpr int kMaxNameAttempts = 1000;

} // namespace

DesktopHostActivity::DesktopHostActivity(OverlayStage& stage, HostClock& clock, std::string picturesFolder,
                                         std::function<void()> requestQuit)
    : stage_(stage), clock_(clock), picturesFolder_(std::move(picturesFolder)),
      requestQuit_(std::move(requestQuit)) {
    clock_.everyFrame([this] { onFrame(); });
    // A copy cut off by a crash leaves its hidden temporary behind; after a minute no copy of the
    // game is still writing it (a younger one may be another running copy's).
    engine::AtomicFile::removeAbandonedHiddenTemporaries(picturesFolder_, PicturesFolder::kNamePrefix,
                                                         kAbandonedCopyAge);
}

DesktopHostActivity::~DesktopHostActivity() {
    finishShares();
    closeExitDialog();
    hideLoadingBar();
}

void DesktopHostActivity::registerMethods(engine::HostMethods& methods) {
    methods.registerStaticMethod(AppActivityClassName, "showExitPop", kNoArgument,
                                 [this](const std::optional<std::string>&) { showExitPop(); });
    methods.registerStaticMethod(AppActivityClassName, "showLoadingBar", kNoArgument,
                                 [this](const std::optional<std::string>&) { showLoadingBar(); });
    methods.registerStaticMethod(AppActivityClassName, "hideLoadingBar", kNoArgument,
                                 [this](const std::optional<std::string>&) { hideLoadingBar(); });
    methods.registerStaticMethod(
        AppActivityClassName, "sharePhoto", kTextArgument,
        [this](const std::optional<std::string>& path) { sharePhoto(path.value_or("")); });
}

void DesktopHostActivity::unregisterMethods(engine::HostMethods& methods) {
    methods.unregisterStaticMethod(AppActivityClassName, "showExitPop", kNoArgument);
    methods.unregisterStaticMethod(AppActivityClassName, "showLoadingBar", kNoArgument);
    methods.unregisterStaticMethod(AppActivityClassName, "hideLoadingBar", kNoArgument);
    methods.unregisterStaticMethod(AppActivityClassName, "sharePhoto", kTextArgument);
}

// --- exit dialog -----------------------------------------------------------------------------

void DesktopHostActivity::showExitPop() {
    if (exitDialog_) {
        // Already asking; a second back press does not stack a second dialog.
        return;
    }
    OverlayLayer* dialog = OverlayLayer::create("exitDialog", OverlayLayer::Input::Everything);
    if (dialog == nullptr) {
        return;
    }
    dialog->setBackHandler([this] {
        engine::log("host: exit dialog: stay (back)");
        closeExitDialog();
    });
    OverlayKit::addVeil(dialog);
    OverlayKit::addPanel(dialog, 600.0f, 480.0f, "LEAVE THE GAME?", "");
    auto* stay = OverlayKit::button("exitStay", OverlayPictures::Icon::Tick, "STAY", 0x3CB371, [this] {
        engine::log("host: exit dialog: stay");
        closeExitDialog();
    });
    stay->setPosition(384.0f, 530.0f);
    auto* quit = OverlayKit::button("exitQuit", OverlayPictures::Icon::Door, "QUIT", 0xD9465A, [this] {
        engine::log("host: exit dialog: quit");
        closeExitDialog();
        if (requestQuit_) {
            requestQuit_();
        }
    });
    quit->setPosition(384.0f, 370.0f);
    engine::Menu* menu = engine::Menu::create({stay, quit});
    menu->setPosition(0.0f, 0.0f);
    dialog->addChild(menu);
    exitDialog_ = dialog;
    stage_.show(dialog);
}

void DesktopHostActivity::closeExitDialog() {
    if (exitDialog_) {
        const engine::RefPtr<OverlayLayer> dialog = exitDialog_;
        exitDialog_.reset();
        stage_.dismiss(dialog.get());
    }
}

// --- loading bar -----------------------------------------------------------------------------

void DesktopHostActivity::showLoadingBar() {
    if (loadingBar_) {
        return;
    }
    OverlayLayer* bar = OverlayLayer::create("loadingBar", OverlayLayer::Input::Nothing);
    if (bar == nullptr) {
        return;
    }
    engine::Sprite* spinner = engine::Sprite::createWithTexture(OverlayPictures::spinner(140.0f));
    spinner->setName("loadingSpinner");
    spinner->setPosition(384.0f, 512.0f);
    bar->addChild(spinner);
    bar->setFrameHandler([spinner](float dt) {
        // One turn a second.
        float angle = spinner->getRotation() + 360.0f * dt;
        if (angle >= 360.0f) {
            angle -= 360.0f;
        }
        spinner->setRotation(angle);
    });
    loadingBar_ = bar;
    stage_.show(bar);
    // If no share follows (the capture failed), the spinner must not turn for ever.
    loadingTimeout_ = clock_.after(kLoadingBarTimeout, [this] {
        loadingTimeout_ = 0;
        if (running_.load() == 0) {
            engine::log("host: loading bar: no share came; hidden");
            hideLoadingBar();
        }
    });
}

void DesktopHostActivity::hideLoadingBar() {
    if (loadingTimeout_ != 0) {
        clock_.cancel(loadingTimeout_);
        loadingTimeout_ = 0;
    }
    if (loadingBar_) {
        const engine::RefPtr<OverlayLayer> bar = loadingBar_;
        loadingBar_.reset();
        stage_.dismiss(bar.get());
    }
}

// --- sharing ---------------------------------------------------------------------------------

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
    workers_.emplace_back([this, path, folder = picturesFolder_, now] {
        std::string error;
        const std::string saved = copyIntoFolder(path, folder, now, error);
        if (saved.empty()) {
            engine::log("host: share: could not copy %s into %s: %s", path.c_str(), folder.c_str(),
                        error.c_str());
        } else if (!error.empty()) {
            engine::log("host: share: picture saved to %s (%s)", saved.c_str(), error.c_str());
        } else {
            engine::log("host: share: picture saved to %s", saved.c_str());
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
