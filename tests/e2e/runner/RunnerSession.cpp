/*
 * Drives one runner process with line commands and turns its JSON dumps into things a test can
 * check or touch. dump() is the hub: it asks for the state, keeps the parsed object in state_ and
 * appends its log lines to log_. find(), tap() and the waiting methods start from a fresh dump and
 * search its scene tree. References and pointers into state_ last only until the next dump(), so
 * finish with them before asking for another. countLog() and logText() see only lines that some
 * dump has already brought in.
 */
#include "RunnerSession.hpp"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace e2e {

namespace {

// The running scene of a dump; null when the dump has none.
const RunnerSession::json& sceneOf(const RunnerSession::json& state) {
    // Static because a reference to it is returned; findIn() takes the null and answers nullptr.
    static const RunnerSession::json none;
    if (!state.is_object()) {
        return none;
    }
    const auto scene = state.find("scene");
    return scene != state.end() ? *scene : none;
}

} // namespace

RunnerSession::RunnerSession(const std::vector<std::string>& args, const std::vector<std::string>& unsetEnv,
                             const std::vector<std::string>& setEnv)
    : process_(std::make_unique<RunnerProcess>(args, unsetEnv, setEnv)) {}

std::vector<std::string> RunnerSession::headless(const std::string& dataFolder) {
    return {"--headless", "--script", "-", "--data-dir", dataFolder};
}

std::string RunnerSession::builtAssets() {
    return std::string(LUMI_BINARY_DIR) + "/resources";
}

std::string RunnerSession::ask(const std::string& line) {
    return process_->ask(line);
}

bool RunnerSession::command(const std::string& line) {
    return ask(line) == "ok";
}

// ASSERT_EQ leaves only this function: the calling test runs on after a failure unless it checks
// for one.
void RunnerSession::ok(const std::string& line) {
    const std::string answer = ask(line);
    ASSERT_EQ(answer, "ok") << line;
}

void RunnerSession::wait(double seconds) {
    ok("wait " + std::to_string(seconds));
}

const RunnerSession::json& RunnerSession::dump() {
    const std::string line = ask("dump -");
    // With exceptions off, bad input comes back as a discarded value, which the next check turns
    // into a test failure.
    state_ = json::parse(line, nullptr, false);
    if (state_.is_discarded() || !state_.is_object()) {
        ADD_FAILURE() << "not JSON: " << line.substr(0, 200);
        // Resets to null so that lastDump() doesn't hold a discarded value or a non-object.
        state_ = json();
        return state_;
    }
    if (const auto it = state_.find("log"); it != state_.end() && it->is_array()) {
        for (const json& entry : *it) {
            if (entry.is_string()) {
                log_.push_back(entry.get<std::string>());
            }
        }
    }
    return state_;
}

