/*
 * Runs Xvfb as a child process for as long as the object lives. The constructor hands it the write
 * end of a pipe and blocks until the display number comes back through it; the destructor ends the
 * child and reaps it. When no number arrives, name_ stays empty, which is what available()
 * reports.
 */
#include "VirtualDisplay.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace e2e {

VirtualDisplay::VirtualDisplay() {
    int ready[2];
    if (::pipe(ready) != 0) {
        return;
    }
    ::fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    // Xvfb writes the display number it picked to this descriptor once it accepts clients.
    const std::string fd = std::to_string(ready[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd",   fd,          "-screen",
                                     "0",    "1024x1280x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // These pointers lead into args, which must stay unchanged until the spawn.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (!spawned) {
        // Keeps the destructor from signalling a process that was never started.
        pid_ = -1;
        ::close(ready[0]);
        return;
    }
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    // The parent has closed its write end, so an Xvfb that dies early ends the input and read()
    // gives 0, without waiting out the 20 seconds. The bytes "99" and a newline become ":99".
    while (::poll(&wait, 1, 20000) > 0) {
        char c = 0;
        const ssize_t n = ::read(ready[0], &c, 1);
        if (n <= 0 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(ready[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace e2e
