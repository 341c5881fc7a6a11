/*
 * Turns the command line into a RunnerOptions and supplies the help text and the default folders.
 * parse() walks the arguments once from left to right and gives up at the first problem, with the
 * reason in its error argument. Rules that involve two options, and the folder defaults, wait
 * until the loop has seen everything. usage() calls the same two default functions, so the help
 * names the folders a run in this environment would really use.
 */
#include "RunnerOptions.hpp"

#include "app/DesignSize.hpp"
#include "platform/host/text/LocaleChoice.hpp"

#include <SDL.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#ifndef LUMI_BUILT_ASSETS
// Used when the build does not define the macro. The path is relative, so it is looked up from the
// directory the program was started in.
#define LUMI_BUILT_ASSETS "resources"
#endif

namespace runner {

namespace {

// Accepts the text only if strtof consumed all of it: "1.5" passes, while "1.5x" stops at the x
// and fails. Words such as "nan" and "inf" are numbers to strtof, so isfinite turns them away. On
// failure `out` keeps its old value.
bool parseFloat(const std::string& text, float& out) {
    // With nothing to convert, strtof leaves `end` at the terminator, so an empty text would
    // otherwise pass as 0.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtof sets errno on a range error but never clears it, so a value left by an earlier call
    // would look like a failure here.
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    if (errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// Rounds to the nearest whole number, so the help shows "768" rather than the "768.000000" that
// to_string makes of a float.
std::string points(float figure) {
    return std::to_string(static_cast<int>(std::lround(figure)));
}

// Base 0 lets the prefix choose the notation: "16", "0x10" and "020" all give 16. A number too
// large for the type sets errno to ERANGE and is refused, not clamped.
bool parseSeed(const std::string& text, std::uint64_t& out) {
    // strtoull accepts a minus sign and wraps the result, so "-1" would become the largest seed
    // instead of an error.
    if (text.empty() || text[0] == '-') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || end == nullptr || *end != '\0') {
        return false;
    }
    out = value;
    return true;
}

} // namespace

// The text is put together on each call, because the default folders depend on the environment and
// on where the program is installed.
std::string RunnerOptions::usage() {
    return "Usage: lumirelle [options]\n"
           "Plays Lumirelle in a window, or without one with --headless.\n"
           "\n"
           "Options:\n"
           "  --help              show this text and exit\n"
           "  --version           show the version and exit\n"
           "  --headless          run without a window or sound (drawing still happens off-screen)\n"
           "  --data-dir DIR      folder for settings and screenshots (default: " +
           defaultDataDir() +
           ")\n"
           "  --assets DIR        folder of the game's pictures and sounds (default: " +
           defaultAssetDir() +
           ")\n"
           "  --script FILE       play the commands in FILE; '-' reads them from standard input and\n"
           "                      answers each line with one line (ok, a dump or error: ...)\n"
           "  --log FILE          copy the debug log into FILE\n"
           "  --scale F           window size in pixels per design point (" +
           points(kDesignSize.width) + " x " + points(kDesignSize.height) +
           " design points)\n"
           "  --density N         pixels a design point the game is drawn at, 1 to 2 (default: 1\n"
           "                      headless; in a window, the window's own, followed as it changes)\n"
           "  --draw-every-frame  headless, draw every frame as a window does (for measuring)\n"
           "  --real-time         headless, a script's frames at a window's pace, 60 a second (for\n"
           "                      measuring)\n"
           "  --fullscreen        start fullscreen on the whole desktop (F11 or Alt+Enter toggles)\n"
           "  --seed N            seed of the game's random numbers (default 1)\n"
           "  --ads off|house     the game's own house ads (default off: no ads at all)\n"
           "  --lang CODE         the grown-up screens' language (en, fr, pt_BR, ar, ...; qps: accented\n"
           "                      and longer, for checking the layout); default: as LANGUAGE, LC_ALL,\n"
           "                      LC_MESSAGES and LANG say\n"
           "  --test-scene        run the engine's test scene instead of the game\n"
           "\n"
           "The window can be resized freely: the game keeps its 3:4 shape at the largest size that\n"
           "fits, centred, with soft bars beside or above it (taps on the bars touch nothing). It is\n"
           "shown through the GPU where there is one, else through SDL's software renderer; the log\n"
           "says which (SDL_RENDER_DRIVER=NAME asks for one by name).\n"
           "\n"
           "Script commands (one a line, '#' starts a comment; points are design points, origin at\n"
           "the bottom left, 0.." +
           points(kDesignSize.width) + " x 0.." + points(kDesignSize.height) +
           "):\n"
           "  wait S | down X Y | move X Y | up X Y | tap X Y | drag X1 Y1 X2 Y2 S | key back\n"
           "  background | foreground | shot FILE.png | dump FILE | dump - | measure N | quit\n";
}

std::string RunnerOptions::defaultDataDir() {
    // A relative XDG_DATA_HOME is ignored, as the base directory convention asks, and HOME is
    // tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/lumirelle";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.local/share/lumirelle";
    }
    // With neither variable usable, the data goes in a hidden folder under the current directory.
    return ".lumirelle";
}

std::string RunnerOptions::defaultAssetDir() {
    // SDL gives the folder of the running program, or null when it cannot tell. A base of
    // /usr/bin/ leads to /usr/share/lumirelle/resources once the ".." is resolved.
    if (char* base = SDL_GetBasePath(); base != nullptr) {
        // bin/lumirelle next to share/lumirelle/resources.
        const std::filesystem::path installed =
            std::filesystem::path(base) / ".." / "share" / "lumirelle" / "resources";
        // The string belongs to the caller and must go back through SDL's own free. `installed`
        // already holds a copy of it.
        SDL_free(base);
        std::error_code error;
        // The error_code form reports a missing or unreadable folder as false instead of throwing,
        // which leads on to the built assets.
        if (std::filesystem::is_directory(installed, error)) {
            return std::filesystem::weakly_canonical(installed, error).string();
        }
    }
    return LUMI_BUILT_ASSETS;
}

// An option given twice keeps its last value. --help and --version only set a flag, so a bad
// option after them still fails the parse.
std::optional<RunnerOptions> RunnerOptions::parse(int argc, const char* const* argv, std::string& error) {
    RunnerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as it stands, even one starting with a dash, which is how
        // "--script -" works. Moving `i` on keeps the loop from reading the value as an option.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) {
                return std::nullopt;
            }
        } else if (arg == "--assets") {
            if (!value(options.assetDir)) {
                return std::nullopt;
            }
        } else if (arg == "--script") {
            if (!value(options.script)) {
                return std::nullopt;
            }
        } else if (arg == "--log") {
            if (!value(options.logFile)) {
                return std::nullopt;
            }
        } else if (arg == "--scale") {
            if (!value(text)) {
                return std::nullopt;
            }
            // The range applies only to a value that was given. The default of 0 means "fit the
            // screen" and cannot be asked for by number; --density below treats its own 0 alike.
            // An out-of-range number has already been stored by then, but the options are dropped
            // with the nullopt.
            if (!parseFloat(text, options.scale) || options.scale <= 0.0f || options.scale > 8.0f) {
                error = "--scale needs a number above 0 and at most 8, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--density") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (!parseFloat(text, options.density) || options.density < 1.0f || options.density > 2.0f) {
                error = "--density needs a number from 1 to 2, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--draw-every-frame") {
            options.drawEveryFrame = true;
        } else if (arg == "--real-time") {
            options.realTime = true;
        } else if (arg == "--ads") {
            if (!value(options.ads)) {
                return std::nullopt;
            }
            if (options.ads != "off" && options.ads != "house") {
                error = "--ads is 'off' or 'house', not '" + options.ads + "'";
                return std::nullopt;
            }
        } else if (arg == "--lang") {
            if (!value(text)) {
                return std::nullopt;
            }
            options.language = LocaleChoice::fromCommandLine(text, LocaleChoice::shipped());
            // An empty language means "follow the environment" to the rest of the program, so a
            // code that was not recognised has to stop here.
            if (options.language.empty()) {
                std::string known;
                for (const std::string& language : LocaleChoice::shipped()) {
                    known += language + ", ";
                }
                error = "--lang is one of " + known;
                error += std::string("or ") + LocaleChoice::kPseudo + ", not '";
                error += text;
                error += "'";
                return std::nullopt;
            }
        } else if (arg == "--test-scene") {
            options.testScene = true;
        } else if (arg == "--seed") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (!parseSeed(text, options.seed)) {
                error = "--seed needs a whole number of 0 or more, not '" + text + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so that --real-time and --headless may come in either order.
    if (options.realTime && !options.headless) {
        // A window always plays at its own pace.
        error = "--real-time is for --headless runs";
        return std::nullopt;
    }
    // An empty value, as from --data-dir "", counts as left out and gets the default too.
    if (options.dataDir.empty()) {
        options.dataDir = defaultDataDir();
    }
    if (options.assetDir.empty()) {
        options.assetDir = defaultAssetDir();
    }
    return options;
}

} // namespace runner
