#include "engine/services/AtomicFile.hpp"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string errnoText(int error) {
    return std::system_category().message(error);
}

fs::path folderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Writes every byte, going on after short writes and interrupted calls. False with errno set.
bool writeAll(int fd, const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            // Nothing written and no reason given: taken as the disk being full, never looped on.
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int syncRetrying(int fd) {
    int rc = 0;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Makes the rename itself durable. Some file systems cannot sync a folder and say so with EINVAL;
// there is nothing more to do on those.
bool syncFolder(const fs::path& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open folder " + folder.string() + ": " + errnoText(errno);
        return false;
    }
    const bool ok = syncRetrying(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!ok) {
        error = "cannot sync folder " + folder.string() + ": " + errnoText(errno);
    }
    ::close(fd);
    return ok;
}

// "<pid>-<n>" with both parts plain decimal; the pid is returned.
bool parseTemporarySuffix(std::string_view suffix, long& pid) {
    const std::size_t dash = suffix.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == suffix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (i != dash && (suffix[i] < '0' || suffix[i] > '9')) {
            return false;
        }
    }
    const auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + dash, pid);
    return ec == std::errc() && end == suffix.data() + dash && pid > 0;
}

// What stands at a path that is not a regular file, in words for the log.
std::string kindName(mode_t mode) {
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "something other than a file";
}

// Only a regular file of at most `maxBytes` is read: anything else could block the reader
// or never end.
bool isReadableKind(const struct stat& info, std::size_t maxBytes, std::string& error) {
    if (!S_ISREG(info.st_mode)) {
        error = kindName(info.st_mode) + ", not a regular file";
        return false;
    }
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                " it may hold";
        return false;
    }
    return true;
}

} // namespace

std::string AtomicFile::temporaryPrefix(const std::string& path) {
    return fs::path(path).filename().string() + ".tmp-";
}

AtomicFile::ReadStatus AtomicFile::read(const std::string& path, std::string& bytes, std::string& error,
                                        std::size_t maxBytes) {
    bytes.clear();
    // Look before opening: opening a FIFO waits for a writer, and opening a device may do
    // something of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return ReadStatus::Missing;
        }
        error = errnoText(errno);
        return ReadStatus::Failed;
    }
    if (!isReadableKind(info, maxBytes, error)) {
        return ReadStatus::Failed;
    }
    // O_NONBLOCK in case a FIFO took the file's place since the look above: its open then returns
    // at once instead of waiting, and the second look refuses it. Regular files ignore the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) {
            return ReadStatus::Missing;
        }
        error = errnoText(errno);
        return ReadStatus::Failed;
    }
    if (::fstat(fd, &info) != 0 || !isReadableKind(info, maxBytes, error)) {
        if (error.empty()) {
            error = errnoText(errno);
        }
        ::close(fd);
        return ReadStatus::Failed;
    }
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errnoText(errno);
            ::close(fd);
            bytes.clear();
            return ReadStatus::Failed;
        }
        // A file that grows while it is read is held to the same limit.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) {
            error = "grew beyond " + std::to_string(maxBytes) + " bytes while being read";
            ::close(fd);
            bytes.clear();
            return ReadStatus::Failed;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

AtomicFile::Target AtomicFile::targetAt(const std::string& path, std::string& what) {
    what.clear();
    struct stat atName {};
    if (::lstat(path.c_str(), &atName) != 0) {
        return Target::Nothing;
    }
    if (S_ISREG(atName.st_mode)) {
        return Target::File;
    }
    if (S_ISFIFO(atName.st_mode) || S_ISCHR(atName.st_mode)) {
        what = kindName(atName.st_mode);
        return Target::Stream;
    }
    if (!S_ISLNK(atName.st_mode)) {
        what = kindName(atName.st_mode);
        return Target::Refused;
    }
    // A link is followed only to a stream: a write through it changes nothing but the stream.
    struct stat behind {};
    if (::stat(path.c_str(), &behind) != 0) {
        what = errno == ENOENT ? "a symbolic link to nothing"
                               : "a symbolic link that cannot be followed (" + errnoText(errno) + ")";
        return Target::Refused;
    }
    if (S_ISREG(behind.st_mode)) {
        what = "a symbolic link to a regular file";
        return Target::Refused;
    }
    what = "a symbolic link to " + kindName(behind.st_mode);
    return S_ISFIFO(behind.st_mode) || S_ISCHR(behind.st_mode) ? Target::Stream : Target::Refused;
}

bool AtomicFile::holdsReplaceableFile(const std::string& path, std::string& reason) {
    std::string what;
    const Target target = targetAt(path, what);
    if (target == Target::Nothing || target == Target::File) {
        return true;
    }
    struct stat info {};
    reason = ::lstat(path.c_str(), &info) == 0 ? kindName(info.st_mode) : what;
    return false;
}

