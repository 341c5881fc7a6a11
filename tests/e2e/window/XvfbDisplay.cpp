/*
 * Runs Xvfb, and openbox when asked, as child processes and turns Xvfb's answer into a display
 * name. The constructor forks the server and reads the display number from a pipe; name_ stays
 * empty unless a number arrived, and that is what started() reports. startWindowManager() needs a
 * started display and watches the root window through an XClient, while grab() runs ImageMagick's
 * import against the same name. The destructor ends and reaps both children.
 */
#include "e2e/window/XvfbDisplay.hpp"

#include "e2e/window/XClient.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace {

// Asks the shell, whose status is 0 when it finds the program. The name goes into the command
// unquoted, so it has to be a plain word.
bool onPath(const char* program) {
    const std::string probe = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

// The child's standard streams go nowhere: the servers' chatter is not the test's output.
void quietChild() {
    const int nothing = ::open("/dev/null", O_RDWR);
    if (nothing >= 0) {
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(nothing, STDOUT_FILENO);
        ::dup2(nothing, STDERR_FILENO);
    }
}

// Asks the child to end and blocks until it has, so no zombie is left. Setting the pid to -1 makes
// a second call do nothing.
void stop(pid_t& child) {
    // To kill(), 0 means the caller's process group and -1 every process it may signal, so neither
    // may get through.
    if (child <= 0) {
        return;
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    child = -1;
}

} // namespace

bool XvfbDisplay::available() {
    // import is what grab() runs, so a display without it would be of no use to the tests.
    return onPath("Xvfb") && onPath("import");
}

bool XvfbDisplay::windowManagerAvailable() {
    return onPath("openbox");
}

XvfbDisplay::XvfbDisplay(int width, int height) {
    int ready[2] = {-1, -1};
    if (::pipe(ready) != 0) {
        return;
    }
    // Width, height and depth in Xvfb's form: 1920 and 1080 give "1920x1080x24".
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The write end stays open across exec under the same number, so Xvfb can be told of it as
    // text.
    const std::string fd = std::to_string(ready[1]);
    server_ = ::fork();
    if (server_ == 0) {
        ::close(ready[0]);
        quietChild();
        // -displayfd: Xvfb picks a free display and writes its number once it takes connections.
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    if (server_ < 0) {
        ::close(ready[0]);
        return;
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{ready[0], POLLIN, 0};
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count());
        // The timeout is kept at 1 ms or more because a negative one would make poll() wait for
        // ever. A timeout or an interrupting signal goes back to the loop's deadline check.
        if (::poll(&wait, 1, std::max(left, 1)) <= 0) {
            continue;
        }
        char c = 0;
        const ssize_t got = ::read(ready[0], &c, 1);
        // A read of 0 means Xvfb ended without finishing the line; that end of file can only
        // arrive because the parent closed its own write end above. Normally the newline ends the
        // number: "7\n" gives ":7".
        if (got <= 0 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(ready[0]);
    if (number.empty()) {
        stop(server_);
        return;
    }
    name_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() {
    // The window manager goes first, while the server it is connected to still runs.
    stop(windowManager_);
    stop(server_);
}

bool XvfbDisplay::startWindowManager() {
    if (!started()) {
        return false;
    }
    windowManager_ = ::fork();
    if (windowManager_ == 0) {
        quietChild();
        ::setenv("DISPLAY", name_.c_str(), 1);
        ::execlp("openbox", "openbox", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (windowManager_ < 0) {
        return false;
    }
    // A manager announces itself on the root window once it manages the screen.
    XClient client(name_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Ends at once if the client could not connect. After a timeout the manager's pid is kept, so
    // the destructor still stops it.
    while (client.connected() && std::chrono::steady_clock::now() < deadline) {
        if (client.windowManagerRuns()) {
            return true;
        }
        int status = 0;
        if (::waitpid(windowManager_, &status, WNOHANG) == windowManager_) {
            // waitpid() has already reaped the child, so its pid may be given to another process
            // and stop() must not signal it.
            windowManager_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool XvfbDisplay::grab(const std::string& path) const {
    // DISPLAY is set for this one command only, leaving the test program's environment as it was.
    // The quotes keep a path with spaces in one piece.
    const std::string command = "DISPLAY=" + name_ + " import -window root '" + path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace e2e
