#include "BoundedProcess.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace {

// Appends what can be read from `fd` now; closes it and sets it to -1 at its end.
void readAvailable(int& fd, std::string& into) {
    char chunk[65536];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
        into.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

BoundedProcess::Result BoundedProcess::run(const std::vector<std::string>& argv,
                                           const std::string& workingFolder, std::chrono::seconds bound) {
    Result result;
    int outPipe[2], errPipe[2];
    if (argv.empty() || ::pipe2(outPipe, O_CLOEXEC) != 0) {
        return result;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    int out = outPipe[0];
    int err = errPipe[0];
    // A pid stays ours until it is reaped, so the descriptor names this child and no other. (The
    // system call directly: glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage.)
    const int exited = spawned == 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    if (spawned != 0 || exited < 0) {
        if (spawned == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(out);
        ::close(err);
        return result;
    }
    result.started = true;

    // Read both streams until the child is gone, so neither pipe fills up and blocks it; a
    // helper it left behind holding a pipe open does not keep the test waiting.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    bool gone = false;
    while (!gone) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            result.killed = true;
            break;
        }
        pollfd fds[3] = {{exited, POLLIN, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
        if (::poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            ::kill(pid, SIGKILL);
            break;
        }
        gone = (fds[0].revents & POLLIN) != 0;
        if (out >= 0 && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
            readAvailable(out, result.out);
        }
        if (err >= 0 && (fds[2].revents & (POLLIN | POLLHUP)) != 0) {
            readAvailable(err, result.err);
        }
    }
    // What the child wrote before it ended is in the pipes already.
    for (int* fd : {&out, &err}) {
        std::string& into = fd == &out ? result.out : result.err;
        while (*fd >= 0) {
            pollfd ready{*fd, POLLIN, 0};
            if (::poll(&ready, 1, 0) <= 0 || std::chrono::steady_clock::now() > deadline) {
                ::close(*fd);
                *fd = -1;
                break;
            }
            readAvailable(*fd, into);
        }
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && !result.killed) {
        result.exitCode = WEXITSTATUS(status);
    }
    ::close(exited);
    return result;
}

} // namespace e2e
