#include "AtomicFile.hpp"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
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

// Writes every byte, going on after short writes and interrupted calls.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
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

bool AtomicFile::holdsReplaceableFile(const std::string& path, std::string& reason) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        return true;
    }
    reason = kindName(info.st_mode);
    return false;
}

bool AtomicFile::replace(const std::string& path, const std::string& bytes, std::string& error) {
    const fs::path folder = folderOf(path);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }

    // The pid keeps names apart between processes (and tells removeStaleTemporaries whose file it
    // is); the counter keeps them apart within one. O_EXCL makes sure we never write into a file
    // someone else is writing, even when an old process left one with a recycled pid.
    static std::atomic<unsigned> counter{0};
    const std::string prefix = temporaryPrefix(path);
    const long pid = static_cast<long>(::getpid());
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temporary =
            (folder / (prefix + std::to_string(pid) + "-" + std::to_string(counter.fetch_add(1)))).string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = "cannot create a file in " + folder.string() + ": " + errnoText(errno);
        return false;
    }

    auto fail = [&](const std::string& what, int savedErrno) {
        error = what + " " + temporary + ": " + errnoText(savedErrno);
        ::unlink(temporary.c_str());
        return false;
    };
    if (!writeAll(fd, bytes)) {
        const int saved = errno;
        ::close(fd);
        return fail("cannot write", saved);
    }
    if (syncRetrying(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        return fail("cannot sync", saved);
    }
    if (::close(fd) != 0) {
        return fail("cannot close", errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        return fail("cannot rename over " + path + " the file", saved);
    }
    return syncFolder(folder, error);
}

void AtomicFile::removeStaleTemporaries(const std::string& path) {
    const fs::path folder = folderOf(path);
    const std::string prefix = temporaryPrefix(path);
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        long pid = 0;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !parseTemporarySuffix(std::string_view(name).substr(prefix.size()), pid)) {
            continue;
        }
        // A live writer (this process included) may be about to rename its file; leave it be.
        if (pid == self || static_cast<long>(static_cast<pid_t>(pid)) != pid ||
            ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
            continue;
        }
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

} // namespace engine
