#pragma once
// What every host of the game does the same way, written once: it starts the engine (the
// compositor at the output's density, the backends the host hands it, the director), starts the
// game and its view, takes the fixed steps the script player feeds, hands script lines to the
// script library, follows the output's size and density (OutputDensity), goes to the background
// and back, and takes it all down in order. A host (platform/desktop's runner, platform/web's page,
// platform/template's skeleton) keeps only what is its own: where its output, input, files and
// sound are, its loop's pacing, and how it answers, refuses and quits (HostCore::Replies).
//
//   HostCore core(replies);
//   core.startEngine(std::move(setup), error);   // then the host logs its own start line
//   core.startGame(makeApp, error);
//   each turn: core.clock().addTime(gap); while (core.clock().stepDue()) { core.step(); ... }
//              core.clock().endTurn(); core.followOutput(picture, now); present core.renderer()
//   core.stop();                                  // before the host's window and SDL go

#include "engine/compositor/CompositorRenderer.hpp"
#include "engine/scene/Geometry.hpp"
#include "platform/host/OutputDensity.hpp"
#include "platform/host/StepClock.hpp"
#include "platform/script/ScriptHost.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "platform/script/StateDump.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Application;
class AudioBackend;
class PictureCodec;
class Platform;
} // namespace engine

class HostCore final : private runner::ScriptHost {
public:
    /// What only the host knows of a script line's outcome: where the answers go, and whether
    /// and how it can end.
    class Replies {
    public:
        virtual ~Replies() = default;
        /// One line back for the command just run ("ok", `measure`'s figures, "error: ...").
        virtual void answer(const std::string& text) = 0;
        /// The command could not run: `problem` is a sentence without the "error: " prefix.
        virtual void fail(const std::string& problem) = 0;
        /// `dump -`: the state dump's JSON, one line.
        virtual void giveDump(const std::string& json) = 0;
        /// `quit`: the host answers (or refuses) and ends when it can.
        virtual void quit() = 0;
    };

    /// What the game adds to the state dump and the application it starts; the core knows neither.
    using AppFactory = std::function<std::unique_ptr<engine::Application>(runner::StateDump& dump)>;
    /// Wraps the host's own platform before the engine starts (the game's parental gate).
    using PlatformWrapper =
        std::function<std::unique_ptr<engine::Platform>(std::unique_ptr<engine::Platform>)>;

    /// What a host hands the core to start the engine with.
    struct Setup {
        /// Settings, captures and analytics go here; made if it is not there.
        std::string dataDir;
        std::uint64_t seed = 1;
        /// The host's own files and outside addresses, wrapped by `wrapPlatform` when it is set.
        std::unique_ptr<engine::Platform> platform;
        PlatformWrapper wrapPlatform;
        /// None: the game plays silently.
        std::unique_ptr<engine::AudioBackend> audio;
        std::unique_ptr<engine::PictureCodec> pictures;
        /// Where the picture is in the output's pixels; empty without an output (headless).
        engine::Rect picture;
        /// The pixels a point the pictures are read at, and without an output the frame is drawn
        /// at; 0 follows the output (1 without one).
        float density = 0.0f;
        engine::compositor::CompositorRenderer::ByteOrder byteOrder =
            engine::compositor::CompositorRenderer::ByteOrder::Rgba;
        /// Pixels only for the frames somebody looks at (shots, presents), not for every step.
        bool drawOnDemand = false;
        /// A share's picture is reported on the frame after it is taken (automation's pace).
        bool capturesFinishNextFrame = false;
        /// A new size or density draws the frame again at once, not at the next step: a window a
        /// script holds still must not show the last frame stretched meanwhile. A page leaves it
        /// to the next step, so what it shows between steps is the frame its shots are of.
        bool redrawForOutput = false;
        /// What the log calls the output ("window", "canvas").
        std::string outputName = "output";
    };

    /// `replies` answers, refuses and quits for the lines handed to handleLine().
    explicit HostCore(Replies& replies);
    ~HostCore() override;
    HostCore(const HostCore&) = delete;
    HostCore& operator=(const HostCore&) = delete;

    /// Starts the engine. False with `error` when there is no drawing surface for the output.
    bool startEngine(Setup setup, std::string& error);
    /// Why the data folder could not be made ("" when it was): the game then keeps its settings in
    /// memory, and the host says so where its user sees it.
    const std::string& dataFolderProblem() const { return dataFolderProblem_; }
    /// Makes the game's application, launches it and gives it its view. False with `error`.
    bool startGame(const AppFactory& makeApp, std::string& error);
    /// Runs after the application is gone and before the director is (the game host's end).
    void setShutdown(std::function<void()> shutdown) { shutdown_ = std::move(shutdown); }
    /// The application, the scenes, then the director and its backends go. Safe to call twice.
    void stop();

    /// One fixed step: the script player's input for it, the step, "ok" once its command is done.
    void step();
    /// One script line, run or answered through the script host.
    void handleLine(const std::string& line);
    /// Follows the output's picture, `nowMilliseconds` into the run (see OutputDensity); true when
    /// the frame was drawn again for it.
    bool followOutput(engine::Rect picture, double nowMilliseconds);
    /// Draws the current state again, when a frame was drawn before; true when it was.
    bool redraw();
    /// The game goes to the background (the window minimised, the page hidden) or comes back.
    void enterBackground() override;
    void enterForeground() override;
    /// What the output's events said, in the order a window reports them.
    void followLifecycle(bool enteredBackground, bool willEnterForeground);

    StepClock& clock() { return clock_; }
    runner::ScriptPlayer& player() { return player_; }
    runner::StateDump& dump() { return dump_; }
    engine::compositor::CompositorRenderer& renderer() { return *renderer_; }
    const OutputDensity& density() const { return density_; }
    bool started() const { return app_ != nullptr; }

private:
    // The script lines' outcomes, handed on to the host's replies.
    void answer(const std::string& text) override { replies_.answer(text); }
    void fail(const std::string& problem) override { replies_.fail(problem); }
    void giveDump(const std::string& json) override { replies_.giveDump(json); }
    void quit() override { replies_.quit(); }

    Replies& replies_;
    std::function<void()> shutdown_;
    engine::compositor::CompositorRenderer* renderer_ = nullptr; // owned by the director
    std::unique_ptr<engine::Application> app_;
    runner::StateDump dump_;
    runner::ScriptPlayer player_;
    StepClock clock_;
    OutputDensity density_;
    engine::Rect picture_;
    float fixedDensity_ = 0.0f;
    bool redrawForOutput_ = false;
    std::string outputName_;
    std::string dataFolderProblem_;
    bool engineStarted_ = false;
};