namespace {

// Whose temporaries are whose: the pid keeps names apart between processes (and tells
// removeStaleTemporaries whose file it is), the counter keeps them apart within one.
std::atomic<unsigned> gTemporaryCounter{0};

// Makes a new temporary "<prefix><pid>-<n>" in `folder`, open for writing. O_EXCL makes sure we
// never write into a file someone else is writing, even when an old process left one with a
// recycled pid. -1 (with the reason in `error`) when no file can be made there.
int createTemporary(const fs::path& folder, const std::string& prefix, std::string& temporary,
                    std::string& error) {
    const long pid = static_cast<long>(::getpid());
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temporary =
            (folder / (prefix + std::to_string(pid) + "-" + std::to_string(gTemporaryCounter.fetch_add(1))))
                .string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = "cannot create a file in " + folder.string() + ": " + errnoText(errno);
    }
    return fd;
}

// Syncs and closes a written temporary: a full disk or a failing device may only say so here.
// The temporary is removed when either fails.
bool syncAndClose(int fd, const std::string& temporary, std::string& error) {
    const char* what = nullptr;
    int saved = 0;
    if (syncRetrying(fd) != 0) {
        what = "cannot sync";
        saved = errno;
        ::close(fd);
    } else if (::close(fd) != 0) {
        what = "cannot close";
        saved = errno;
    }
    if (what == nullptr) {
        return true;
    }
    error = std::string(what) + " " + temporary + ": " + errnoText(saved);
    ::unlink(temporary.c_str());
    return false;
}

// Gives the file `from` the name `to` only if no file has that name. False with errno set (EEXIST
// when the name is taken).
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
#if defined(__EMSCRIPTEN__)
    // A browser page is one process on one thread, and its file system has neither
    // renameat2() nor link(): nothing can take the name between the look and the rename.
    if (::access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) {
        return false;
    }
    // A file system that cannot rename without replacing: a second name made by link() fails the
    // same way on a taken name, and the temporary name is then dropped.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
#endif
}

// Gives the written temporary the name `path`, where targetAt() found `found` before the write.
// A free name is taken only while it is free; a regular file is renamed over only while it is
// one. Whatever took the place meanwhile (a FIFO, a folder, another program's link) stays.
bool giveName(const std::string& temporary, const std::string& path, AtomicFile::Target found,
              std::string& error) {
    if (found == AtomicFile::Target::Nothing) {
        if (renameWithoutReplacing(temporary, path)) {
            return true;
        }
        if (errno != EEXIST) {
            error = "cannot name " + temporary + " " + path + ": " + errnoText(errno);
            return false;
        }
    }
    // The name was taken while the bytes were written (or held a file from the start): only a
    // regular file may go.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::string what;
        AtomicFile::targetAt(path, what);
        error = what.empty() ? "cannot write " + path + ": it changed while it was written"
                             : "cannot write " + path + ": " + what + " took its place while it was written";
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename over " + path + " the file " + temporary + ": " + errnoText(errno);
        return false;
    }
    return true;
}

// Copies what is left of `source` into `fd`; false (with the reason in `error`) on the first
// read or write that fails.
bool copyInto(int source, int fd, const std::string& sourcePath, const std::string& temporary,
              std::string& error) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(source, buffer, sizeof buffer);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = "cannot read " + sourcePath + ": " + errnoText(errno);
            return false;
        }
        if (!writeAll(fd, buffer, static_cast<std::size_t>(n))) {
            error = "cannot write " + temporary + ": " + errnoText(errno);
            return false;
        }
    }
}

// The file's age by its last change; false when it cannot be looked at.
bool isOlderThan(const fs::path& file, std::chrono::seconds age) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        return false;
    }
    const auto changed = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
                         std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    return std::chrono::system_clock::now() - changed > age;
}

bool endsWith(const std::string& text, std::string_view tail) {
    return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether the process that named a temporary no longer exists. A live writer (this process
// included) may be about to rename its file, so only a writer known to be gone lets it be removed.
bool writerIsGone(long pid) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser page is one thread whose every write is made, renamed or removed within the call
    // that began it, so no temporary is ever being written when this looks. And every page has
    // the same pid (42), so the pid cannot tell an earlier page's temporary, loaded back from the
    // browser's storage, from one of ours: whatever is there was left by a page that is gone.
    static_cast<void>(pid);
    return true;
#else
    return pid != static_cast<long>(::getpid()) && static_cast<long>(static_cast<pid_t>(pid)) == pid &&
           ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#endif
}

// Writes every byte into a pipe without the process being killed when its reader goes away: the
// SIGPIPE a write into a pipe with no reader raises is held back on this thread and taken away
// again, so the write fails with EPIPE instead. False with errno set.
bool writeAllKeepingSigpipe(int fd, const char* bytes, std::size_t size) {
#if defined(__EMSCRIPTEN__)
    return writeAll(fd, bytes, size);
#else
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &before);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    const bool ok = writeAll(fd, bytes, size);
    const int saved = errno;
    if (!ok && saved == EPIPE && !alreadyPending) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = saved;
    return ok;
#endif
}

