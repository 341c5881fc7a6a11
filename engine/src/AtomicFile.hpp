#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Whole-file reads and crash-safe whole-file replacement on POSIX file systems.
///
/// A replacement writes the new bytes to a temporary file next to the target (named
/// "<target name>.tmp-<pid>-<n>"), syncs it, renames it over the target and syncs the folder, so
/// that after a crash or power cut the target holds either its old or its new bytes. Temporaries
/// left by a process that died mid-write are removed by removeStaleTemporaries().
class AtomicFile {
public:
    enum class ReadStatus { Ok, Missing, Failed };
    static constexpr std::size_t kNoReadLimit = static_cast<std::size_t>(-1);

    /// Reads the whole regular file at `path` (a symbolic link to one is followed) into `bytes`.
    /// Missing when there is no file at `path`; Failed (with a reason in `error`) for any other
    /// failure, and for anything that is not a regular file or holds more than `maxBytes`: those
    /// are refused without blocking and without reading a byte, so a FIFO that no one writes, a
    /// device that never ends or a stray huge file cannot stall or swamp the reader.
    static ReadStatus read(const std::string& path, std::string& bytes, std::string& error,
                           std::size_t maxBytes = kNoReadLimit);

    /// False (with what stands there in `reason`, e.g. "a FIFO") when something other than a
    /// regular file stands at `path` itself: a folder, a FIFO, a device, a socket or a symbolic
    /// link, which a replacement would remove or fail on. True when nothing or a regular file does
    /// (or when it cannot be looked at; replace() then says why it cannot write).
    static bool holdsReplaceableFile(const std::string& path, std::string& reason);

    /// Replaces the file at `path` by `bytes`, creating missing parent folders. False (with a
    /// reason in `error`) when it cannot; no temporary is left behind then. The old file is
    /// untouched unless only the final folder sync failed, in which case the new bytes are in
    /// place but may not survive a power cut.
    static bool replace(const std::string& path, const std::string& bytes, std::string& error);

    /// Deletes the temporaries of `path` whose writing process no longer exists.
    static void removeStaleTemporaries(const std::string& path);

    /// The prefix of the temporaries of `path` within its folder ("settings.xml.tmp-").
    static std::string temporaryPrefix(const std::string& path);
};

} // namespace engine
