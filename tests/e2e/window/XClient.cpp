/*
 * Drives a window on an X display through Xlib and XTEST calls looked up at run time. The
 * constructor loads both libraries, resolves the calls, opens the display and checks for XTEST; a
 * failure on the way leaves a message in problem_ and connected() false. waitForWindow() then
 * remembers the title and the window it found, and geometry() and moveResize() go through
 * current(), which searches by that title again if the window is gone. The other methods use the
 * display without checking it, so connected() has to be true before they are called.
 */
#include "e2e/window/XClient.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <thread>

// XTEST's client calls, as libXtst exports them (its header is not part of the build's packages).
using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
using FakeButton = int (*)(Display*, unsigned int, int, unsigned long);
using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);
using QueryXTest = int (*)(Display*, int*, int*, int*, int*);

namespace e2e {

namespace {

// Windows come and go while the tree is walked (a window manager's frames): a call on one that
// is gone fails, and that is no reason to end the test program, which Xlib's default handler does.
int ignoreXError(Display*, XErrorEvent*) {
    // Xlib ignores this value. The failed call still reports the failure through its own return
    // value, which find(), current() and geometry() test.
    return 0;
}

} // namespace

// Holds the library handles, the connection and the resolved calls, which keeps Xlib's types out
// of the header. decltype takes only each function's type from Xlib.h, so nothing here needs
// linking against libX11.
struct XClient::Library {
    void* x11 = nullptr;
    void* xtst = nullptr;
    Display* display = nullptr;
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XDefaultRootWindow) rootWindow = nullptr;
    decltype(&XQueryTree) queryTree = nullptr;
    decltype(&XFetchName) fetchName = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XGetWindowAttributes) attributes = nullptr;
    decltype(&XTranslateCoordinates) translate = nullptr;
    decltype(&XMoveResizeWindow) moveResizeWindow = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XStringToKeysym) keysym = nullptr;
    decltype(&XKeysymToKeycode) keycode = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) property = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    FakeMotion fakeMotion = nullptr;
    FakeButton fakeButton = nullptr;
    FakeKey fakeKey = nullptr;
    QueryXTest queryXTest = nullptr;

    // The pointer type is deduced from `out`, so each member gets its own signature. A name the
    // library lacks leaves null, which the constructor checks for all members together.
    template <typename Function> void load(void* library, Function& out, const char* name) {
        out = reinterpret_cast<Function>(::dlsym(library, name));
    }

    /// The first shown window titled `title` at or under `window`, or 0.
    Window find(Window window, const std::string& title) {
        char* name = nullptr;
        if (fetchName(display, window, &name) != 0 && name != nullptr) {
            // Compared before the name is freed, because the string belongs to Xlib.
            const bool match = title == name;
            free(name);
            XWindowAttributes seen{};
            // A window with the right title that is not viewable, itself or through an unmapped
            // ancestor, does not count; the search goes on among its children.
            if (match && attributes(display, window, &seen) != 0 && seen.map_state == IsViewable) {
                return window;
            }
        }
        // The search is depth first, and X wants somewhere to put the root and parent although
        // neither is used here.
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // This also fails when the window vanished after its parent listed it; the branch then
        // counts as holding no match.
        if (queryTree(display, window, &root, &parent, &children, &count) == 0) {
            return 0;
        }
        Window found = 0;
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            found = find(children[i], title);
        }
        // The list is freed only after the loop, which still reads it between the recursive calls.
        if (children != nullptr) {
            free(children);
        }
        return found;
    }
};

XClient::XClient(const std::string& display) : x_(std::make_unique<Library>()) {
    Library& x = *x_;
    x.x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    x.xtst = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x.x11 == nullptr || x.xtst == nullptr) {
        problem_ = std::string("cannot load the X libraries: ") + ::dlerror();
        return;
    }
    x.load(x.x11, x.openDisplay, "XOpenDisplay");
    x.load(x.x11, x.closeDisplay, "XCloseDisplay");
    x.load(x.x11, x.rootWindow, "XDefaultRootWindow");
    x.load(x.x11, x.queryTree, "XQueryTree");
    x.load(x.x11, x.fetchName, "XFetchName");
    x.load(x.x11, x.free, "XFree");
    x.load(x.x11, x.attributes, "XGetWindowAttributes");
    x.load(x.x11, x.translate, "XTranslateCoordinates");
    x.load(x.x11, x.moveResizeWindow, "XMoveResizeWindow");
    x.load(x.x11, x.sync, "XSync");
    x.load(x.x11, x.keysym, "XStringToKeysym");
    x.load(x.x11, x.keycode, "XKeysymToKeycode");
    x.load(x.x11, x.internAtom, "XInternAtom");
    x.load(x.x11, x.property, "XGetWindowProperty");
    x.load(x.x11, x.setErrorHandler, "XSetErrorHandler");
    x.load(x.xtst, x.fakeMotion, "XTestFakeMotionEvent");
    x.load(x.xtst, x.fakeButton, "XTestFakeButtonEvent");
    x.load(x.xtst, x.fakeKey, "XTestFakeKeyEvent");
    x.load(x.xtst, x.queryXTest, "XTestQueryExtension");
    // One null pointer is enough to refuse the client, so the methods can call through these
    // members without testing each.
    if (x.openDisplay == nullptr || x.closeDisplay == nullptr || x.rootWindow == nullptr ||
        x.queryTree == nullptr || x.fetchName == nullptr || x.free == nullptr || x.attributes == nullptr ||
        x.translate == nullptr || x.moveResizeWindow == nullptr || x.sync == nullptr || x.keysym == nullptr ||
        x.keycode == nullptr || x.internAtom == nullptr || x.property == nullptr ||
        x.setErrorHandler == nullptr || x.fakeMotion == nullptr || x.fakeButton == nullptr ||
        x.fakeKey == nullptr || x.queryXTest == nullptr) {
        problem_ = "the X libraries lack a call this test needs";
        return;
    }
    // The handler is one for the whole process, not for this connection, and it stays in place
    // after the client is destroyed.
    x.setErrorHandler(ignoreXError);
    x.display = x.openDisplay(display.c_str());
    if (x.display == nullptr) {
        problem_ = "cannot open the display " + display;
        return;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (x.queryXTest(x.display, &event, &error, &major, &minor) == 0) {
        problem_ = "the display " + display + " has no XTEST extension";
        // Closing and clearing the display makes connected() false and keeps the destructor from
        // closing it a second time.
        x.closeDisplay(x.display);
        x.display = nullptr;
    }
}

