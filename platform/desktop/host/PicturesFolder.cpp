/*
 * Finds the folder for shared pictures and makes up the file names used in it. locate() tries its
 * sources from the most specific to the most general and returns the first usable one, leaving the
 * parsing of the user-dirs text to fromUserDirs(). Neither checks that the folder exists.
 */
#include "platform/desktop/host/PicturesFolder.hpp"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

// An unset variable and an empty one look the same to the callers; constructing a string from a
// null pointer is not allowed.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

// Goes through the whole text, so the last line with an absolute folder wins; a later relative
// value does not undo an earlier good one.
std::string PicturesFolder::fromUserDirs(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        static constexpr char kKey[] = "XDG_PICTURES_DIR=";
        // sizeof counts the terminating zero, so one is taken off to compare just the 17
        // characters of the key.
        if (line.compare(start, sizeof kKey - 1, kKey) != 0) {
            continue;
        }
        std::string value = line.substr(start + sizeof kKey - 1);
        if (value.size() >= 2 && value.front() == '"') {
            const std::size_t close = value.find('"', 1);
            // If the closing quote is missing, the rest of the line is taken.
            value = close != std::string::npos ? value.substr(1, close - 1) : value.substr(1);
        }
        // With home "/home/me", "$HOME/Photos" becomes "/home/me/Photos".
        if (value.rfind("$HOME", 0) == 0) {
            value.replace(0, 5, home);
        }
        // Only absolute folders; anything else is not a place to write to.
        if (!value.empty() && value.front() == '/') {
            found = value;
        }
    }
    return found;
}

std::string PicturesFolder::locate(const std::string& fallback) {
    std::string direct = environment("XDG_PICTURES_DIR");
    if (!direct.empty() && direct.front() == '/') {
        return direct;
    }
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) {
        config = home + "/.config";
    }
    // The home folder is required even when the config folder is known, because values in the file
    // may start with "$HOME".
    if (!config.empty() && !home.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            std::string folder = fromUserDirs(text.str(), home);
            if (!folder.empty()) {
                return folder;
            }
        }
    }
    if (!home.empty()) {
        return home + "/Pictures";
    }
    return fallback;
}

std::string PicturesFolder::timestampedName(long long seconds, int attempt, const std::string& extension) {
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    // localtime_r writes into the caller's own struct, so share workers on different threads do
    // not overwrite each other's time as they could with localtime's shared buffer.
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    std::string name = kNamePrefix;
    name.append(stamp);
    // The first try has no suffix; the third ends in "_3" before the extension, so tries within
    // the same second get different names.
    if (attempt > 1) {
        name.append("_").append(std::to_string(attempt));
    }
    name.append(extension);
    return name;
}
