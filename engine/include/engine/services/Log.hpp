#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// printf-style formatting into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

/// The debug log: one sink for the whole process. Every line is kept in memory (tests and the
/// automation dump read it), echoed to stderr when asked, and copied to a file when one is set.
/// Safe to call from any thread.
class Log {
public:
    static void write(const std::string& line);
    /// `tag: message`.
    static void writeTagged(const char* tag, const std::string& message);

    static std::vector<std::string> lines();
    static std::size_t lineCount();
    /// Lines from index `first` on.
    static std::vector<std::string> linesFrom(std::size_t first);
    static bool contains(const std::string& fragment);
    static void clear();

    static void setEcho(bool echoToStderr);
    /// Also appends every line to `path` (empty turns it off). False when it cannot be opened.
    static bool setFile(const std::string& path);
};

/// printf-style debug line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// printf-style debug line under a tag.
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace engine
