/*
 * Cuts a file or standard input into lines using plain POSIX reads. Bytes collect in buffer_,
 * next() hands out complete lines from there first, and only when none is left does it go back to
 * the descriptor. Once ended_ is set nothing more is read, and the buffer is emptied before End is
 * reported.
 */
#include "ScriptSource.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace runner {

namespace {
// A script line is short; anything longer than this without a newline is cut into pieces
// rather than held forever.
constexpr std::size_t kLongestLine = 64 * 1024;
} // namespace

std::unique_ptr<ScriptSource> ScriptSource::open(const std::string& path, std::string& error) {
    std::unique_ptr<ScriptSource> source(new ScriptSource());
    if (path == "-") {
        // ownsFd_ stays false here, so the destructor leaves standard input open for the rest of
        // the process.
        source->fd_ = STDIN_FILENO;
        return source;
    }
    source->fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source->fd_ < 0) {
        error = "cannot read script " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    source->ownsFd_ = true;
    return source;
}

ScriptSource::~ScriptSource() {
    if (ownsFd_ && fd_ >= 0) {
        ::close(fd_);
    }
}

bool ScriptSource::takeLine(std::string& line) {
    const std::size_t newline = buffer_.find('\n');
    if (newline == std::string::npos) {
        // Text without a newline is handed out in two cases: it has grown to the limit, or the
        // input is over and this is its last line. Either counts as a line of its own in
        // lineNumber_.
        if (buffer_.size() >= kLongestLine || (ended_ && !buffer_.empty())) {
            line.swap(buffer_);
            buffer_.clear();
            ++lineNumber_;
            return true;
        }
        return false;
    }
    line.assign(buffer_, 0, newline);
    buffer_.erase(0, newline + 1);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    ++lineNumber_;
    return true;
}

ScriptSource::Status ScriptSource::next(std::string& line, bool wait) {
    while (true) {
        if (takeLine(line)) {
            return Status::Line;
        }
        if (ended_) {
            return Status::End;
        }
        if (!wait) {
            // A zero timeout only asks whether a read would block, so a window can go on drawing
            // while a pipe is silent.
            pollfd ready{fd_, POLLIN, 0};
            const int polled = ::poll(&ready, 1, 0);
            if (polled == 0) {
                return Status::Pending;
            }
            if (polled < 0 && errno != EINTR) {
                ended_ = true;
                continue;
            }
        }
        char chunk[4096];
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            return Status::Pending; // a signal: the caller decides whether to go on
        } else {
            // The loop goes round once more, so an input of "wait 1" and then "quit" without a
            // final newline still yields "quit" before End.
            ended_ = true;
        }
    }
}

} // namespace runner
