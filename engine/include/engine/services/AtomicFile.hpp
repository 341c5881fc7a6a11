#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

/// Whole-file reads, and writes that leave a file either whole at its name or absent, on POSIX
/// file systems: crash-safe replacement, copies under a new name that never replace a file, and
/// appends of whole lines.
///
/// A replacement writes the new bytes to a temporary file next to the target (named
/// "<target name>.tmp-<pid>-<n>"), syncs it, renames it over the target and syncs the folder, so
/// that after a crash or power cut the target holds either its old or its new bytes. Temporaries
/// left by a process that died mid-write are removed by removeStaleTemporaries().
///
/// What stands at a path decides how every write here goes there (targetAt()): only a name that
/// is free or holds a regular file gets the temporary and the rename; a FIFO or a character device
/// (or a symbolic link to one, as /dev/stdout is) is written straight into as a stream, for the
/// writers that take one; anything else is refused. Nothing this class did not make is ever
/// renamed over or removed.
class AtomicFile {
public:
    enum class ReadStatus { Ok, Missing, Failed };

    /// How a write treats what stands at its path.
    enum class Target {
        /// Nothing has the name: the file is made whole under a temporary and given the name only
        /// if nothing took it meanwhile.
        Nothing,
        /// A regular file: replaced whole by a temporary renamed over it.
        File,
        /// A FIFO or a character device, at the name or behind a symbolic link: the bytes are
        /// written into it as they come. Nothing is made, renamed or removed, and the open never
        /// waits: a FIFO that no one reads fails at once.
        Stream,
        /// A folder, a block device, a socket; a symbolic link to a regular file (replacing it
        /// would put our file in place of the link, or of a file someone else keeps under another
        /// name: /dev/stdout sent to a log file) or to any of these; a link to nothing, through
        /// which a write would make a file wherever it points. Never written.
        Refused,
    };
    /// What stands at `path` and how a write goes there; `what` says what it is in words ("a
    /// FIFO", "a symbolic link to nothing") for everything but Nothing and File. A path that cannot
    /// be looked at counts as Nothing: the write itself then says why it cannot be made.
    static Target targetAt(const std::string& path, std::string& what);

    /// Whether a writer takes a stream at its path. A file the program reads back (its settings,
    /// the capture a share copies) must be a file; a dump or a log line someone else reads may go
    /// into a FIFO or onto a terminal.
    enum class Streams { WrittenInto, Refused };
    static constexpr std::size_t kNoReadLimit = static_cast<std::size_t>(-1);

    /// Reads the whole regular file at `path` (a symbolic link to one is followed) into `bytes`.
    /// Missing when there is no file at `path`; Failed (with a reason in `error`) for any other
    /// failure, and for anything that is not a regular file or holds more than `maxBytes`: those
    /// are refused without blocking and without reading a byte, so a FIFO that no one writes, a
    /// device that never ends or a stray huge file cannot stall or swamp the reader.
    static ReadStatus read(const std::string& path, std::string& bytes, std::string& error,
                           std::size_t maxBytes = kNoReadLimit);

    /// Whether replace() with Streams::Refused may write at `path`: true when targetAt() finds
    /// Nothing or a File there. False (with what stands at the name itself in `reason`, e.g. "a
    /// FIFO", "a symbolic link") otherwise.
    static bool holdsReplaceableFile(const std::string& path, std::string& reason);

    /// Whether a write also syncs its folder, so that the file's new name survives a power cut
    /// too, not only a crash of the program.
    enum class FolderSync { Yes, No };

    /// Replaces the file at `path` by `bytes`, creating missing parent folders. Every write, the
    /// sync and the close are checked. False (with a reason in `error`) when it cannot; no
    /// temporary is left behind then. The old file is untouched unless only the final folder sync
    /// failed, in which case the new bytes are in place but may not survive a power cut.
    /// A Stream target is written into when `streams` takes it (and refused otherwise), a Refused
    /// one is refused; either way nothing is made beside it.
    static bool replace(const std::string& path, const std::string& bytes, std::string& error,
                        FolderSync folderSync = FolderSync::Yes, Streams streams = Streams::Refused);

    /// Copies the regular file `source` into `folder` (made if missing) under the first of
    /// nameFor(1), nameFor(2) ... nameFor(attempts) that no file has, never over an existing file.
    /// The copy is written whole under a hidden temporary in `folder` (".<nameFor(1)>.tmp-<pid>-<n>",
    /// which a picture viewer does not list), synced, given the free name without replacing
    /// anything, and the folder synced. A name is passed over only when it is taken.
    /// Returns the new path; "" (with the reason in `error`) when it cannot, and then nothing is
    /// left in `folder`. With a path returned, `error` is empty unless the folder sync failed.
    static std::string copyAsNewFile(const std::string& source, const std::string& folder,
                                     const std::function<std::string(int attempt)>& nameFor, int attempts,
                                     std::string& error);

    /// Appends `line` and a newline to the regular file at `path` (made if missing) in one write in
    /// append mode, so that lines from several writers never mix. When the file does not end with
    /// a newline (a line cut by a crash or a full disk), `line` starts on a line of its own: a cut
    /// line never swallows the next one, and nothing already in the file is rewritten. A Stream
    /// target gets the line as it is; a Refused one nothing. False (with the reason in `error`)
    /// when the line could not be written whole.
    static bool appendLine(const std::string& path, const std::string& line, std::string& error);

    /// Deletes the temporaries of `path` whose writing process no longer exists. Only regular
    /// files of this program's user are taken for temporaries: a folder, a link or someone else's
    /// file under such a name was not made here and stays.
    static void removeStaleTemporaries(const std::string& path);

    /// Deletes every temporary in `folder` that replace() made for a process that no longer
    /// exists, and the "<name>.partial" pictures that earlier versions of the capture writer left,
    /// once they are a minute old. For a folder only this program writes in (its data folder).
    static void removeStaleTemporariesIn(const std::string& folder);

    /// Deletes the hidden temporaries that copyAsNewFile() made in `folder` for names starting with
    /// `namePrefix` once they are older than `age`. Younger ones are left: another copy of the
    /// program, here or on another machine sharing the folder, may still be writing them.
    static void removeAbandonedHiddenTemporaries(const std::string& folder, const std::string& namePrefix,
                                                 std::chrono::seconds age);

    /// The prefix of the temporaries of `path` within its folder ("settings.xml.tmp-").
    static std::string temporaryPrefix(const std::string& path);

    /// Hears the final path of every file written whole: a replacement in place (its bytes at the
    /// name, even when only the folder sync failed), a copy under its new name, an appended line.
    /// A write that failed or was refused is not heard of, nor are the temporaries, nor bytes
    /// written into a stream (there is no file to keep). A host that
    /// keeps the written files somewhere else too (a browser page copies its memory's data folder
    /// into the browser's storage) learns here when a copy is due.
    using WriteObserver = std::function<void(const std::string& path)>;
    /// Sets the one observer (an empty one: none). It is called on the thread that wrote, after
    /// the write, one call at a time (a lock is held around it): it must neither write through
    /// AtomicFile nor set the observer.
    static void setWriteObserver(WriteObserver observer);
};

} // namespace engine
