/*
 * Drives one game process by text commands and judges it by the JSON it dumps. Each look goes
 * through dump(), which replaces state_ and adds the dump's log lines to log_; find(), tap() and
 * playUntil() start from such a fresh look. Pointers into the state therefore last only until the
 * next dump. countLog() and logText() see only the lines that dumps have already brought in.
 */
#include "GameSession.hpp"

namespace e2e {

GameSession::GameSession(const std::vector<std::string>& args, const std::vector<std::string>& unsetEnv,
                         const std::vector<std::string>& setEnv)
    : process_(std::make_unique<RunnerProcess>(args, unsetEnv, setEnv)) {}

bool GameSession::command(const std::string& line) {
    return process_->ask(line) == "ok";
}

const GameSession::json& GameSession::dump() {
    const std::string line = process_->ask("dump -");
    // Parsing without exceptions gives a discarded value for a bad answer; that and any non-object
    // become null, which callers test with is_object().
    state_ = json::parse(line, nullptr, false);
    if (state_.is_discarded() || !state_.is_object()) {
        state_ = json();
        return state_;
    }
    if (state_.contains("log") && state_["log"].is_array()) {
        for (const json& entry : state_["log"]) {
            if (entry.is_string()) {
                log_.push_back(entry.get<std::string>());
            }
        }
    }
    return state_;
}

const GameSession::json* GameSession::findIn(const json& node, const std::string& name) {
    if (!node.is_object()) {
        return nullptr;
    }
    // A node is tried before its children, depth first, so of two nodes with the same name the
    // first in that order wins.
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

const GameSession::json* GameSession::find(const std::string& name) {
    const json& state = dump();
    return state.is_object() && state.contains("scene") ? findIn(state["scene"], name) : nullptr;
}

bool GameSession::tap(const std::string& name) {
    const json* node = find(name);
    if (node == nullptr || !node->contains("box")) {
        return false;
    }
    const json& box = (*node)["box"];
    // A box is x, y, width, height: [100, 40, 60, 20] is tapped at 130, 50.
    const double x = box[0].get<double>() + box[2].get<double>() / 2.0;
    const double y = box[1].get<double>() + box[3].get<double>() / 2.0;
    return command("tap " + std::to_string(x) + " " + std::to_string(y));
}

bool GameSession::playUntil(const std::function<bool(const json&)>& done, double limit, double step) {
    // Looks before it waits: a limit of 1 with a step of 0.25 looks at 0, 0.25, 0.5, 0.75 and 1. A
    // null dump counts as not done yet.
    for (double played = 0.0; played <= limit; played += step) {
        const json& state = dump();
        if (state.is_object() && done(state)) {
            return true;
        }
        if (!command("wait " + std::to_string(step))) {
            return false;
        }
    }
    return false;
}

bool GameSession::reachHome(double limit) {
    return playUntil(
        [](const json& state) {
            const json* button = findIn(state["scene"], "soundButton");
            // A running transition is an object. Below, a button without "actions" reads as -1 and
            // so does not pass for one at rest.
            if (button == nullptr || state.value("transition", json()).is_object()) {
                return false;
            }
            // Slid in: no action left on it and its whole box on the screen.
            return button->value("actions", -1) == 0 && (*button)["box"][1].get<double>() >= 0.0;
        },
        limit);
}

int GameSession::countLog(const std::string& fragment) const {
    int count = 0;
    for (const std::string& line : log_) {
        // A line counts once, however often it holds the fragment.
        count += line.find(fragment) != std::string::npos ? 1 : 0;
    }
    return count;
}

std::string GameSession::logText() const {
    std::string text;
    for (const std::string& line : log_) {
        text += "  " + line + "\n";
    }
    return text;
}

RunnerProcess::Result GameSession::quit() {
    process_->send("quit");
    return process_->finish();
}

} // namespace e2e
