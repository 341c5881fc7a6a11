#pragma once
// One run of the built `lumirelle --script -` the way an end-to-end test plays it: commands that
// must answer "ok", dumps whose log lines are kept for the whole run, nodes found by name in the
// dump tree, taps at the middle of where a node shows, and screens waited for in game time by
// looking at the dump, never by the wall clock. What goes wrong on the way fails the running test
// with a message that says where.

#include "e2e/runner/RunnerProcess.hpp"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

class RunnerSession {
public:
    using json = nlohmann::ordered_json; // keeps the order the runner wrote

    /// A point on the screen, in design points.
    struct Point {
        double x = 0.0, y = 0.0;
    };

    /// Starts the program as RunnerProcess does.
    explicit RunnerSession(const std::vector<std::string>& args,
                           const std::vector<std::string>& unsetEnv = {},
                           const std::vector<std::string>& setEnv = {});

    /// The arguments of a headless run on standard input that keeps its data in `dataFolder`.
    static std::vector<std::string> headless(const std::string& dataFolder);
    /// The art the build generated, beside the runner's folder.
    static std::string builtAssets();

    bool started() const { return process_->started(); }
    RunnerProcess& process() { return *process_; }

    /// Sends `line` and returns its answer ("" when none came).
    std::string ask(const std::string& line);
    /// Sends `line`; true when it answered "ok".
    bool command(const std::string& line);
    /// Sends `line`; any answer but "ok" fails the test.
    void ok(const std::string& line);
    /// Plays `seconds` of game time.
    void wait(double seconds);

    /// A fresh dump; its log lines join log(). An answer that is not a JSON object fails the test
    /// and gives null.
    const json& dump();
    const json& lastDump() const { return state_; }

    /// The node called `name` in the tree below `node`, or nullptr.
    static const json* findIn(const json& node, const std::string& name);
    /// The node called `name` in the running scene of a fresh dump, or nullptr.
    const json* find(const std::string& name);
    /// The node called `name` in the running scene of `state`; a missing one fails the test and
    /// gives an empty object.
    static const json& node(const json& state, const std::string& name);

    /// The middle of where `node` shows on the screen (the origin when it has no box).
    static Point boxMiddle(const json& node);
    static bool boxContains(const json& node, Point point);
    /// A command line for a touch at `point`: "tap 384.0 512.0".
    static std::string at(const char* verb, Point point);
    /// Taps the middle of where a fresh dump shows `name`; false, and a failed test, when it is
    /// not there or the tap was not answered "ok".
    bool tap(const std::string& name);

    /// Plays `step` seconds at a time, at most `limit` seconds, until `done` holds for a dump;
    /// a wait that is not answered "ok" fails the test and ends it.
    bool playUntil(const std::function<bool(const json&)>& done, double limit, double step = 0.25);
    /// Dumps every few milliseconds of wall time, playing no game time, until `done` holds for a
    /// dump, at most `wallSeconds`: for work the game does on threads of its own in real time (a
    /// share's copy into the pictures folder), which game time does not measure.
    bool waitInWallTime(const std::function<bool(const json&)>& done, double wallSeconds = 30.0);
    /// Until `name` is in the running scene.
    bool waitForNode(const std::string& name, double limit);
    /// Until `name` is in the running scene and no fade runs.
    bool waitForScreen(const std::string& name, double limit);
    /// Until the home screen stands still with its sound button in place.
    bool reachHome(double limit = 20.0);

    /// Every log line of every dump so far.
    const std::vector<std::string>& log() const { return log_; }
    /// Log lines so far containing `fragment`.
    int countLog(const std::string& fragment) const;
    /// The log so far, one indented line a line, for a failure message.
    std::string logText() const;
    /// Whether one dump's own log lines hold `fragment`.
    static bool dumpLogHas(const json& state, const std::string& fragment);

    /// Sends "quit" and waits for the end.
    RunnerProcess::Result quit();
    /// Sends "quit"; an exit other than 0 fails the test, with the program's error text.
    void quitCleanly();

private:
    std::unique_ptr<RunnerProcess> process_;
    json state_;
    std::vector<std::string> log_;
};

} // namespace e2e
