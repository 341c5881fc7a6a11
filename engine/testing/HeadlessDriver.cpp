/*
 * Hosts the engine for tests and moves it on frame by frame with a fixed step. The constructor
 * settles the writable folder, fills the services with the caller's parts or with quiet defaults,
 * and starts the director that the other methods work through. Touch and key helpers queue their
 * input and then step, so its frame has run when they return. Touch points are in design
 * coordinates and are flipped by toView on the way into the queue.
 */
#include "engine/testing/HeadlessDriver.hpp"

#include "engine/null/HeadlessPlatform.hpp"
#include "engine/null/NullRenderer.hpp"
#include "engine/null/SilentAudioBackend.hpp"
#include "engine/pictures/PngTiffCodec.hpp"
#include "engine/scene/View.hpp"
#include "engine/services/Log.hpp"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// create_directories returns true only when it made a new folder, so a name left over from an
// earlier run is passed over and the next counter value tried. Process 4321 tries a name ending in
// 4321-0, then 4321-1.
std::string makeTemporaryFolder() {
    static std::atomic<int> counter{0};
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const auto folder = base / ("lumirelle-test-" + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter.fetch_add(1)));
        if (std::filesystem::create_directories(folder, error)) {
            return folder.string();
        }
    }
    return (base / "lumirelle-test").string();
}

} // namespace

// The size test is a negated "greater than zero", so NaN is refused along with zero and negative
// sizes. It runs before any service is built.
HeadlessDriver::HeadlessDriver(HeadlessOptions options) {
    // A view of no size would put every touch and every box at the origin and let the test pass
    // on nothing; the engine has no surface of its own to fall back on, so the test must say it.
    if (options.createView && !(options.designSize.width > 0.0f && options.designSize.height > 0.0f)) {
        std::fprintf(stderr, "HeadlessDriver: no design size given: set HeadlessOptions::designSize to the "
                             "surface the test draws on (game tests: the game's design size)\n");
        std::abort();
    }
    writableDirectory_ = options.writableDirectory;
    if (writableDirectory_.empty()) {
        writableDirectory_ = makeTemporaryFolder();
        ownsDirectory_ = true;
    }
    // Taken before the engine starts, so log() includes the lines of this driver's own start but
    // none logged earlier in the process.
    firstLogLine_ = Log::lineCount();
    EngineServices services;
    services.platform = std::make_unique<HeadlessPlatform>(options.assetRoot, writableDirectory_);
    // The wrapper is handed ownership of the headless platform, and what it returns is used in its
    // place, so it can add to the platform or replace it.
    if (options.wrapPlatform) {
        services.platform = options.wrapPlatform(std::move(services.platform));
    }
    services.renderer = options.renderer ? std::move(options.renderer) : std::make_unique<NullRenderer>();
    services.audio = options.audio ? std::move(options.audio) : std::make_unique<SilentAudioBackend>();
    services.pictures = options.pictures ? std::move(options.pictures) : std::make_unique<PngTiffCodec>();
    services.randomSeed = options.seed;
    Director* director = Director::start(std::move(services));
    // Tests play on the fixed clock as fast as they can: a capture must not finish "later".
    director->setCapturesFinishNextFrame(true);
    if (options.createView) {
        director->setOpenGLView(View::create("headless", options.designSize));
    }
}

HeadlessDriver::~HeadlessDriver() {
    // The engine goes down before its writable folder is deleted. A folder named by the caller is
    // left in place.
    Director::destroyInstance();
    if (ownsDirectory_) {
        std::error_code error;
        std::filesystem::remove_all(writableDirectory_, error);
    }
}

// The first scene is started without a step; a later one replaces the running scene and gets one
// frame straight away. A test that counts frames has to allow for that difference.
void HeadlessDriver::runScene(Scene* scene) {
    Director& d = director();
    if (d.getRunningScene() == nullptr) {
        d.runWithScene(scene);
    } else {
        d.replaceScene(scene);
        step();
    }
}

void HeadlessDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        director().mainLoop(kFrame);
    }
}

void HeadlessDriver::advance(double seconds) {
    // Rounds to the nearest whole frame, so a time shorter than half a frame runs none.
    step(static_cast<int>(std::lround(seconds / kFrame)));
}

// Flips the y axis and keeps x: with a window height of 600, a design point at y 100 goes in at y
// 500.
Vec2 HeadlessDriver::toView(Vec2 designPoint) const {
    const float height = Director::getInstance()->getWinSize().height;
    return {designPoint.x, height - designPoint.y};
}

void HeadlessDriver::touchDown(Vec2 designPoint, int touchId) {
    touches(TouchPhase::Began, {{touchId, designPoint}});
}

void HeadlessDriver::touchMove(Vec2 designPoint, int touchId) {
    touches(TouchPhase::Moved, {{touchId, designPoint}});
}

void HeadlessDriver::touchUp(Vec2 designPoint, int touchId) {
    touches(TouchPhase::Ended, {{touchId, designPoint}});
}

// All the fingers are queued before the single step, so they arrive in the same frame; separate
// touchDown calls would spread them over several.
void HeadlessDriver::touches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& fingers) {
    for (const auto& [id, point] : fingers) {
        director().getInputQueue().pushTouch(phase, id, toView(point));
    }
    step();
}

// Takes two frames, one for the press and one for the release.
void HeadlessDriver::tap(Vec2 designPoint, int touchId) {
    touchDown(designPoint, touchId);
    touchUp(designPoint, touchId);
}

void HeadlessDriver::drag(Vec2 from, Vec2 to, double seconds, int touchId) {
    touchDown(from, touchId);
    // At least one move is sent, even for a drag of zero seconds. With 4 frames the moves fall at
    // 0.25, 0.5, 0.75 and 1 of the way, so the finger is already at the end when it lifts. Press
    // and release add a frame each, 6 in all.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        touchMove(from + (to - from) * t, touchId);
    }
    touchUp(to, touchId);
}

// Press and release are queued together and reach the engine in one frame.
void HeadlessDriver::pressKey(KeyCode key) {
    director().getInputQueue().pushKey(key, true);
    director().getInputQueue().pushKey(key, false);
    step();
}

Node* HeadlessDriver::find(const std::string& name) {
    Scene* scene = runningScene();
    return scene != nullptr ? scene->findByName(name) : nullptr;
}

Vec2 HeadlessDriver::centreOf(const Node* node) {
    const Rect box = screenBox(node);
    return {box.getMidX(), box.getMidY()};
}

std::vector<std::string> HeadlessDriver::log() const {
    return Log::linesFrom(firstLogLine_);
}

bool HeadlessDriver::logContains(const std::string& fragment) const {
    for (const auto& line : log()) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace engine
