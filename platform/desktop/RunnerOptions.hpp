#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace runner {

/// The command line of `lumirelle`.
struct RunnerOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    /// Window pixels per design point; 0 fits the screen's height.
    float scale = 0.0f;
    /// Pixels a design point the pictures are drawn at (1 to 2, fractions allowed); 0 follows the
    /// screen: 1 headless, the window's own pixels a point in a window.
    float density = 0.0f;
    /// Headless, draws every frame as a window does, instead of only when pixels are asked for.
    bool drawEveryFrame = false;
    /// Headless with a script, the frames come sixty a second of wall time, as a window shows
    /// them, instead of as fast as they can: a run to set beside a window's (for measuring).
    bool realTime = false;
    /// Writable folder for settings and captures.
    std::string dataDir;
    /// Folder of pictures, sounds and particle definitions.
    std::string assetDir;
    /// Script file, "-" for standard input, "" for none.
    std::string script;
    /// Copy of the debug log, "" for none.
    std::string logFile;
    std::uint64_t seed = 1;
    /// House ads on ("house") or none at all ("off", the default for a child's game on a desktop).
    std::string ads = "off";
    /// The grown-up screens' language as asked for with --lang (a catalogue's name, or "qps");
    /// empty: the one the environment names.
    std::string language;
    /// Runs the engine's built-in test scene instead of the game (engine checks and demos).
    bool testScene = false;

    /// Parses `argv`; nullopt with `error` set for an option it does not know or a bad value.
    /// Folders left out get their defaults (see defaultDataDir, defaultAssetDir).
    static std::optional<RunnerOptions> parse(int argc, const char* const* argv, std::string& error);
    static std::string usage();
    /// $XDG_DATA_HOME/lumirelle, else ~/.local/share/lumirelle.
    static std::string defaultDataDir();
    /// The installed share/lumirelle/resources beside the program's bin folder when there is one,
    /// else the resources the build wrote.
    static std::string defaultAssetDir();
};

} // namespace runner
