#pragma once

#include <string>

namespace engine {
class Renderer;
} // namespace engine

namespace runner {

class ScriptHost;
class ScriptPlayer;
class StateDump;

/// Runs one script line for a host, the same way on every host: frames of input go to the player
/// (answered once their game time has run), `shot` and `dump` are written by ScriptFiles, and what
/// only a host can do (answering, quitting, the lifecycle) is asked of its ScriptHost.
class ScriptDispatch {
public:
    ScriptDispatch(ScriptHost& host, ScriptPlayer& player, StateDump& dump, engine::Renderer& renderer)
        : host_(host), player_(player), dump_(dump), renderer_(renderer) {}

    void handleLine(const std::string& line);

private:
    ScriptHost& host_;
    ScriptPlayer& player_;
    StateDump& dump_;
    engine::Renderer& renderer_;
};

} // namespace runner
