#pragma once
// One whole game world for screen tests: fresh globals, a headless engine drawing (or not) the
// build's generated art, a sound device that writes down every call, and the recording plugins
// and host. Screens are shown through it and touched where they show, as a child would.
//
// Hit areas come from the sizes of the generated pictures, so the art must have been built
// (target lumirelle_assets); tests stop with a clear message when it is missing.

#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "bridge/CommanBridge.hpp"
#include "engine/backends/Platform.hpp"
#include "engine/null/HeadlessPlatform.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/services/AudioEngine.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "fakes/FakeAdPlugin.hpp"
#include "fakes/FakeAnalytics.hpp"
#include "fakes/FakeHost.hpp"
#include "fakes/FakeRatingPrompt.hpp"
#include "fakes/FreshGame.hpp"
#include "fakes/GameDriverOptions.hpp"
#include "fakes/RecordingAudioBackend.hpp"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rig {

/// The art the build generates.
inline std::string assetDir() {
    return std::string(LUMI_BINARY_DIR) + "/resources";
}

inline bool assetsPresent() {
    return std::filesystem::exists(assetDir() + "/manifest.json");
}

inline const std::set<std::string>& allHostMethods() {
    static const std::set<std::string> all{"showExitPop", "showLoadingBar", "hideLoadingBar", "sharePhoto"};
    return all;
}

struct RigOptions {
    /// Draw real pixels (SDL's software renderer), needed for screenshots that succeed; without
    /// it the engine keeps draw lists only and every capture fails.
    bool drawPixels = false;
    /// Settings and captures go here; empty makes a fresh folder removed afterwards.
    std::string writableDirectory;
    /// The host methods the host offers.
    std::set<std::string> hostMethods = allHostMethods();
};

class ScreenRig {
public:
    explicit ScreenRig(RigOptions options = {}) {
        screenSize = kDesignSize;
        engine::HeadlessOptions engineOptions = gameDriverOptions();
        engineOptions.assetRoot = assetDir();
        engineOptions.writableDirectory = options.writableDirectory;
        engineOptions.audio = std::make_unique<fakes::RecordingAudioBackend>(soundCalls);
        if (options.drawPixels) {
            engineOptions.renderer = engine::sdl::SdlRenderer::create(kDesignSize);
        }
        driver_ = std::make_unique<engine::HeadlessDriver>(std::move(engineOptions));
        host = std::make_unique<FakeHost>(options.hostMethods);
        // As start-up leaves the store on every launch: no banner squeeze.
        driver_->settings().setFloatForKey("AdScaleRatio", 1.0f);
        driver_->settings().flush();
    }
    ~ScreenRig() {
        // The host unregisters from the director, so it goes first.
        host.reset();
        driver_.reset();
    }
    ScreenRig(const ScreenRig&) = delete;
    ScreenRig& operator=(const ScreenRig&) = delete;

    engine::HeadlessDriver& driver() { return *driver_; }
    engine::Director& director() { return driver_->director(); }
    engine::AudioEngine& audio() { return driver_->audio(); }

    /// Runs `scene` (at once, no fade) and lets one frame pass.
    void show(engine::Scene* scene) {
        driver_->runScene(scene);
        driver_->step();
    }

    /// The layer named `name` in the running scene.
    template <class T> T* screen(const std::string& name) { return driver_->findAs<T>(name); }

    /// Runs frames until no fade is under way (at most `limit` seconds).
    void finishFade(double limit = 5.0) {
        for (int frame = 0;
             frame < static_cast<int>(limit * engine::kStepsPerSecond) && director().transition().has_value();
             ++frame) {
            driver_->step();
        }
    }

    /// Where effects stand now; effectsSince() lists the ones started after it.
    std::size_t effectMark() { return audio().effectHistory().size(); }
    std::vector<std::string> effectsSince(std::size_t mark) {
        std::vector<std::string> files;
        const auto& history = audio().effectHistory();
        for (std::size_t i = mark; i < history.size(); ++i) {
            files.push_back(history[i].file);
        }
        return files;
    }

    /// The addresses the engine was asked to open.
    std::vector<std::string> openedUrls() {
        auto* platform = dynamic_cast<engine::HeadlessPlatform*>(&director().getPlatform());
        return platform != nullptr ? platform->openedUrls() : std::vector<std::string>{};
    }

    /// Log lines that name a missing asset.
    std::vector<std::string> missingAssets() const {
        std::vector<std::string> missing;
        for (const std::string& line : driver_->log()) {
            if (line.find("missing asset") != std::string::npos) {
                missing.push_back(line);
            }
        }
        return missing;
    }

    std::shared_ptr<fakes::RecordingAudioBackend::Log> soundCalls =
        std::make_shared<fakes::RecordingAudioBackend::Log>();
    FakeAdPlugin ads;
    FakeRatingPrompt rating;
    FakeAnalytics analytics;
    std::unique_ptr<FakeHost> host;

private:
    FreshGame fresh_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
};

} // namespace rig
