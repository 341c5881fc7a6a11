#pragma once
// A test fixture that plays the built game on the art the build generated, seeded, with a fresh
// data folder for every case and a folder of shots that stays in the build folder for a person to
// look at. The case ends with "quit", and the game must exit cleanly.

#include "e2e/runner/RunnerSession.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace e2e {

class BuiltGameTest : public ::testing::Test {
protected:
    using json = RunnerSession::json;
    using Point = RunnerSession::Point;

    /// `shotsFolder` is the name of the shots' folder in the build folder; it starts empty.
    explicit BuiltGameTest(std::string shotsFolder);

    void SetUp() override;
    void TearDown() override;

    void ok(const std::string& command) { session_->ok(command); }
    const json& dump() { return session_->dump(); }
    static const json& node(const json& state, const std::string& name) {
        return RunnerSession::node(state, name);
    }
    static std::string at(const char* verb, Point point) { return RunnerSession::at(verb, point); }
    void tap(const std::string& name) { session_->tap(name); }

    /// Where the shot `name` is written.
    std::string shotPath(const std::string& name) const;
    /// Takes the shot `name`.
    void shot(const std::string& name) { ok("shot " + shotPath(name)); }

    std::unique_ptr<RunnerSession> session_;

private:
    std::string shotsFolder_;
    std::string shots_;
    std::string folder_;
};

} // namespace e2e
