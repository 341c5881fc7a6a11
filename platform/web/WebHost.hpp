#pragma once
// The browser host: starts the engine with the SDL window (SDL's Emscripten driver makes it the
// page's canvas), SDL audio (Web Audio), the compositor and SDL_image's PNG codec, starts the
// game, and plays it one animation frame at a time from emscripten_set_main_loop (no ASYNCIFY:
// the browser calls frame() and frame() returns).
//
// The page drives it the way the desktop runner's `--script -` is driven: command() takes one line
// of the script language (platform/script, the same parser, player and dump) and the answer comes
// back through the answer callback, one line per command, in order.

#include "platform/script/ScriptHost.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "platform/script/StateDump.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
class Platform;
} // namespace engine
namespace engine::compositor {
class CompositorRenderer;
} // namespace engine::compositor
namespace engine::sdl {
class SdlWindow;
} // namespace engine::sdl
class WebPage;

namespace web {

class CanvasPresenter;
class WebStorage;

class WebHost final : private runner::ScriptHost {
public:
    struct Options {
        /// Where the packaged pictures and sounds are in the virtual file system.
        std::string assetDir = "/assets";
        /// Settings, captures and shots: the page's memory, copied into the browser's storage
        /// after each whole write (WebStorage, lumirelle-storage.js).
        std::string dataDir = "/data";
        /// The commands drive the clock: the game holds still between them, from its first frame,
        /// so a scripted run goes through the same frames every time. Otherwise it plays in real time.
        bool scriptDriven = false;
        std::uint64_t seed = 1;
        /// The page around the canvas: it opens the addresses the game opens (behind the gate)
        /// and shows the start card the game leaves to. None: addresses are only logged.
        WebPage* page = nullptr;
    };
    using AnswerSink = std::function<void(const std::string& line)>;
    /// What the game adds to the state dump and the application it starts; the host knows neither.
    using AppFactory = std::function<std::unique_ptr<engine::Application>(runner::StateDump& dump)>;
    /// Wraps the host's own platform before the engine starts (the game's parental gate; may be empty).
    using PlatformWrapper =
        std::function<std::unique_ptr<engine::Platform>(std::unique_ptr<engine::Platform>)>;

    WebHost(Options options, AnswerSink answers);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    /// Opens the canvas and the sound, starts the engine and the game. False with `error` when
    /// the page cannot play.
    bool start(const AppFactory& makeApp, const PlatformWrapper& wrapPlatform, std::string& error);
    /// One animation frame: input, the whole fixed steps the time since the last frame holds (at
    /// most kMaxStepsPerFrame), one picture drawn and shown, answers given.
    void frame();
    /// Queues one script line; its answer comes once it has run (a wait once its game time has).
    void command(const std::string& line);

    /// The page was hidden (true) or shown again: the game goes to the background or comes back.
    void visibilityChanged(bool hidden);
    /// The exit dialog's quit (asked during a step, carried out right after it): a page cannot
    /// close itself, so the game goes to the background behind the page's start card.
    void leave();
    /// The start card was tapped after leave(): the game comes back (unless the page is hidden).
    void comeBack();

    /// A slower device plays slower rather than jumping ahead: time beyond this many steps in one
    /// animation frame is let go.
    static constexpr int kMaxStepsPerFrame = 4;

private:
    void runStep();
    /// Handles queued lines until one takes frames or none is left.
    void feedCommands();
    void handleLine(const std::string& line);
    // What the script's lines ask of the page itself (ScriptHost).
    void answer(const std::string& text) override;
    void fail(const std::string& problem) override;
    void giveDump(const std::string& json) override;
    void quit() override;
    void enterBackground() override;
    void enterForeground() override;
    /// Keeps the canvas's pixels at its CSS size times the device's pixels a CSS pixel, the frame
    /// drawn at the picture's own pixels, and the pictures read again at that density once the
    /// size has held for a moment.
    void followCanvasSize();
    void present();
    /// Goes to the background or comes back when being away (hidden or left) has changed.
    void followAway(bool wasAway);

    Options options_;
    AnswerSink answers_;
    std::unique_ptr<engine::sdl::SdlWindow> window_;
    /// Puts the frame on the canvas straight from the compositor's pixels.
    std::unique_ptr<CanvasPresenter> presenter_;
    engine::compositor::CompositorRenderer* renderer_ = nullptr; // owned by the director
    std::unique_ptr<engine::Application> app_;
    runner::StateDump dump_;
    runner::ScriptPlayer player_;
    std::deque<std::string> lines_;
    /// Answers wait for the frame they were given at to be on the canvas.
    std::vector<std::string> heldAnswers_;
    double lastFrameMs_ = 0.0;
    double owedSeconds_ = 0.0;
    int drawnForHeight_ = 0;
    int seenHeight_ = 0;
    double seenSinceMs_ = 0.0;
    bool shownFirstFrame_ = false;
    bool hidden_ = false;
    bool leaving_ = false;
    bool left_ = false;
    /// Has the page copy the data folder into the browser's storage after each whole write.
    std::unique_ptr<WebStorage> storage_;
};

} // namespace web
