#pragma once

#include "engine/services/Log.hpp"
#include "engine/services/SettingsStore.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace settings_test {

using Value = engine::SettingsStore::Value;
using Entries = std::map<std::string, Value>;

/// A fresh folder under the test temp directory, removed (made writable first) afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = ::testing::TempDir() + "lumi-settings-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !root_.empty(); }
    const std::string& root() const { return root_; }
    std::string path(const std::string& name) const { return root_ + "/" + name; }

    /// Names of everything directly inside `folder` (the root when empty), sorted.
    std::vector<std::string> names(const std::string& folder = {}) const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? root_ : folder, ec)) {
            out.push_back(entry.path().filename().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string root_;
};

/// The fixture of a test about one settings file: a fresh folder and the file's path in it, the
/// file not yet written. `Base` is ::testing::TestWithParam<...> for a table of cases.
template <typename Base = ::testing::Test> class SettingsFileTest : public Base {
protected:
    TempFolder folder;
    std::string file;

    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        file = folder.path("settings.xml");
    }
};

inline std::string readBytes(const std::string& path) {
    std::string out;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
        char buffer[16384];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
            out.append(buffer, n);
        }
        std::fclose(in);
    }
    return out;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Same type and, for floats, the same bits (so NaN equals NaN and -0.0 differs from 0.0).
inline bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

inline ::testing::AssertionResult sameEntries(const Entries& expected, const Entries& actual) {
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure()
               << "expected " << expected.size() << " entries, got " << actual.size();
    }
    for (const auto& [key, value] : expected) {
        const auto it = actual.find(key);
        if (it == actual.end()) {
            return ::testing::AssertionFailure() << "missing key of " << key.size() << " bytes";
        }
        if (!sameValue(value, it->second)) {
            return ::testing::AssertionFailure() << "different value for key of " << key.size() << " bytes";
        }
    }
    return ::testing::AssertionSuccess();
}

/// Log lines written since `first` (an earlier Log::lineCount()).
inline std::vector<std::string> logSince(std::size_t first) {
    return engine::Log::linesFrom(first);
}

/// How a child process of runInChild ended, and the lines it reported.
struct ChildOutcome {
    bool finishedInTime = false;
    /// Exit status 0 (the body ran to its end).
    bool exitedCleanly = false;
    std::string how;
    std::vector<std::string> lines;

    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    /// The reported lines starting with `prefix`, the prefix taken off.
    std::vector<std::string> withPrefix(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                out.push_back(line.substr(prefix.size()));
            }
        }
        return out;
    }
};

/// Runs `body` in a forked child and collects the lines it returns (one report per line). The
/// child may take at most `bound` of wall-clock time and is killed after that, so code that
/// would block forever fails the test instead of hanging it; its address space is capped a
/// gigabyte above what it starts with, so a read without bound dies quickly instead of filling
/// the machine.
inline ChildOutcome runInChild(std::chrono::milliseconds bound,
                               const std::function<std::vector<std::string>()>& body) {
    ChildOutcome outcome;
    int fds[2];
    if (::pipe(fds) != 0) {
        outcome.how = "no pipe";
        return outcome;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        outcome.how = "no fork";
        ::close(fds[0]);
        ::close(fds[1]);
        return outcome;
    }
    if (child == 0) {
        ::close(fds[0]);
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) {
                pages = 0;
            }
            std::fclose(statm);
        }
        if (pages > 0) {
            const rlim_t cap =
                static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{1} << 30);
            const rlimit limit{cap, cap};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        // Nothing may leave the body: the child must never go back into the test framework and run
        // the remaining tests a second time.
        std::string text;
        try {
            for (const std::string& line : body()) {
                text += line + "\n";
            }
        } catch (...) {
            ::_exit(4);
        }
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) {
                ::_exit(3);
            }
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::string text;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd ready{fds[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            break;
        }
        char chunk[4096];
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            outcome.finishedInTime = true;
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (!outcome.finishedInTime) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.exitedCleanly = outcome.finishedInTime && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.how = !outcome.finishedInTime
                      ? "still running after " + std::to_string(bound.count()) + " ms, killed"
                  : WIFSIGNALED(status)      ? "killed by signal " + std::to_string(WTERMSIG(status))
                  : WEXITSTATUS(status) == 4 ? std::string("ended by an exception")
                                             : "exited with status " + std::to_string(WEXITSTATUS(status));
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        outcome.lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return outcome;
}

} // namespace settings_test
