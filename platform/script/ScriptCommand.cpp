/*
 * Turns one line of script text into a checked command, or into an error that says how the line
 * should look. parse() cuts off the comment, splits the rest into words and looks the first word
 * up in kVerbs, whose entry checks the remaining words and fills in the command. The parsers share
 * the helpers for numbers, points and durations, and each helper writes its own error, so a parser
 * just returns nullopt when one fails. Nothing is kept between lines; whether a command fits the
 * current touch state is not checked here.
 */
#include "ScriptCommand.hpp"

#include "app/DesignSize.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace runner {

namespace {

constexpr double kDesignWidth = static_cast<double>(kDesignSize.width);
constexpr double kDesignHeight = static_cast<double>(kDesignSize.height);

// Splits at runs of spaces, tabs and carriage returns, so neither repeated blanks nor a Windows
// line ending yields an empty word.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            out.emplace_back(line.substr(start, i - start));
        }
    }
    return out;
}

// Accepts a word only if strtod uses all of it: "12px" stops early, "1e999" overflows and sets
// errno, and "nan" or "inf" fails the finite check. `out` is untouched on failure.
bool number(const std::string& word, double& out) {
    char* end = nullptr;
    // strtod never clears errno, so a value left by an earlier call would make a good number fail.
    errno = 0;
    const double value = std::strtod(word.c_str(), &end);
    // The whole word, up to its last byte: "1\0x" is not the number 1.
    if (word.empty() || errno != 0 || end != word.c_str() + word.size() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// Reads `count` numbers after the command word; false with `error` naming what is wrong.
bool numbers(const std::vector<std::string>& w, std::size_t count, const char* shape,
             std::vector<double>& out, std::string& error) {
    // The subtraction relies on w holding at least the command word; parse() returns before this
    // for an empty list.
    if (w.size() - 1 != count) {
        error = w[0] + (w.size() - 1 < count ? " is missing numbers" : " has too many words") +
                " (use: " + shape + ")";
        return false;
    }
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!number(w[i + 1], out[i])) {
            error = "'" + w[i + 1] + "' is not a number (use: " + shape + ")";
            return false;
        }
    }
    return true;
}

// Expects finite coordinates, since a NaN would pass these comparisons; number() has already
// refused those.
bool onScreen(double x, double y, std::string& error) {
    if (x < 0.0 || x > kDesignWidth || y < 0.0 || y > kDesignHeight) {
        char text[160];
        std::snprintf(text, sizeof text, "point %g %g is off the screen (0..%g x 0..%g)", x, y, kDesignWidth,
                      kDesignHeight);
        error = text;
        return false;
    }
    return true;
}

bool duration(double seconds, std::string& error) {
    if (seconds < 0.0 || seconds > ScriptCommand::kMaxSeconds) {
        char text[120];
        std::snprintf(text, sizeof text, "%g seconds is out of range (0 to %g)", seconds,
                      ScriptCommand::kMaxSeconds);
        error = text;
        return false;
    }
    return true;
}

using Kind = ScriptCommand::Kind;
using Words = std::vector<std::string>;
using Parsed = std::optional<ScriptCommand>;

ScriptCommand commandOfKind(Kind kind) {
    ScriptCommand command;
    command.kind = kind;
    return command;
}

Parsed bare(const Words& w, Kind kind, std::string& error) {
    if (w.size() != 1) {
        error = w[0] + " takes nothing after it";
        return std::nullopt;
    }
    return commandOfKind(kind);
}

// Shared by the four one-point commands; the shape in an error is built from the word typed, as in
// "tap X Y".
Parsed point(const Words& w, Kind kind, std::string& error) {
    const std::string shape = w[0] + " X Y";
    std::vector<double> n;
    // The order matters: numbers() sizes and fills n, and only its success lets onScreen() read
    // n[0] and n[1].
    if (!numbers(w, 2, shape.c_str(), n, error) || !onScreen(n[0], n[1], error)) {
        return std::nullopt;
    }
    ScriptCommand command = commandOfKind(kind);
    command.x1 = static_cast<float>(n[0]);
    command.y1 = static_cast<float>(n[1]);
    return command;
}

Parsed wait(const Words& w, std::string& error) {
    std::vector<double> n;
    if (!numbers(w, 1, "wait S", n, error) || !duration(n[0], error)) {
        return std::nullopt;
    }
    ScriptCommand command = commandOfKind(Kind::Wait);
    command.seconds = n[0];
    return command;
}

