#pragma once
// A headless engine for tests: a director with no window, no sound and a fixed 1/60 s clock.
// Input goes in at design points (origin bottom-left, y up), exactly as a finger on the screen.

#include "engine/input/KeyCode.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HeadlessOptions {
    /// Where pictures, sounds and particle definitions are read from ("" = current folder).
    std::string assetRoot;
    /// Where settings and captures go; empty makes a fresh temporary folder, removed afterwards.
    std::string writableDirectory;
    /// The surface the test draws on, in design points. The engine names no size of its own, so
    /// every driver that makes its view says which (a zero size stops the driver at once).
    Size designSize;
    std::uint64_t seed = 1;
    /// Drawing backend; nullptr keeps the draw lists only (NullRenderer).
    std::unique_ptr<Renderer> renderer;
    /// Sound backend; nullptr plays nothing (the AudioEngine still records every call).
    std::unique_ptr<AudioBackend> audio;
    /// Picture codec; nullptr decodes and encodes real pictures (PngTiffCodec).
    std::unique_ptr<PictureCodec> pictures;
    /// Create the view named "headless" with the design size (off: the code under test makes one).
    bool createView = true;
    /// When set, wraps the driver's HeadlessPlatform before the director starts (a host's
    /// platform decorator under test). Its folders stay the driver's.
    std::function<std::unique_ptr<Platform>(std::unique_ptr<Platform>)> wrapPlatform;

    /// Options with `designSize` set and everything else as above.
    static HeadlessOptions onSurface(Size designSize) {
        HeadlessOptions options;
        options.designSize = designSize;
        return options;
    }
};

class HeadlessDriver {
public:
    static constexpr double kFrame = kStepSeconds;

    explicit HeadlessDriver(HeadlessOptions options);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    Director& director() { return *Director::getInstance(); }
    AudioEngine& audio() { return director().getAudio(); }
    SettingsStore& settings() { return director().getSettings(); }
    const std::string& writableDirectory() const { return writableDirectory_; }

    /// Runs `scene` as the first scene, or replaces the running one at once.
    void runScene(Scene* scene);
    Scene* runningScene() { return director().getRunningScene(); }

    /// Advances whole frames of 1/60 s.
    void step(int frames = 1);
    /// Advances the nearest whole number of frames to `seconds`.
    void advance(double seconds);

    // Each input call delivers its event in one frame (the frame runs).
    void touchDown(Vec2 designPoint, int touchId = 0);
    void touchMove(Vec2 designPoint, int touchId = 0);
    void touchUp(Vec2 designPoint, int touchId = 0);
    /// Several fingers in one event of one phase, e.g. two fingers landing in the same frame.
    void touches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& fingers);
    /// Down, one frame, up.
    void tap(Vec2 designPoint, int touchId = 0);
    /// Down, a move on every frame for `seconds` along the line, up.
    void drag(Vec2 from, Vec2 to, double seconds, int touchId = 0);
    /// Press and release.
    void pressKey(KeyCode key);

    /// The first node named `name` in the running scene (depth first), or nullptr.
    Node* find(const std::string& name);
    template <class T> T* findAs(const std::string& name) { return dynamic_cast<T*>(find(name)); }

    /// Screen bounding box of a node (design points).
    static Rect screenBox(const Node* node) { return node->getWorldBoundingBox(); }
    /// Middle of a node's screen bounding box: where a finger taps it.
    static Vec2 centreOf(const Node* node);

    /// Log lines written since this driver started.
    std::vector<std::string> log() const;
    bool logContains(const std::string& fragment) const;

private:
    Vec2 toView(Vec2 designPoint) const;

    std::string writableDirectory_;
    bool ownsDirectory_ = false;
    std::size_t firstLogLine_ = 0;
};

} // namespace engine
