#pragma once

#include <memory>
#include <string>

namespace runner {

/// Lines of a script from a file or standard input, read without threads: a window polls for
/// the next line between frames, a headless run waits for it.
class ScriptSource {
public:
    enum class Status {
        Line,    ///< `line` holds the next line (without its newline)
        Pending, ///< nothing complete has arrived yet (when not waiting, or a signal came)
        End,     ///< the file or the pipe is finished
    };

    /// `path` "-" is standard input. nullptr with `error` set when the file cannot be opened.
    static std::unique_ptr<ScriptSource> open(const std::string& path, std::string& error);
    ~ScriptSource();
    ScriptSource(const ScriptSource&) = delete;
    ScriptSource& operator=(const ScriptSource&) = delete;

    Status next(std::string& line, bool wait);
    /// Number of the line last returned, from 1.
    int lineNumber() const { return lineNumber_; }
    /// Reading standard input: every line is answered on standard output.
    bool isStandardInput() const { return ownsFd_ == false; }

private:
    ScriptSource() = default;
    bool takeLine(std::string& line);

    int fd_ = -1;
    bool ownsFd_ = false;
    bool ended_ = false;
    std::string buffer_;
    int lineNumber_ = 0;
};

} // namespace runner
