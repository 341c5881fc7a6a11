#pragma once
// The browser host: the page's side of the host core (platform/host/HostCore). It opens the SDL
// window (SDL's Emscripten driver makes it the page's canvas) and SDL audio (Web Audio), hands the
// core the page's platform, storage and SDL_image's picture codec, and plays the game one
// animation frame at a time from emscripten_set_main_loop (no ASYNCIFY: the browser calls frame()
// and frame() returns).
//
// The page drives it the way the desktop runner's `--script -` is driven: command() takes one line
// of the script language (platform/script, the same parser, player and dump) and the answer comes
// back through the answer callback, one line per command, in order.

#include "platform/host/HostCore.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdl {
class SdlWindow;
} // namespace engine::sdl
class WebPage;

namespace web {

class CanvasPresenter;
class WebStorage;

class WebHost final : private HostCore::Replies {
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
        /// The engine's log echoed to the browser's console (the page's ?debug): a family's
        /// console stays quiet, the log is still kept (the dump reads it).
        bool echoLog = false;
        std::uint64_t seed = 1;
        /// The page around the canvas: it opens the addresses the game opens (behind the gate)
        /// and shows the start card the game leaves to. None: addresses are only logged.
        WebPage* page = nullptr;
    };
    using AnswerSink = std::function<void(const std::string& line)>;

    WebHost(Options options, AnswerSink answers);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    /// Opens the canvas and the sound, starts the engine and the game. False with `error` when
    /// the page cannot play.
    bool start(const HostCore::AppFactory& makeApp, const HostCore::PlatformWrapper& wrapPlatform,
               std::string& error);
    /// Runs after the game is gone and before the engine (the game host's end).
    void setShutdown(std::function<void()> shutdown) { core_.setShutdown(std::move(shutdown)); }
    /// One animation frame: input, the whole fixed steps the time since the last frame holds
    /// (StepClock's policy), one picture drawn and shown, answers given.
    void frame();
    /// Queues one script line; its answer comes once it has run (a wait once its game time has).
    void command(const std::string& line);
    /// While held, a queued finger or key line waits, and the lines after it (the page is still
    /// bringing pictures a screen it could lead to needs); the game plays on, and waits, dumps
    /// and shots before it run.
    void holdCommands(bool held) { commandsHeld_ = held; }

    /// The page was hidden (true) or shown again: the game goes to the background or comes back.
    void visibilityChanged(bool hidden);
    /// The exit dialog's quit (asked during a step, carried out right after it): a page cannot
    /// close itself, so the game goes to the background behind the page's start card.
    void leave();
    /// The start card was tapped after leave(): the game comes back (unless the page is hidden).
    void comeBack();

private:
    void runStep();
    /// Handles queued lines until one takes frames or none is left.
    void feedCommands();
    // What the script's lines ask of the page itself.
    void answer(const std::string& text) override;
    void fail(const std::string& problem) override;
    void giveDump(const std::string& json) override;
    void quit() override;
    /// Keeps the canvas's pixels at its CSS size times the device's pixels a CSS pixel, no more
    /// than the sharpest pictures need, and the frame and pictures following it (HostCore).
    void followCanvasSize();
    void present();
    /// Goes to the background or comes back when being away (hidden or left) has changed.
    void followAway(bool wasAway);

    Options options_;
    AnswerSink answers_;
    /// Declared before the core, so the engine goes before the canvas it shows on.
    std::unique_ptr<engine::sdl::SdlWindow> window_;
    /// Puts the frame on the canvas straight from the compositor's pixels.
    std::unique_ptr<CanvasPresenter> presenter_;
    HostCore core_;
    std::deque<std::string> lines_;
    /// Answers wait for the frame they were given at to be on the canvas.
    std::vector<std::string> heldAnswers_;
    double lastFrameMs_ = 0.0;
    bool shownFirstFrame_ = false;
    bool commandsHeld_ = false;
    /// The screen the page was last told of.
    std::string screen_;
    /// Steps until the bars are drawn again from the new screen's art, or 0.
    int barsDueInSteps_ = 0;
    bool hidden_ = false;
    bool leaving_ = false;
    bool left_ = false;
    /// Has the page copy the data folder into the browser's storage after each whole write.
    std::unique_ptr<WebStorage> storage_;
};

} // namespace web
