#pragma once
// Where the desktop puts a shared picture: the user's pictures folder as the XDG user-dirs
// convention names it.

#include <string>

class PicturesFolder {
public:
    /// How the name of every picture the game puts there begins.
    static constexpr char kNamePrefix[] = "Lumirelle_";

    /// $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs
    /// (~/.config/user-dirs.dirs), else ~/Pictures; `fallback` when there is no home folder.
    static std::string locate(const std::string& fallback);
    /// Reads the XDG_PICTURES_DIR value out of a user-dirs.dirs text, "$HOME" expanded; "" if none.
    static std::string fromUserDirs(const std::string& text, const std::string& home);
    /// "Lumirelle_YYYYMMDD_HHMMSS" of the local time `seconds` since the epoch, "_N" appended for
    /// the Nth try (N > 1), then `extension`.
    static std::string timestampedName(long long seconds, int attempt, const std::string& extension);
};
