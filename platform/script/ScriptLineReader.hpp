#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace runner {

/// Cuts the bytes of a script, however they arrive, into its lines: one line of input is one line
/// out, always, so a host answers every line exactly once. A line longer than kLongestLine comes
/// out once, marked too long, as soon as it passes the limit; the rest of it, up to its newline, is
/// dropped as it arrives, so memory stays bounded by the limit whatever the input.
class ScriptLineReader {
public:
    /// A command line is a few dozen bytes; a file name makes it a few hundred.
    static constexpr std::size_t kLongestLine = std::size_t{64} * 1024;

    struct Line {
        std::string text; ///< without its newline and a carriage return before it; empty when too long
        bool tooLong = false;
    };

    /// The next bytes of the script.
    void feed(std::string_view bytes);
    /// No more bytes will come: a last line without its newline still counts.
    void finish();
    /// Takes the next whole line; false when none is complete yet.
    bool next(Line& line);

    /// The error a too-long line answers (without the "error: " prefix).
    static std::string tooLongMessage();

private:
    void endLine();

    std::deque<Line> ready_;
    std::string partial_;   ///< the start of the line still arriving
    bool skipping_ = false; ///< inside a line already handed out as too long
    bool finished_ = false;
};

} // namespace runner
