#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace runner {

/// One line of an automation script, checked: numbers are finite, points lie on the game's design
/// surface (kDesignSize, edges included), durations are 0 to kMaxSeconds.
struct ScriptCommand {
    enum class Kind {
        Nothing, ///< blank or comment line
        Wait,
        Down,
        Move,
        Up,
        Tap,
        Drag,
        KeyBack,
        Background,
        Foreground,
        Shot,
        Dump,
        Measure,
        Quit,
    };

    /// The longest `wait` or `drag`: an hour of game time.
    static constexpr double kMaxSeconds = 3600.0;
    /// The most draws one `measure` times.
    static constexpr int kMaxDraws = 1000;

    Kind kind = Kind::Nothing;
    /// Design points (origin bottom-left): `x1, y1` for one-point commands, both for drag.
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    double seconds = 0.0;
    /// File for shot and dump ("-" is standard output for dump).
    std::string file;
    /// How many times `measure` draws the frame.
    int draws = 0;

    /// Parses one line; nullopt with `error` (a sentence without the "error: " prefix) when the
    /// line is not a command that can run.
    static std::optional<ScriptCommand> parse(std::string_view line, std::string& error);
};

} // namespace runner
