#pragma once
// The desktop runner: starts the engine with SDL backends (or headless ones), starts the
// application the program hands it, and plays it in a window, headless, or from a script.
//
// The application hooks in at one place, main.cpp, through RunnerHooks: the factory that makes
// the application, and optionally a wrapper around the runner's platform (the game puts its
// parental gate there) and a shutdown step that runs before the director goes.
//
// The factory runs once the director is up (services, settings and the texture cache exist) and
// before applicationDidFinishLaunching(); the runner keeps the application for the whole run and
// routes the lifecycle calls (window minimised or restored, script background/foreground) to it.

#include "RunnerOptions.hpp"
#include "engine/backends/Platform.hpp"
#include "engine/services/Application.hpp"
#include "platform/host/HostCore.hpp"
#include "platform/script/ScriptSource.hpp"
#include "platform/script/StateDump.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdl {
class SdlWindow;
} // namespace engine::sdl

namespace runner {

using AppFactory =
    std::function<std::unique_ptr<engine::Application>(StateDump& dump, const RunnerOptions& options)>;

struct RunnerHooks {
    AppFactory makeApp;
    /// Wraps the runner's own platform before the engine starts (may be empty).
    std::function<std::unique_ptr<engine::Platform>(std::unique_ptr<engine::Platform>, const RunnerOptions&)>
        wrapPlatform;
    /// Runs after the application is gone and before the director is destroyed (may be empty).
    std::function<void()> shutdown;
    /// Asked before the window's close button or the fullscreen toggle takes the player out of the
    /// game or of fullscreen: it calls `leave` when (and if) that may happen. Empty: at once.
    std::function<void(std::function<void()> leave)> beforeLeaving;
    /// F1 in the window (may be empty).
    std::function<void()> helpKey;
};

class Runner final : private HostCore::Replies {
public:
    /// The whole program: parses the command line, runs, returns the exit code (0 after a normal
    /// end, 1 when it cannot start, 2 for a bad command line or a script that cannot be read).
    // NOLINTNEXTLINE(bugprone-exception-escape): not the program's main, only named so
    static int main(int argc, const char* const* argv, const RunnerHooks& hooks);

    Runner(RunnerOptions options, RunnerHooks hooks);
    ~Runner() override;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

private:
    int run();
    /// Opens the window (unless headless) and the sound, and starts the engine through the core.
    bool startEngine(std::string& error);
    void runHeadless();
    void runWindowed();
    void runFrame();
    /// Reads and handles lines until a command takes frames or no line is ready.
    void feedScript(bool wait);
    void handleLine(const std::string& line);
    // What the script's lines ask of the runner itself.
    void answer(const std::string& text) override;
    void fail(const std::string& problem) override;
    void giveDump(const std::string& json) override;
    void quit() override;
    static void writeAnswer(const std::string& text);
    /// Writes the answers held back until the window showed the frame they were given at.
    void releaseAnswers();
    /// Shows the last frame in the window (scaled, when the window is denser than the frame).
    void present();

    RunnerOptions options_;
    RunnerHooks hooks_;
    /// Declared before the core, so the engine goes before the window it shows in.
    std::unique_ptr<engine::sdl::SdlWindow> window_;
    HostCore core_;
    std::unique_ptr<ScriptSource> script_;
    /// The script broke off with a read error: the run ends with status 2.
    bool scriptUnreadable_ = false;
    /// Read and write ends of the pipe a stop signal wakes a headless run's wait through.
    int wakePipe_[2] = {-1, -1};
    bool quit_ = false;
    /// Windowed, answers wait in heldAnswers_ for the frame to be on the screen.
    bool holdAnswers_ = false;
    /// The window shows the renderer's last frame; false once a step or a redraw made a new one.
    bool frameShown_ = false;
    std::vector<std::string> heldAnswers_;
};

} // namespace runner