Parsed drag(const Words& w, std::string& error) {
    std::vector<double> n;
    // Both ends must be on the screen, which keeps every point on the straight line between them
    // there too.
    if (!numbers(w, 5, "drag X1 Y1 X2 Y2 S", n, error) || !onScreen(n[0], n[1], error) ||
        !onScreen(n[2], n[3], error) || !duration(n[4], error)) {
        return std::nullopt;
    }
    ScriptCommand command = commandOfKind(Kind::Drag);
    command.x1 = static_cast<float>(n[0]);
    command.y1 = static_cast<float>(n[1]);
    command.x2 = static_cast<float>(n[2]);
    command.y2 = static_cast<float>(n[3]);
    command.seconds = n[4];
    return command;
}

Parsed key(const Words& w, std::string& error) {
    if (w.size() != 2 || w[1] != "back") {
        // Extra words are shown as dots: "key back now" answers unknown key 'back ...', because
        // "back" alone would look valid.
        error = w.size() < 2 ? "key needs a key name (use: key back)"
                             : "unknown key '" + (w.size() == 2 ? w[1] : w[1] + " ...") + "' (use: key back)";
        return std::nullopt;
    }
    return commandOfKind(Kind::KeyBack);
}

/// `shot FILE.png` and `dump FILE`: one file name, no spaces.
Parsed fileCommand(const Words& w, std::string& error) {
    const std::string& verb = w[0];
    if (w.size() != 2) {
        error = verb + (w.size() < 2 ? " needs a file name" : " takes one file name (no spaces)") +
                (verb == "shot" ? " (use: shot FILE.png)" : " (use: dump FILE or dump -)");
        return std::nullopt;
    }
    if (verb == "shot") {
        const std::string& file = w[1];
        // At least five characters means a name before the ending, so ".png" alone is refused; the
        // test also keeps size() - 4 from wrapping around on a shorter word. The comparison is
        // case-sensitive, so "a.PNG" fails.
        if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0) {
            error = "shot writes PNG files: '" + file + "' does not end in .png";
            return std::nullopt;
        }
    }
    ScriptCommand command = commandOfKind(verb == "shot" ? Kind::Shot : Kind::Dump);
    command.file = w[1];
    return command;
}

/// `measure N`: a whole number of draws, 1 to kMaxDraws.
Parsed measure(const Words& w, std::string& error) {
    std::vector<double> n;
    if (!numbers(w, 1, "measure N", n, error)) {
        return std::nullopt;
    }
    // The range is checked before the cast below, as converting a double too large for an int is
    // undefined. "measure 2.5" fails the floor test, while "measure 1e2" passes as 100.
    if (n[0] < 1.0 || n[0] > ScriptCommand::kMaxDraws || n[0] != std::floor(n[0])) {
        char text[120];
        std::snprintf(text, sizeof text, "measure draws a whole number of times, 1 to %d: not %g",
                      ScriptCommand::kMaxDraws, n[0]);
        error = text;
        return std::nullopt;
    }
    ScriptCommand command = commandOfKind(Kind::Measure);
    command.draws = static_cast<int>(n[0]);
    return command;
}

// Ties a command word to its parser; the lambdas in the table adapt parsers that also need a Kind
// to this one signature.
struct VerbParser {
    std::string_view verb;
    Parsed (*parse)(const Words& w, std::string& error);
};

// Words match exactly and in lower case. A new command needs an entry here as well as its Kind
// and, unless the player takes it, a case in ScriptDispatch::handleLine.
constexpr VerbParser kVerbs[] = {
    {"wait", wait},
    {"down", [](const Words& w, std::string& error) { return point(w, Kind::Down, error); }},
    {"move", [](const Words& w, std::string& error) { return point(w, Kind::Move, error); }},
    {"up", [](const Words& w, std::string& error) { return point(w, Kind::Up, error); }},
    {"tap", [](const Words& w, std::string& error) { return point(w, Kind::Tap, error); }},
    {"drag", drag},
    {"key", key},
    {"background", [](const Words& w, std::string& error) { return bare(w, Kind::Background, error); }},
    {"foreground", [](const Words& w, std::string& error) { return bare(w, Kind::Foreground, error); }},
    {"quit", [](const Words& w, std::string& error) { return bare(w, Kind::Quit, error); }},
    {"shot", fileCommand},
    {"dump", fileCommand},
    {"measure", measure},
};

} // namespace

std::optional<ScriptCommand> ScriptCommand::parse(std::string_view line, std::string& error) {
    // A '#' starts a comment anywhere, even inside a word: "shot a#b.png" is read as "shot a" and
    // refused for its ending.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    const Words w = words(line);
    if (w.empty()) {
        // A default command has Kind::Nothing, so a blank or comment line succeeds and is not an
        // error.
        return ScriptCommand{};
    }
    for (const VerbParser& verb : kVerbs) {
        if (w[0] == verb.verb) {
            return verb.parse(w, error);
        }
    }
    error = "unknown command '" + w[0] + "'";
    return std::nullopt;
}

} // namespace runner
