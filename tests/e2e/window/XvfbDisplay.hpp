#pragma once
// A virtual X display of its own for one test: Xvfb started on a free display number with a screen
// of the size the test asks for, and optionally a window manager (openbox) on it. Both are waited
// for by what they announce (the display number Xvfb writes once it takes connections, the
// manager's mark on the root window), never by a fixed sleep, and both end with the object.

#include <string>
#include <sys/types.h>

namespace e2e {

class XvfbDisplay {
public:
    /// Whether Xvfb (and, for a window manager, openbox) can be run on this machine.
    static bool available();
    static bool windowManagerAvailable();

    /// Starts Xvfb with one screen of `width` x `height` at 24 bits; started() says whether it came up.
    XvfbDisplay(int width, int height);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool started() const { return !name_.empty(); }
    /// ":N", the value for DISPLAY.
    const std::string& name() const { return name_; }
    /// Starts openbox on the display and waits until it manages it; false when it did not.
    bool startWindowManager();
    /// Grabs the whole screen into the PNG at `path` (ImageMagick's import); false when it failed.
    bool grab(const std::string& path) const;

private:
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    std::string name_;
};

} // namespace e2e
