/*
 * Formats printf-style messages and stores them in one process-wide, bounded list of lines,
 * echoing to stderr and a file when those are set. The free log functions format first and then go
 * through Log::write, where the mutex is taken. Readers fetch lines by absolute index, which keeps
 * counting up when old lines are dropped or cleared.
 */
#include "engine/services/Log.hpp"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {

namespace {

// Long runs log every touch move; keep a bounded window so memory stays flat. Line indexes stay
// absolute, so readers that remember where they stopped keep working.
constexpr std::size_t kKeptLines = 100000;

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::size_t firstIndex = 0;
    bool echo = false;
    std::FILE* file = nullptr;
};

// Built on first use, so logging also works from other static initialisers.
LogState& state() {
    static LogState s;
    return s;
}

} // namespace

std::string formatStringV(const char* format, va_list args) {
    va_list copy;
    // Formatting may take two passes and the first uses up its va_list, so it runs on a copy.
    va_copy(copy, args);
    char small[512];
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) {
        return {};
    }
    // vsnprintf's count leaves out the terminator: 511 characters fit the 512-byte buffer, 512 do
    // not.
    if (static_cast<std::size_t>(needed) < sizeof small) {
        return std::string(small, static_cast<std::size_t>(needed));
    }
    // One extra byte for the terminator, trimmed off again below.
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(needed));
    return out;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = formatStringV(format, args);
    va_end(args);
    return out;
}

void Log::write(const std::string& line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.push_back(line);
    if (s.lines.size() > kKeptLines) {
        s.lines.pop_front();
        // Moves with the dropped line, so the remaining ones keep their absolute indexes.
        ++s.firstIndex;
    }
    if (s.echo) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (s.file != nullptr) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushed per line, so lines already logged are not lost in the stdio buffer if the
        // process crashes.
        std::fflush(s.file);
    }
}

void Log::writeTagged(const char* tag, const std::string& message) {
    write(std::string(tag) + ": " + message);
}

std::vector<std::string> Log::lines() {
    return linesFrom(0);
}

std::size_t Log::lineCount() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.firstIndex + s.lines.size();
}

std::vector<std::string> Log::linesFrom(std::size_t first) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // With firstIndex 100, asking from 150 skips 50 kept lines; asking from 40 starts at the
    // oldest one kept.
    const std::size_t start = first > s.firstIndex ? first - s.firstIndex : 0;
    if (start >= s.lines.size()) {
        return {};
    }
    return {s.lines.begin() + static_cast<std::ptrdiff_t>(start), s.lines.end()};
}

bool Log::contains(const std::string& fragment) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& line : s.lines) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Counts the cleared lines as passed, so lineCount does not go back and a reader's saved index
    // stays valid.
    s.firstIndex += s.lines.size();
    s.lines.clear();
}

void Log::setEcho(bool echoToStderr) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echoToStderr;
}

bool Log::setFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    // An empty path just turns file logging off, which counts as success.
    if (path.empty()) {
        return true;
    }
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Log::write(formatStringV(format, args));
    va_end(args);
}

void logTagged(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Log::writeTagged(tag, formatStringV(format, args));
    va_end(args);
}

} // namespace engine