// The connection is closed first, since closeDisplay points into libX11 and may not be called once
// that library is unloaded.
XClient::~XClient() {
    if (x_->display != nullptr) {
        x_->closeDisplay(x_->display);
    }
    if (x_->xtst != nullptr) {
        ::dlclose(x_->xtst);
    }
    if (x_->x11 != nullptr) {
        ::dlclose(x_->x11);
    }
}

bool XClient::connected() const {
    return x_->display != nullptr;
}

// Searches the whole tree from the root every 20 ms. The search comes before the deadline check,
// so even a wait of 0 seconds looks once. A client without a display returns false at once.
bool XClient::waitForWindow(const std::string& title, double wallSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // Kept for current(), which needs the title to find a replacement window later.
    title_ = title;
    while (connected()) {
        window_ = x_->find(x_->rootWindow(x_->display), title);
        if (window_ != 0 || std::chrono::steady_clock::now() >= deadline) {
            return window_ != 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool XClient::windowManagerRuns() {
    // True asks only for an atom that already exists: if no client ever named it on this server,
    // None comes back and no manager can have set the property.
    const Atom check = x_->internAtom(x_->display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = x_->property(x_->display, x_->rootWindow(x_->display), check, 0, 1, False, XA_WINDOW,
                                    &type, &format, &count, &after, &data);
    if (data != nullptr) {
        x_->free(data);
    }
    // Reading a property that is absent still succeeds, only with no items, so the count has to be
    // checked as well.
    return status == Success && count > 0;
}

unsigned long XClient::current() {
    // SDL makes its window again when a renderer needs other visuals (OpenGL's), so the one found
    // first may be gone: then the new one of the same title is the window.
    XWindowAttributes seen{};
    // A failed attribute call is the sign that the remembered window no longer exists. The result
    // may still be 0 when no shown window has the title at this moment.
    if (window_ == 0 || x_->attributes(x_->display, window_, &seen) == 0) {
        window_ = x_->find(x_->rootWindow(x_->display), title_);
    }
    return window_;
}

XClient::Geometry XClient::geometry() {
    Geometry where;
    XWindowAttributes seen{};
    // The attributes are read again although current() may just have done so, because the window
    // can disappear in between; the answer is then all zeros.
    if (current() == 0 || x_->attributes(x_->display, window_, &seen) == 0) {
        return where;
    }
    Window child = 0;
    // The window's own x and y are relative to its parent, which may be a window manager's frame,
    // so its corner (0, 0) is translated to root coordinates instead.
    x_->translate(x_->display, window_, x_->rootWindow(x_->display), 0, 0, &where.x, &where.y, &child);
    where.width = seen.width;
    where.height = seen.height;
    return where;
}

void XClient::moveResize(int x, int y, int width, int height) {
    x_->moveResizeWindow(x_->display, current(), x, y, static_cast<unsigned int>(width),
                         static_cast<unsigned int>(height));
    // Waits until the server has processed the request. A window manager may take the request over
    // and carry it out later, so only without one is the new size in place here.
    x_->sync(x_->display, False);
}

// The pointer is moved before the button changes, so the event lands at (x, y) for a press and a
// release alike. A click takes two calls, the first with `press` true, the second with false.
void XClient::pointerButton(int x, int y, bool press) {
    // Screen -1 means the screen the pointer is on now, and the final 0 asks for no delay.
    x_->fakeMotion(x_->display, -1, x, y, 0);
    x_->fakeButton(x_->display, Button1, press ? True : False, 0);
    x_->sync(x_->display, False);
}

void XClient::tapKey(const char* name) {
    // XTEST takes keycodes, which depend on the server's keyboard map, so the name goes through
    // its keysym first: "F11" to a keysym, then to the key that carries it.
    const unsigned int key = x_->keycode(x_->display, x_->keysym(name));
    x_->fakeKey(x_->display, key, True, 0);
    x_->fakeKey(x_->display, key, False, 0);
    x_->sync(x_->display, False);
}

} // namespace e2e
