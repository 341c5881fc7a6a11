/*
 * Runs a program as a child process and exchanges lines of text with it over three pipes. The
 * constructor spawns it, send() writes to its input, and readLine() hands out its output while it
 * also empties the error pipe. Text that has arrived but was not yet asked for waits in two
 * buffers shared by the calls. finish() comes last: it closes the input, gathers the rest and
 * reaps the child. run() does all of this in one call.
 */
#include "RunnerProcess.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

std::string RunnerProcess::binary() {
#ifdef LUMI_RUNNER_PATH
    return LUMI_RUNNER_PATH;
#else
    return std::string(LUMI_BINARY_DIR) + "/platform/lumirelle";
#endif
}

std::string RunnerProcess::makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumirelle-e2e-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the string itself becomes the folder's name. A failure
    // gives an empty string, which callers can test for.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

RunnerProcess::RunnerProcess(const std::vector<std::string>& args, const std::vector<std::string>& unsetEnv,
                             const std::vector<std::string>& setEnv) {
    int inPipe[2], outPipe[2], errPipe[2];
    // Without O_CLOEXEC the child would also inherit the parent's ends, and by holding the write
    // end of its own input it would never see that input end. The copies made by dup2 lose the
    // flag and so survive the exec.
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 ||
        ::pipe2(errPipe, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);

    const std::string program = binary();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool drop = false;
        for (const std::string& unset : unsetEnv) {
            drop = drop || unset == name;
        }
        for (const std::string& set : setEnv) {
            // A variable that is set anew loses its inherited entry, so the name does not appear
            // twice. Whole names are compared: unsetting DISPLAY leaves WAYLAND_DISPLAY alone.
            drop = drop || set.substr(0, set.find('=')) == name;
        }
        if (!drop) {
            environment.push_back(text);
        }
    }
    environment.insert(environment.end(), setEnv.begin(), setEnv.end());
    // Pointers are taken only once the list is complete, because a growing vector may move its
    // strings.
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid_ = -1;
    }
    // The child's ends must be closed here too. While the parent held a write end of the output
    // pipe, reading it would never reach the end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
    err_ = errPipe[0];
}

RunnerProcess::~RunnerProcess() {
    // Reaps a child that the test did not finish itself; after finish() the id is -1 and this is
    // skipped.
    if (pid_ > 0) {
        finish(10000);
    }
    for (int fd : {in_, out_, err_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool RunnerProcess::send(const std::string& line) {
    if (in_ < 0) {
        return false;
    }
    const std::string text = line + "\n";
    std::size_t sent = 0;
    while (sent < text.size()) {
        // A pipe may take only part of a long line, so the loop goes on from the first unsent
        // byte.
        const ssize_t n = ::write(in_, text.data() + sent, text.size() - sent);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool RunnerProcess::readErrChunk() {
    char chunk[4096];
    const ssize_t n = ::read(err_, chunk, sizeof chunk);
    if (n <= 0) {
        ::close(err_);
        err_ = -1;
        return false;
    }
    errBuffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

void RunnerProcess::drainErr() {
    // Keep the error pipe from filling up while the test reads standard output.
    pollfd ready{err_, POLLIN, 0};
    // The zero timeout makes this take what is there and return without waiting.
    while (err_ >= 0 && ::poll(&ready, 1, 0) > 0 && readErrChunk()) {
    }
}

std::optional<std::string> RunnerProcess::readLine(int timeoutMs) {
    // One deadline covers the whole call, so output that trickles in without a newline cannot
    // extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // One read may bring several lines; later calls take them from the buffer before they
        // touch the pipe.
        if (const std::size_t newline = outBuffer_.find('\n'); newline != std::string::npos) {
            std::string line = outBuffer_.substr(0, newline);
            outBuffer_.erase(0, newline + 1);
            return line;
        }
        if (outEnded_ || out_ < 0) {
            return std::nullopt;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        const int ready = ::poll(fds, err_ >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            return std::nullopt;
        }
        // A child blocked on a full error pipe would never send the awaited line.
        if (err_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
            drainErr();
        }
        // A hang-up is read as well: the read picks up any last bytes, and one that returns
        // nothing marks the end.
        if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
            char chunk[65536];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) {
                outEnded_ = true;
            } else {
                outBuffer_.append(chunk, static_cast<std::size_t>(n));
            }
        }
    }
}

std::string RunnerProcess::ask(const std::string& line) {
    if (!send(line)) {
        return "";
    }
    return readLine().value_or("");
}

RunnerProcess::Result RunnerProcess::finish(int timeoutMs) {
    Result result;
    // End of input is what tells a child that reads its script from there to stop.
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string out;
    while (auto line = readLine(timeoutMs)) {
        out += *line + "\n";
        if (std::chrono::steady_clock::now() > deadline) {
            break;
        }
    }
    // Text after the last newline is never returned by readLine(), so it is added here.
    out += outBuffer_;
    outBuffer_.clear();
    // Standard output is closed: the program is on its way out. Collect its error text.
    while (err_ >= 0) {
        pollfd ready{err_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0 || !readErrChunk()) {
            break;
        }
    }
    if (pid_ > 0) {
        int status = 0;
        pid_t waited = ::waitpid(pid_, &status, WNOHANG);
        if (waited == 0 && std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
        }
        if (waited == 0) {
            waited = ::waitpid(pid_, &status, 0);
        }
        // An exit by signal has no exit code, so the result keeps its -1.
        if (waited == pid_ && WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        }
        pid_ = -1;
    }
    result.out = std::move(out);
    result.err = std::move(errBuffer_);
    return result;
}

RunnerProcess::Result RunnerProcess::run(const std::vector<std::string>& args, const std::string& input,
                                         const std::vector<std::string>& unsetEnv,
                                         const std::vector<std::string>& setEnv) {
    RunnerProcess process(args, unsetEnv, setEnv);
    if (!input.empty()) {
        // send() adds a newline of its own, so one at the end is cut: "quit\n" arrives as one
        // line, not as "quit" and an empty line.
        process.send(input.back() == '\n' ? input.substr(0, input.size() - 1) : input);
    }
    return process.finish();
}

} // namespace e2e
