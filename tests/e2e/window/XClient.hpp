#pragma once
// A test's own connection to an X display, doing what a person does to a window: finding it by its
// title, reading where it is, resizing it, and moving the pointer, clicking and pressing keys
// through the XTEST extension (real input the X server routes, not events made up for one
// program). The X libraries are loaded when the client connects, so the tests link none of them.

#include <memory>
#include <optional>
#include <string>

namespace e2e {

class XClient {
public:
    /// A window's place on the screen, its client area in screen pixels.
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Geometry&) const = default;
    };

    /// Connects to `display`; connected() says whether it could (libX11 and libXtst loaded, the
    /// display open, XTEST on it).
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const;
    /// What went wrong connecting, for a failure message.
    const std::string& problem() const { return problem_; }

    /// Waits, at most `wallSeconds`, for a shown window titled `title`; true when there is one.
    bool waitForWindow(const std::string& title, double wallSeconds);
    /// Whether a window manager announces itself on the root window.
    bool windowManagerRuns();
    /// Where that window is now.
    Geometry geometry();
    /// Moves and resizes that window as a user dragging it and its corner would.
    void moveResize(int x, int y, int width, int height);
    /// Moves the pointer to screen pixel (x, y) and presses (or releases) the left button there.
    void pointerButton(int x, int y, bool press);
    /// Presses and releases the key of the X keysym `name` ("F11").
    void tapKey(const char* name);

private:
    /// The window titled as waited for, found again when the one found before is gone.
    unsigned long current();

    struct Library;
    std::unique_ptr<Library> x_;
    std::string problem_;
    std::string title_;
    unsigned long window_ = 0;
};

} // namespace e2e
