/*
 * Turns a script's bytes, from a file or standard input, into lines with running numbers. open()
 * picks the descriptor; each next() first hands out a line the reader already holds and touches
 * the descriptor only when there is none. Chunks read are fed to the reader, and the loop goes
 * round until a line, the end or a reason to stop waiting turns up.
 */
#include "ScriptSource.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runner {

std::unique_ptr<ScriptSource> ScriptSource::open(const std::string& path, std::string& error) {
    std::unique_ptr<ScriptSource> source(new ScriptSource());
    source->path_ = path;
    if (path == "-") {
        source->fd_ = STDIN_FILENO;
        return source;
    }
    source->fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source->fd_ < 0) {
        error = "cannot read script " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // Set before the folder check, so its early return closes the descriptor through the
    // destructor. Standard input never gets here and is left open.
    source->ownsFd_ = true;
    // A folder opens for reading but gives no lines: said here, not taken for an empty script.
    struct stat status {};
    if (::fstat(source->fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
        error = "cannot read script " + path + ": it is a folder, not a file";
        return nullptr;
    }
    return source;
}

ScriptSource::~ScriptSource() {
    if (ownsFd_ && fd_ >= 0) {
        ::close(fd_);
    }
}

bool ScriptSource::waitForInput() {
    pollfd ready[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int polled = ::poll(ready, wakeFd_ >= 0 ? 2 : 1, -1);
    if (polled < 0) {
        // A signal: the caller decides whether to go on. Anything else the read will tell.
        return errno != EINTR;
    }
    // A wake-up wins when both are readable. Nothing here reads the wake-up descriptor, so while
    // it stays readable each further wait ends at once.
    return wakeFd_ < 0 || (ready[1].revents & POLLIN) == 0;
}

ScriptSource::Status ScriptSource::next(std::string& line, bool wait) {
    while (true) {
        ScriptLineReader::Line taken;
        if (reader_.next(taken)) {
            // Lines that are too long count as well, so the numbers keep matching the script.
            ++lineNumber_;
            line = std::move(taken.text);
            return taken.tooLong ? Status::TooLong : Status::Line;
        }
        if (ended_) {
            return Status::End;
        }
        if (wait) {
            if (!waitForInput()) {
                return Status::Pending;
            }
        } else {
            pollfd ready{fd_, POLLIN, 0};
            const int polled = ::poll(&ready, 1, 0);
            if (polled == 0 || (polled < 0 && errno == EINTR)) {
                return Status::Pending;
            }
        }
        char chunk[16384];
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got > 0) {
            reader_.feed(std::string_view(chunk, static_cast<std::size_t>(got)));
        } else if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            return Status::Pending;
        } else {
            if (got < 0) {
                // Half a line of a script that broke off is not run.
                readError_ = "cannot read script " +
                             (path_ == "-" ? std::string("from standard input") : path_) + ": " +
                             std::strerror(errno);
            } else {
                reader_.finish();
            }
            // The loop goes round once more, so a line the reader still holds is handed out before
            // End.
            ended_ = true;
        }
    }
}

} // namespace runner
