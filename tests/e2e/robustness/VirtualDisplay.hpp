#pragma once
// A virtual X display (Xvfb) for windowed runs of the game on a machine without a screen.

#include <string>
#include <sys/types.h>

namespace e2e {

class VirtualDisplay {
public:
    /// Starts Xvfb on a free display number; available() says whether it came up.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool available() const { return !name_.empty(); }
    /// ":N", for DISPLAY.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace e2e