// Writes `bytes` straight into the FIFO or character device at `path`. The open never waits and
// never makes anything: O_NONBLOCK makes a FIFO without a reader fail at once (ENXIO) instead of
// waiting for one for ever, and without O_CREAT a name that went away stays away. Once open, the
// stream is written blocking, as any program writing into a pipe or a terminal does.
bool writeStream(const std::string& path, const std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENXIO ? "nothing reads the FIFO" : "cannot open it: " + errnoText(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
        error = "it changed while it was opened";
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = "cannot write into it: " + errnoText(errno);
        ::close(fd);
        return false;
    }
    if (!writeAllKeepingSigpipe(fd, bytes.data(), bytes.size())) {
        error = "cannot write into it: " + errnoText(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot close it: " + errnoText(errno);
        return false;
    }
    return true;
}

std::string refusal(const std::string& what) {
    return what + ", neither a file to replace nor a stream to write into";
}

// Whether a leftover is a temporary this program could have made: a regular file (not a link, not
// a folder) of this program's user. Anything else under such a name is someone else's.
bool isOwnRegularFile(const fs::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // A page's file system has one user.
    return true;
#else
    return info.st_uid == ::geteuid();
#endif
}

// The one write observer; the lock also keeps its calls one at a time.
std::mutex gObserverLock;
AtomicFile::WriteObserver gObserver;

void tellWritten(const std::string& path) {
    const std::lock_guard<std::mutex> hold(gObserverLock);
    if (gObserver) {
        gObserver(path);
    }
}

} // namespace

bool AtomicFile::replace(const std::string& path, const std::string& bytes, std::string& error,
                         FolderSync folderSync, Streams streams) {
    std::string what;
    const Target target = targetAt(path, what);
    if (target == Target::Stream) {
        if (streams == Streams::Refused) {
            error = what + ", not a regular file";
            return false;
        }
        return writeStream(path, bytes, error);
    }
    if (target == Target::Refused) {
        error = refusal(what);
        return false;
    }
    const fs::path folder = folderOf(path);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }
    std::string temporary;
    const int fd = createTemporary(folder, temporaryPrefix(path), temporary, error);
    if (fd < 0) {
        return false;
    }
    if (!writeAll(fd, bytes.data(), bytes.size())) {
        error = "cannot write " + temporary + ": " + errnoText(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    if (!syncAndClose(fd, temporary, error)) {
        return false;
    }
    if (!giveName(temporary, path, target, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The new bytes are whole at the name now, whatever the folder sync says.
    const bool synced = folderSync == FolderSync::No || syncFolder(folder, error);
    tellWritten(path);
    return synced;
}

std::string AtomicFile::copyAsNewFile(const std::string& source, const std::string& folder,
                                      const std::function<std::string(int attempt)>& nameFor, int attempts,
                                      std::string& error) {
    error.clear();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored)) {
        // A regular file where the folder should be reports no error of its own.
        error = "cannot make the folder " + folder + ": " + (ec ? ec.message() : errnoText(ENOTDIR));
        return {};
    }
    // Not blocking on a FIFO put in the picture's place; only a regular file is copied.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0) {
        error = "cannot open " + source + ": " + errnoText(errno);
        return {};
    }
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot copy " + source + ": not a regular file";
        ::close(in);
        return {};
    }
    // Hidden, so that a photo viewer never lists the picture before it is whole.
    std::string temporary;
    const int fd = createTemporary(folder, "." + nameFor(1) + ".tmp-", temporary, error);
    if (fd < 0) {
        ::close(in);
        return {};
    }
    const bool copied = copyInto(in, fd, source, temporary, error);
    ::close(in);
    if (!copied) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return {};
    }
    if (!syncAndClose(fd, temporary, error)) {
        return {};
    }
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        std::string target = (fs::path(folder) / nameFor(attempt)).string();
        if (renameWithoutReplacing(temporary, target)) {
            std::string syncError;
            if (!syncFolder(folder, syncError)) {
                // The file is whole under its name; only a power cut could still take the name.
                error = syncError;
            }
            tellWritten(target);
            return target;
        }
        // Another name is tried only when this one is taken: any other failure would fail the
        // same way for every name.
        if (errno != EEXIST) {
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once, on the way out
            error = "cannot name " + temporary + " " + target + ": " + errnoText(errno);
            ::unlink(temporary.c_str());
            return {};
        }
    }
    error = "every name up to " + nameFor(attempts) + " is taken in " + folder;
    ::unlink(temporary.c_str());
    return {};
}

