#pragma once
// The skeleton of a new host: everything a host must fill in to play the game, and nothing it
// must not. It builds and runs as it is (headless: no output, no input, no sound), so it cannot
// fall behind the core; its test plays it to the home screen.
//
// A new host copies platform/template/, renames the three classes and fills in the places marked
// FILL IN. Written once for every host, and not to be written again (platform/host): the engine's
// start-up and the game's start (HostCore, GameStart), the fixed-step loop's stall policy
// (StepClock), the output's density and its cap (OutputDensity), the script language and the
// state dump (platform/script, GameDump), the parental gate, overlays and plugins (GameHost).

#include "platform/host/HostCore.hpp"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class TemplateHost final : private HostCore::Replies {
public:
    struct Options {
        /// FILL IN: where the game's pictures and sounds are, and where it may write.
        std::string assetDir;
        std::string dataDir;
        std::uint64_t seed = 1;
    };

    explicit TemplateHost(Options options);
    ~TemplateHost() override;
    TemplateHost(const TemplateHost&) = delete;
    TemplateHost& operator=(const TemplateHost&) = delete;

    /// Starts the engine and the game; false with `error` when it cannot.
    bool start(std::string& error);
    /// One turn of the host's loop, `seconds` of wall time after the last: FILL IN the output's
    /// events (input into the director's InputQueue, lifecycle through HostCore::followLifecycle)
    /// and the present of the frame.
    void turn(double seconds);
    /// One script line (the desktop's `--script -` language); its answers land in answers().
    void command(const std::string& line);
    const std::vector<std::string>& answers() const { return answers_; }
    bool quitAsked() const { return quitAsked_; }

private:
    /// Hands queued lines to the core until one takes frames or none is left.
    void feedCommands();
    // FILL IN: where a script line's answers go, and what `quit` does on this host.
    void answer(const std::string& text) override;
    void fail(const std::string& problem) override;
    void giveDump(const std::string& json) override;
    void quit() override;

    Options options_;
    HostCore core_;
    std::deque<std::string> lines_;
    std::vector<std::string> answers_;
    bool quitAsked_ = false;
};
