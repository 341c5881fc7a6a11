/*
 * Counts and erases the play notes, and keeps a record of the shared pictures so that they can be
 * listed and erased later. recordShared adds one path a line, recorded() reads back the believable
 * ones, and sharedPictures() narrows them to files still there, which are the only ones
 * eraseSharedPictures removes. Nothing is cached: each call reads the disk again.
 */
#include "platform/host/KeptFiles.hpp"

#include "engine/services/AtomicFile.hpp"
#include "engine/services/Log.hpp"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace {

// Far more than a run of the game writes: a larger file was not the game's.
constexpr std::size_t kMostBytes = std::size_t{64} * 1024 * 1024;

// A path that is missing or cannot be examined has no regular type, so it gives false and the
// error needs no look.
bool isRegularFile(const std::string& path) {
    std::error_code ignored;
    // Not through a link: a link named in the record was not made by the game.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ignored);
    return std::filesystem::is_regular_file(status);
}

} // namespace

KeptFiles::KeptFiles(std::string dataFolder, std::string notesPath)
    : dataFolder_(std::move(dataFolder)), notesPath_(std::move(notesPath)) {}

// "/data" and "/data/" give the same path. The empty case comes first because back() needs at
// least one character.
std::string KeptFiles::recordPath() const {
    if (dataFolder_.empty()) {
        return kSharedRecordName;
    }
    return dataFolder_.back() == '/' ? dataFolder_ + kSharedRecordName
                                     : dataFolder_ + "/" + kSharedRecordName;
}

// Newlines are counted, so an unfinished last line is not: "a\nb\nc" gives 2. A file that cannot
// be read gives 0, just like an empty one.
std::size_t KeptFiles::noteLines() const {
    std::string bytes;
    std::string error;
    if (engine::AtomicFile::read(notesPath_, bytes, error, kMostBytes) !=
        engine::AtomicFile::ReadStatus::Ok) {
        return 0;
    }
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// The read only finds out whether there is a file, so that none is created where none was. One
// that exists but cannot be read is still replaced with an empty one.
bool KeptFiles::eraseNotes() const {
    std::string bytes;
    std::string error;
    if (engine::AtomicFile::read(notesPath_, bytes, error, kMostBytes) ==
        engine::AtomicFile::ReadStatus::Missing) {
        return true;
    }
    if (!engine::AtomicFile::replace(notesPath_, "", error)) {
        engine::log("kept: cannot erase the analytics lines in %s (%s)", notesPath_.c_str(), error.c_str());
        return false;
    }
    engine::log("kept: the analytics lines in %s erased", notesPath_.c_str());
    return true;
}

// The path must be absolute and free of newlines, or recorded() will not give it back. A failure
// is only logged, and the picture is then unknown to the listing and the erasing.
void KeptFiles::recordShared(const std::string& path) const {
    std::string error;
    if (!engine::AtomicFile::appendLine(recordPath(), path, error)) {
        engine::log("kept: cannot note the shared picture %s (%s)", path.c_str(), error.c_str());
    }
}

std::vector<std::string> KeptFiles::recorded() const {
    std::string bytes;
    std::string error;
    if (engine::AtomicFile::read(recordPath(), bytes, error, kMostBytes) !=
        engine::AtomicFile::ReadStatus::Ok) {
        return {};
    }
    std::vector<std::string> paths;
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        // Only whole absolute paths, each once: a cut or strange line names nothing to erase.
        if (!line.empty() && line.front() == '/' &&
            std::find(paths.begin(), paths.end(), line) == paths.end()) {
            paths.push_back(line);
        }
    }
    // A last line without its newline was cut by a crash: its path may be cut too.
    if (!bytes.empty() && bytes.back() != '\n' && !paths.empty() && paths.back() == line) {
        // The loop's last getline, already at the end of the stream, fails without clearing line,
        // so it still holds the cut piece. "/p/1.png\n/p/2.p" gives only "/p/1.png".
        paths.pop_back();
    }
    return paths;
}

std::vector<std::string> KeptFiles::sharedPictures() const {
    std::vector<std::string> there;
    for (const std::string& path : recorded()) {
        if (isRegularFile(path)) {
            there.push_back(path);
        }
    }
    return there;
}

std::size_t KeptFiles::eraseSharedPictures() const {
    std::size_t erased = 0;
    for (const std::string& path : sharedPictures()) {
        std::error_code error;
        // A file that vanished since the listing gives false without an error, so it is neither
        // counted nor logged.
        if (std::filesystem::remove(path, error)) {
            ++erased;
        } else if (error) {
            engine::log("kept: cannot erase %s (%s)", path.c_str(), error.message().c_str());
        }
    }
    // The record is emptied after the pictures are erased: a program stopped in between still has
    // their paths, and sharedPictures() skips those already gone.
    std::string error;
    std::string bytes;
    if (engine::AtomicFile::read(recordPath(), bytes, error, kMostBytes) !=
            engine::AtomicFile::ReadStatus::Missing &&
        !engine::AtomicFile::replace(recordPath(), "", error)) {
        engine::log("kept: cannot empty %s (%s)", recordPath().c_str(), error.c_str());
    }
    engine::log("kept: %zu shared pictures erased", erased);
    return erased;
}
