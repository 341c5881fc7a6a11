#pragma once
// What the game keeps about the child, for the grown-ups' corner to show and erase: the analytics
// lines (kept in the data folder, never sent) and the pictures shared from the game. Every
// picture a host keeps as a file is recorded by its full path in "shared-pictures.txt" in the
// data folder as it is made; erasing removes those files and nothing else (a picture someone
// put in the folder, or one the record does not name, is never touched), then empties the record.
// Erasing the analytics lines empties their file in place, whole, so a browser that copies the
// data folder into its storage hears of it as of any other write.

#include <cstddef>
#include <string>
#include <vector>

class KeptFiles {
public:
    static constexpr const char* kSharedRecordName = "shared-pictures.txt";

    /// `dataFolder` holds the record; `notesPath` is the analytics lines' file.
    KeptFiles(std::string dataFolder, std::string notesPath);

    /// Whole lines in the analytics file (a line cut short by a crash is not counted).
    std::size_t noteLines() const;
    /// Empties the analytics file; false (logged) when it could not.
    bool eraseNotes() const;

    /// Notes that the host has kept a shared picture at `path`.
    void recordShared(const std::string& path) const;
    /// The recorded pictures that are still there, as regular files.
    std::vector<std::string> sharedPictures() const;
    /// Removes the recorded pictures that are still there and empties the record; how many went.
    std::size_t eraseSharedPictures() const;

    const std::string& dataFolder() const { return dataFolder_; }
    const std::string& notesPath() const { return notesPath_; }
    std::string recordPath() const;

private:
    std::vector<std::string> recorded() const;

    std::string dataFolder_;
    std::string notesPath_;
};
