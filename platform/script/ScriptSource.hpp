#pragma once

#include "ScriptLineReader.hpp"

#include <memory>
#include <string>

namespace runner {

/// Lines of a script from a file or standard input, read without threads: a window polls for
/// the next line between frames, a headless run waits for it.
class ScriptSource {
public:
    enum class Status {
        Line,    ///< `line` holds the next line (without its newline)
        TooLong, ///< the next line is longer than ScriptLineReader::kLongestLine; it is skipped
        Pending, ///< nothing complete has arrived yet (when not waiting, a signal came, or a wake-up)
        End,     ///< the file or the pipe is finished, or could not be read further (see readError)
    };

    /// `path` "-" is standard input. nullptr with `error` set when it cannot be opened or is a
    /// folder.
    static std::unique_ptr<ScriptSource> open(const std::string& path, std::string& error);
    ~ScriptSource();
    ScriptSource(const ScriptSource&) = delete;
    ScriptSource& operator=(const ScriptSource&) = delete;

    Status next(std::string& line, bool wait);
    /// A descriptor that ends a wait for the next line early (next() gives Pending) once it is
    /// readable: a signal handler writes to it, so a request to stop is never missed between the
    /// caller's last look at its flag and the wait. -1 for none.
    void setWakeDescriptor(int fd) { wakeFd_ = fd; }
    /// Number of the line last returned, from 1.
    int lineNumber() const { return lineNumber_; }
    /// Reading standard input: every line is answered on standard output.
    bool isStandardInput() const { return ownsFd_ == false; }
    /// Why reading stopped before the end of the script ("" when it reached its end).
    const std::string& readError() const { return readError_; }

private:
    ScriptSource() = default;
    /// Waits until the script or the wake-up descriptor is readable; false for a wake-up or a signal.
    bool waitForInput();

    int fd_ = -1;
    int wakeFd_ = -1;
    bool ownsFd_ = false;
    bool ended_ = false;
    ScriptLineReader reader_;
    int lineNumber_ = 0;
    std::string path_;
    std::string readError_;
};

} // namespace runner
