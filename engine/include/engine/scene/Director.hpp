#pragma once

#include "engine/backends/PictureCodec.hpp"
#include "engine/backends/Platform.hpp"
#include "engine/backends/Renderer.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/InputQueue.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/DrawContext.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Geometry.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/services/AudioEngine.hpp"
#include "engine/services/HostMethods.hpp"
#include "engine/services/MainThreadQueue.hpp"
#include "engine/services/RandomSource.hpp"
#include "engine/services/SettingsStore.hpp"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Node;
class Scene;
class View;

/// The services a host hands the director when it starts the engine: every backend is required
/// (the null ones in engine/null/ stand in for headless runs and tests).
struct EngineServices {
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioBackend> audio;
    /// Decodes the pictures and encodes the captures (engine/pictures/ for real ones).
    std::unique_ptr<PictureCodec> pictures;
    std::string settingsFileName = "settings.xml";
    /// Keeps the settings in memory for this run only (the writable folder cannot hold them).
    bool settingsInMemoryOnly = false;
    std::uint64_t randomSeed = 1;
};

/// The running fade between two scenes.
struct TransitionState {
    double duration = 0.0;
    double elapsed = 0.0;
};

/// The one director: owns the running scene, the fixed-step frame loop and the engine services.
class Director {
public:
    /// The running director. Calling it before start() is a programming error: it says so on
    /// stderr and aborts, in every build.
    static Director* getInstance();
    /// The director if one is running, else nullptr (never starts one).
    static Director* peekInstance();
    /// Starts the engine with the given services (replacing any earlier ones).
    static Director* start(EngineServices services);
    /// Tears everything down (tests start each case afresh).
    static void destroyInstance();

    // --- view and timing ------------------------------------------------------------------
    void setOpenGLView(View* view);
    View* getOpenGLView() const { return view_.get(); }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    /// The design size the host set on the view; 0 x 0 while there is no view.
    Size getWinSize() const;
    /// View point (origin top-left) to GL point (origin bottom-left).
    Vec2 convertToGL(Vec2 viewPoint) const;

    // --- scenes ---------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of drawing this frame.
    void replaceScene(Scene* scene);
    /// Fades the running scene out to `color` in the first half of `seconds` and the new one in
    /// during the second half. No input reaches the scenes meanwhile.
    void replaceSceneWithFade(Scene* scene, double seconds, Color3B color = {0, 0, 0});
    /// The scene that is running or fading in.
    Scene* getRunningScene() const;
    /// The scene fading out, while a fade runs.
    Scene* getOutgoingScene() const { return outgoing_.get(); }
    const std::optional<TransitionState>& transition() const { return transition_; }

    // --- frame loop -----------------------------------------------------------------------
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// One fixed step of `dt` seconds: posted work, input, actions and callbacks, scene switch,
    /// drawing, captures, autorelease pool. Does only the posted work while stopped.
    void mainLoop(double dt);
    /// One step of the animation interval.
    void mainLoop() { mainLoop(animationInterval_); }
    std::uint64_t getTotalFrames() const { return frames_; }
    double getTotalTime() const { return totalTime_; }
    /// Visits the shown scene into a draw list (what the renderer gets each frame).
    FrameDrawList buildDrawList();
    /// The list handed to the renderer in the last frame.
    const FrameDrawList& lastDrawList() const { return frame_; }

    // --- captures -------------------------------------------------------------------------
    using CaptureCallback = std::function<void(bool succeeded, const std::string& fullPath)>;
    /// After the next frame is drawn, writes it as a PNG named `fileName` in the writable
    /// directory on a worker thread; `callback` then runs on the main thread.
    void captureScreen(CaptureCallback callback, const std::string& fileName);
    /// Waits for capture workers (tests and shutdown).
    void finishCaptures();
    /// When on, each frame first waits for the captures written since the last one, so their
    /// completions arrive on the frame after the capture whatever the machine's speed. Runs that
    /// must repeat exactly (headless, scripted, tests) want it; a window plays on without waiting.
    void setCapturesFinishNextFrame(bool on) { capturesFinishNextFrame_ = on; }
    /// Whether a capture waits for the frame being drawn (so what the host draws over the game,
    /// as a phone's native views, can stay out of the picture).
    bool hasPendingCapture() const { return !captureRequests_.empty(); }

    // --- services -------------------------------------------------------------------------
    EventDispatcher& getEventDispatcher() { return dispatcher_; }
    InputQueue& getInputQueue() { return input_; }
    TextureCache& getTextureCache() { return *textureCache_; }
    AudioEngine& getAudio() { return *audio_; }
    SettingsStore& getSettings() { return *settings_; }
    Platform& getPlatform() { return *platform_; }
    Renderer& getRenderer() { return *renderer_; }
    /// Pictures loaded after this are decoded in the new renderer's texture format.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    const PictureCodec& getPictures() const { return *pictures_; }
    HostMethods& getHostMethods() { return hostMethods_; }
    MainThreadQueue& getMainThreadQueue() { return mainThreadQueue_; }
    RandomSource& getRandom() { return random_; }
    /// Opens an address through the platform (never through a shell).
    bool openURL(const std::string& url);
    /// The fingers down right now.
    const std::map<int, Touch>& activeTouches() const { return touches_; }

    ~Director();

private:
    Director() = default;
    void deliverInput();
    void applyPendingScene();
    void updateScenes(double dt);
    void finishTransition();
    void runCaptures();
    void drawInto(FrameDrawList& list);

    RefPtr<View> view_;
    double animationInterval_ = kStepSeconds;
    float contentScaleFactor_ = 1.0f;
    bool animating_ = true;
    bool capturesFinishNextFrame_ = false;
    std::uint64_t frames_ = 0;
    double totalTime_ = 0.0;

    RefPtr<Scene> running_;
    RefPtr<Scene> outgoing_;
    RefPtr<Scene> pending_;
    std::optional<double> pendingFade_;
    Color3B pendingFadeColor_;
    Color3B fadeColor_;
    std::optional<TransitionState> transition_;
    /// A scene was let go this frame: the pictures only it showed are released once it is gone.
    bool sceneWentAway_ = false;

    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<PictureCodec> pictures_;
    std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<SettingsStore> settings_;
    EventDispatcher dispatcher_;
    InputQueue input_;
    HostMethods hostMethods_;
    MainThreadQueue mainThreadQueue_;
    RandomSource random_;
    std::map<int, Touch> touches_;
    DrawContext drawContext_;

    struct CaptureRequest {
        CaptureCallback callback;
        std::string fileName;
    };
    std::vector<CaptureRequest> captureRequests_;
    struct CaptureWorker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<CaptureWorker> captureWorkers_;
    FrameDrawList frame_;
    std::vector<RefPtr<Node>> tickList_;
};

} // namespace engine