// Searches depth first, a node before its children, so the first match in dump order wins when a
// name occurs twice. The result points into `node` and lives no longer than it.
const RunnerSession::json* RunnerSession::findIn(const json& node, const std::string& name) {
    if (!node.is_object()) {
        return nullptr;
    }
    if (const auto it = node.find("name"); it != node.end() && it->is_string() && *it == name) {
        return &node;
    }
    if (const auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (const json& child : *it) {
            if (const json* found = findIn(child, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

const RunnerSession::json* RunnerSession::find(const std::string& name) {
    return findIn(sceneOf(dump()), name);
}

const RunnerSession::json& RunnerSession::node(const json& state, const std::string& name) {
    // An empty object rather than null, and static so that the returned reference stays valid.
    // EXPECT_NE lets the caller carry on with it.
    static const json none = json::object();
    const json* found = findIn(sceneOf(state), name);
    EXPECT_NE(found, nullptr) << name;
    return found != nullptr ? *found : none;
}

// A box is x, y, width, height: [100, 200, 50, 80] has its middle at (125, 240).
RunnerSession::Point RunnerSession::boxMiddle(const json& node) {
    const auto box = node.find("box");
    if (box == node.end() || !box->is_array() || box->size() != 4) {
        return {};
    }
    return {(*box)[0].get<double>() + (*box)[2].get<double>() / 2.0,
            (*box)[1].get<double>() + (*box)[3].get<double>() / 2.0};
}

// Edges count as inside: the box [100, 200, 50, 80] still holds (150, 280). A node without a
// proper box holds no point.
bool RunnerSession::boxContains(const json& node, Point point) {
    const auto box = node.find("box");
    if (box == node.end() || !box->is_array() || box->size() != 4) {
        return false;
    }
    const double x = (*box)[0].get<double>(), y = (*box)[1].get<double>();
    return point.x >= x && point.x <= x + (*box)[2].get<double>() && point.y >= y &&
           point.y <= y + (*box)[3].get<double>();
}

std::string RunnerSession::at(const char* verb, Point point) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %.1f %.1f", verb, point.x, point.y);
    return text;
}

bool RunnerSession::tap(const std::string& name) {
    const json* found = find(name);
    // boxMiddle() would give the origin for a node without a box, and the tap would land there, so
    // that case fails first.
    if (found == nullptr || !found->contains("box")) {
        ADD_FAILURE() << name << " is not on the screen";
        return false;
    }
    const std::string line = at("tap", boxMiddle(*found));
    const std::string answer = ask(line);
    EXPECT_EQ(answer, "ok") << line;
    return answer == "ok";
}

// Each round looks first and plays after, so a condition that already holds costs no game time.
// With limit 0.5 and step 0.25 the dumps fall at 0, 0.25 and 0.5 s. `done` is given objects only,
// so callbacks may use calls such as value() that throw on other types.
bool RunnerSession::playUntil(const std::function<bool(const json&)>& done, double limit, double step) {
    for (double played = 0.0; played <= limit; played += step) {
        const json& state = dump();
        if (state.is_object() && done(state)) {
            return true;
        }
        const std::string line = "wait " + std::to_string(step);
        const std::string answer = ask(line);
        if (answer != "ok") {
            ADD_FAILURE() << line << " was answered '" << answer << "'";
            return false;
        }
    }
    return false;
}

bool RunnerSession::waitInWallTime(const std::function<bool(const json&)>& done, double wallSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    for (;;) {
        const json& state = dump();
        // dump() has already failed the test here, so there is no point in waiting out the
        // deadline.
        if (!state.is_object()) {
            return false;
        }
        if (done(state)) {
            return true;
        }
        // Checked after the look, so even a limit of 0 gets one dump.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // A breath between looks, so that the looking does not take the machine from the work.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
}

bool RunnerSession::waitForNode(const std::string& name, double limit) {
    return playUntil([&name](const json& state) { return findIn(sceneOf(state), name) != nullptr; }, limit);
}

bool RunnerSession::waitForScreen(const std::string& name, double limit) {
    return playUntil(
        [&name](const json& state) {
            // A dump with no "transition" field counts the same as one where it is null: no fade.
            return findIn(sceneOf(state), name) != nullptr && state.value("transition", json()).is_null();
        },
        limit);
}

bool RunnerSession::reachHome(double limit) {
    return playUntil(
        [](const json& state) {
            const json* button = findIn(sceneOf(state), "soundButton");
            if (button == nullptr || state.value("transition", json()).is_object()) {
                return false;
            }
            // Slid in: no action left on it and its whole box on the screen.
            return button->value("actions", -1) == 0 && (*button)["box"][1].get<double>() >= 0.0;
        },
        limit);
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int RunnerSession::countLog(const std::string& fragment) const {
    int count = 0;
    for (const std::string& line : log_) {
        count += line.find(fragment) != std::string::npos ? 1 : 0;
    }
    return count;
}

std::string RunnerSession::logText() const {
    std::string text;
    for (const std::string& line : log_) {
        text += "  " + line + "\n";
    }
    return text;
}

// Looks at `state` alone, not log_, so a line from an earlier dump can't satisfy a wait for a new
// one.
bool RunnerSession::dumpLogHas(const json& state, const std::string& fragment) {
    const auto log = state.find("log");
    if (log == state.end() || !log->is_array()) {
        return false;
    }
    for (const json& line : *log) {
        if (line.is_string() && line.get<std::string>().find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

RunnerProcess::Result RunnerSession::quit() {
    // Sent without reading an answer; finish() then collects the result.
    process_->send("quit");
    return process_->finish();
}

void RunnerSession::quitCleanly() {
    const RunnerProcess::Result result = quit();
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

} // namespace e2e
