#pragma once
// One run of the built `lumirelle --script -` seen the way a test needs it: commands that must
// answer "ok", dumps whose log lines are kept for the whole run, nodes found by name, taps at the
// middle of where a node shows, and the home screen waited for by looking, not by the clock.

#include "e2e/runner/RunnerProcess.hpp"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

class GameSession {
public:
    using json = nlohmann::ordered_json;

    GameSession(const std::vector<std::string>& args, const std::vector<std::string>& unsetEnv = {},
                const std::vector<std::string>& setEnv = {});

    bool started() const { return process_->started(); }
    RunnerProcess& process() { return *process_; }

    /// Sends `line`; true when it answered "ok".
    bool command(const std::string& line);
    /// A fresh dump (null when the answer was not JSON); its log lines join log().
    const json& dump();
    const json& lastDump() const { return state_; }

    static const json* findIn(const json& node, const std::string& name);
    /// The node called `name` in a fresh dump's scene, or nullptr.
    const json* find(const std::string& name);
    /// Taps the middle of the box `name` has in a fresh dump; false when it is not there.
    bool tap(const std::string& name);
    /// Plays `step` seconds at a time, at most `limit` seconds, until `done` holds for a dump.
    bool playUntil(const std::function<bool(const json&)>& done, double limit, double step = 0.25);
    /// Until the home screen stands still with its sound button in place.
    bool reachHome(double limit = 20.0);

    const std::vector<std::string>& log() const { return log_; }
    /// Log lines containing `fragment`.
    int countLog(const std::string& fragment) const;
    std::string logText() const;

    /// Sends "quit" and waits for the end.
    RunnerProcess::Result quit();

private:
    std::unique_ptr<RunnerProcess> process_;
    json state_;
    std::vector<std::string> log_;
};

} // namespace e2e