bool AtomicFile::appendLine(const std::string& path, const std::string& line, std::string& error) {
    std::string what;
    const Target target = targetAt(path, what);
    if (target == Target::Stream) {
        return writeStream(path, line + "\n", error);
    }
    if (target == Target::Refused) {
        error = "cannot append to " + path + ": " + refusal(what);
        return false;
    }
    // Read and write, so that the last byte can be looked at; never blocking on a FIFO, and never
    // following a link that came since the look above (it could make a file where it points).
    const int fd = ::open(path.c_str(),
                          O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0666);
    if (fd < 0) {
        error = "cannot open " + path + ": " + errnoText(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot append to " + path + ": not a regular file";
        ::close(fd);
        return false;
    }
    std::string text;
    text.reserve(line.size() + 2);
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') {
        // The last line was cut (a crash or a full disk in the middle of it): this one starts on
        // a line of its own instead of completing it.
        text.push_back('\n');
    }
    text.append(line).push_back('\n');
    // One write in append mode: the line lands whole after everything before it, or not at all
    // but for a cut end, which the next line steps over as above.
    ssize_t n = 0;
    do {
        n = ::write(fd, text.data(), text.size());
    } while (n < 0 && errno == EINTR);
    bool ok = true;
    if (n < 0) {
        error = "cannot write " + path + ": " + errnoText(errno);
        ok = false;
    } else if (static_cast<std::size_t>(n) != text.size()) {
        error = "cannot write " + path + ": only " + std::to_string(n) + " of " +
                std::to_string(text.size()) + " bytes written";
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = "cannot close " + path + ": " + errnoText(errno);
        ok = false;
    }
    if (ok) {
        tellWritten(path);
    }
    return ok;
}

void AtomicFile::setWriteObserver(WriteObserver observer) {
    const std::lock_guard<std::mutex> hold(gObserverLock);
    gObserver = std::move(observer);
}

void AtomicFile::removeStaleTemporaries(const std::string& path) {
    const fs::path folder = folderOf(path);
    const std::string prefix = temporaryPrefix(path);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        long pid = 0;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !parseTemporarySuffix(std::string_view(name).substr(prefix.size()), pid)) {
            continue;
        }
        if (!writerIsGone(pid) || !isOwnRegularFile(it->path())) {
            continue;
        }
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

void AtomicFile::removeStaleTemporariesIn(const std::string& folder) {
    static constexpr std::string_view kMarker = ".tmp-";
    static constexpr std::string_view kOldCaptureEnd = ".partial";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (!isOwnRegularFile(it->path())) {
            continue;
        }
        // Pictures the capture writer of earlier versions was cut off writing; they tell no writer,
        // so only a minute's age says no one is still at it.
        if (endsWith(name, kOldCaptureEnd)) {
            if (isOlderThan(it->path(), std::chrono::minutes(1))) {
                fs::remove(it->path(), ignored);
            }
            continue;
        }
        const std::size_t marker = name.rfind(kMarker);
        long pid = 0;
        if (marker == std::string::npos || marker == 0 ||
            !parseTemporarySuffix(std::string_view(name).substr(marker + kMarker.size()), pid)) {
            continue;
        }
        if (!writerIsGone(pid)) {
            continue;
        }
        fs::remove(it->path(), ignored);
    }
}

void AtomicFile::removeAbandonedHiddenTemporaries(const std::string& folder, const std::string& namePrefix,
                                                  std::chrono::seconds age) {
    static constexpr std::string_view kMarker = ".tmp-";
    const std::string hidden = "." + namePrefix;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t marker = name.rfind(kMarker);
        long pid = 0;
        std::error_code ignored;
        if (name.compare(0, hidden.size(), hidden) != 0 || marker == std::string::npos ||
            marker < hidden.size() ||
            !parseTemporarySuffix(std::string_view(name).substr(marker + kMarker.size()), pid) ||
            !isOwnRegularFile(it->path())) {
            continue;
        }
        // The folder may be shared with another machine, whose processes no pid here tells
        // about: only the file's age says that no one is writing it any more.
        if (isOlderThan(it->path(), age)) {
            fs::remove(it->path(), ignored);
        }
    }
}

} // namespace engine
