#pragma once
// The grown-ups' choices about the host around the game, kept in a small file of their own in the
// data folder ("host-settings.json"), apart from the game's own settings, whose keys stay its
// own: the language (empty follows the system), the volume, whether leaving the game asks a
// grown-up first, and the play time. The music and sound-effects switches are not here: they are
// the game's own switches, which its buttons show, and live in its settings.
//
// The file is written whole or not at all (AtomicFile) after every change, so a program killed
// at any moment leaves the old choices or the new ones. A file that cannot be read, is not JSON
// or holds a value out of range is logged once and read as the defaults for what it got wrong,
// and it is not written over until a grown-up changes something.

#include <string>

class HostSettings {
public:
    static constexpr const char* kFileName = "host-settings.json";
    /// The volumes a grown-up can pick, in percent of the game's own.
    static constexpr int kVolumes[] = {25, 50, 75, 100};
    /// The play times a grown-up can pick, in minutes (0: no limit).
    static constexpr int kPlayMinutes[] = {0, 15, 30, 45, 60};

    struct Values {
        /// A shipped catalogue's name ("fr", "pt_BR"), or empty: as the system says.
        std::string language;
        int volumePercent = 100;
        bool stayInGame = false;
        int playMinutes = 0;

        bool operator==(const Values&) const = default;
    };

    /// Reads `path`; a missing file gives the defaults without a word.
    explicit HostSettings(std::string path);

    const Values& values() const { return values_; }
    const std::string& path() const { return path_; }
    /// Keeps `values` and writes the file; false (logged) when it could not be written, and the
    /// values are kept in memory all the same.
    bool store(const Values& values);

    /// The file's text for `values`, as store() writes it.
    static std::string toText(const Values& values);
    /// `text` read into `values`, starting from the defaults; false when anything in it was not
    /// understood (what was understood is kept), with the first problem in `problem`.
    static bool fromText(const std::string& text, Values& values, std::string& problem);

private:
    std::string path_;
    Values values_;
};
