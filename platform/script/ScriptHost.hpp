#pragma once

#include <string>

namespace runner {

/// What a host does for the script lines that are not frames of input (see ScriptDispatch): each
/// host answers, quits and goes to the background in its own way (the desktop runner writes to its
/// answer pipe and may end; a browser page resolves a promise and cannot close itself).
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    /// One line back for the command just run ("ok").
    virtual void answer(const std::string& text) = 0;
    /// The command could not run: `problem` is a sentence without the "error: " prefix.
    virtual void fail(const std::string& problem) = 0;
    /// `dump -`: the state dump's JSON, one line.
    virtual void giveDump(const std::string& json) = 0;
    /// `quit`: the host answers (or refuses) and ends when it can.
    virtual void quit() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};

} // namespace runner
