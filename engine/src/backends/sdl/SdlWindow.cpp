#include "engine/sdl/SdlWindow.hpp"

#include "engine/compositor/PixelKernels.hpp"
#include "engine/input/InputQueue.hpp"
#include "engine/scene/View.hpp"
#include "engine/services/Log.hpp"

#include <SDL_syswm.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine::sdl {

namespace {

// Room left above and below the window for a title bar and a panel.
constexpr int kScreenMargin = 64;
constexpr int kMinimumHeight = 256;

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

bool isFullscreenToggle(const SDL_Keysym& key) {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

KeyCode engineKey(SDL_Keycode key) {
    if (isBackKey(key)) {
        return KeyCode::Back;
    }
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    default:
        return KeyCode::Other;
    }
}

// What glGetString(GL_RENDERER) says about the OpenGL context current on this thread; "" without
// one.
std::string currentGlRenderer() {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return {};
    }
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return {};
    }
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Under X, fullscreen is a request to the window manager. With none running nobody acts on it:
// SDL takes the window for the whole screen while the X window keeps its size and place, and
// shows the top-left of a screen-sized picture in it. There the window is moved and sized by
// hand, through the X library SDL itself loaded (nothing here links it).
class XWithoutWindowManager {
public:
    explicit XWithoutWindowManager(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
            return;
        }
        library_ = SDL_LoadObject("libX11.so.6");
        if (library_ == nullptr) {
            return;
        }
        display_ = info.info.x11.display;
        window_ = info.info.x11.window;
        internAtom_ = reinterpret_cast<decltype(&XInternAtom)>(SDL_LoadFunction(library_, "XInternAtom"));
        getProperty_ =
            reinterpret_cast<decltype(&XGetWindowProperty)>(SDL_LoadFunction(library_, "XGetWindowProperty"));
        free_ = reinterpret_cast<decltype(&XFree)>(SDL_LoadFunction(library_, "XFree"));
        rootWindow_ =
            reinterpret_cast<decltype(&XDefaultRootWindow)>(SDL_LoadFunction(library_, "XDefaultRootWindow"));
        moveResize_ =
            reinterpret_cast<decltype(&XMoveResizeWindow)>(SDL_LoadFunction(library_, "XMoveResizeWindow"));
        raise_ = reinterpret_cast<decltype(&XRaiseWindow)>(SDL_LoadFunction(library_, "XRaiseWindow"));
        flush_ = reinterpret_cast<decltype(&XFlush)>(SDL_LoadFunction(library_, "XFlush"));
    }
    ~XWithoutWindowManager() {
        if (library_ != nullptr) {
            SDL_UnloadObject(library_);
        }
    }
    XWithoutWindowManager(const XWithoutWindowManager&) = delete;
    XWithoutWindowManager& operator=(const XWithoutWindowManager&) = delete;

    /// An X display with no window manager on it (one announces itself on the root window).
    bool applies() const {
        if (display_ == nullptr || internAtom_ == nullptr || getProperty_ == nullptr || free_ == nullptr ||
            rootWindow_ == nullptr || moveResize_ == nullptr || raise_ == nullptr || flush_ == nullptr) {
            return false;
        }
        const Atom check = internAtom_(display_, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None) {
            return true;
        }
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int status = getProperty_(display_, rootWindow_(display_), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
        if (data != nullptr) {
            free_(data);
        }
        return status != Success || count == 0;
    }

    void place(const SDL_Rect& where) const {
        moveResize_(display_, window_, where.x, where.y, static_cast<unsigned int>(where.w),
                    static_cast<unsigned int>(where.h));
        raise_(display_, window_);
        flush_(display_);
    }

private:
    void* library_ = nullptr;
    Display* display_ = nullptr;
    Window window_ = 0;
    decltype(&XInternAtom) internAtom_ = nullptr;
    decltype(&XGetWindowProperty) getProperty_ = nullptr;
    decltype(&XFree) free_ = nullptr;
    decltype(&XDefaultRootWindow) rootWindow_ = nullptr;
    decltype(&XMoveResizeWindow) moveResize_ = nullptr;
    decltype(&XRaiseWindow) raise_ = nullptr;
    decltype(&XFlush) flush_ = nullptr;
};
#endif

// Puts the window where SDL takes it to be, fullscreen on its display or at `windowed`, when
// nobody else will.
void placeWhereSdlBelieves(SDL_Window* window, bool fullscreen, const SDL_Rect& windowed) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const XWithoutWindowManager x(window);
    if (!x.applies()) {
        return;
    }
    SDL_Rect where = windowed;
    if (fullscreen && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &where) != 0) {
        return;
    }
    x.place(where);
#else
    (void)window;
    (void)fullscreen;
    (void)windowed;
#endif
}

bool isOpenGlPresenter(SDL_Renderer* presenter) {
    SDL_RendererInfo info;
    // "opengl", "opengles2" and "opengles" all answer glGetString.
    return presenter != nullptr && SDL_GetRendererInfo(presenter, &info) == 0 &&
           std::strncmp(info.name, "opengl", 6) == 0;
}

} // namespace

bool SdlWindow::isSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // Mesa's three CPU drivers, Google's, the generic names Mesa and Windows give a CPU context.
    constexpr std::array<std::string_view, 7> kNames = {
        "llvmpipe",       "softpipe",   "swrast", "swiftshader", "software rasterizer",
        "mesa offscreen", "gdi generic"};
    return std::any_of(kNames.begin(), kNames.end(),
                       [&lower](std::string_view name) { return lower.find(name) != std::string::npos; });
}

Rect SdlWindow::letterbox(Size window, Size design) {
    const long width = std::lround(window.width);
    const long height = std::lround(window.height);
    if (width <= 0 || height <= 0 || design.width <= 0.0f || design.height <= 0.0f) {
        return {};
    }
    // The side that runs out first gets the whole window; the other keeps the design's shape.
    const auto designWidth = static_cast<double>(design.width);
    const auto designHeight = static_cast<double>(design.height);
    long pictureWidth = width;
    long pictureHeight = height;
    if (static_cast<double>(width) * designHeight <= static_cast<double>(height) * designWidth) {
        pictureHeight =
            std::clamp(std::lround(static_cast<double>(width) * designHeight / designWidth), 1L, height);
    } else {
        pictureWidth =
            std::clamp(std::lround(static_cast<double>(height) * designWidth / designHeight), 1L, width);
    }
    // Whole pixels: an odd one left over goes to the right or bottom bar.
    const long left = (width - pictureWidth) / 2;
    const long top = (height - pictureHeight) / 2;
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(pictureWidth),
            static_cast<float>(pictureHeight)};
}

std::optional<Vec2> SdlWindow::pictureToView(Rect picture, Size design, Vec2 pixel) {
    if (picture.size.width <= 0.0f || picture.size.height <= 0.0f || pixel.x < picture.getMinX() ||
        pixel.x > picture.getMaxX() || pixel.y < picture.getMinY() || pixel.y > picture.getMaxY()) {
        return std::nullopt;
    }
    return Vec2{(pixel.x - picture.origin.x) * design.width / picture.size.width,
                (pixel.y - picture.origin.y) * design.height / picture.size.height};
}

Vec2 SdlWindow::pictureToViewClamped(Rect picture, Size design, Vec2 pixel) {
    const Vec2 inside{std::clamp(pixel.x, picture.getMinX(), picture.getMaxX()),
                      std::clamp(pixel.y, picture.getMinY(), picture.getMaxY())};
    return pictureToView(picture, design, inside).value_or(Vec2{});
}

Size SdlWindow::initialSize(const Options& options, int usableHeight) {
    const float aspect = options.designSize.width / options.designSize.height;
    float height = 0.0f;
    if (options.scale > 0.0f) {
        height = options.designSize.height * options.scale;
    } else {
        height = static_cast<float>(std::max(kMinimumHeight, usableHeight - kScreenMargin));
    }
    height = std::round(height);
    return {std::round(height * aspect), height};
}

std::unique_ptr<SdlWindow> SdlWindow::create(const Options& options, std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->designSize_ = options.designSize;
    window->backdrop_ = options.backdrop;
    // Real fingers arrive as finger events; the copies SDL would make of them as mouse events
    // would double every touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL 2 reads the window class (X) and the app id (Wayland) from these variables when video
    // starts; without them both are the program's file name, which no menu entry is named.
    if (!options.appId.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    // The name a sound server's mixer and a "screen saver held off by" notice show.
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    window->videoStarted_ = true;
    // Without a display SDL falls back to drivers that show nothing; a window nobody can see is
    // no window, unless those drivers were asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || *asked == '\0')) {
        error = std::string("only SDL's ") + driver + " video driver is available";
        return nullptr;
    }

    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable.h = static_cast<int>(options.designSize.height);
    }
    const Size size = initialSize(options, usable.h);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       static_cast<int>(size.width), static_cast<int>(size.height), flags);
    if (window->window_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!window->openPresenter(error)) {
        return nullptr;
    }
    if (options.fullscreen) {
        // Leaving fullscreen goes back to the window it would have opened as, centred.
        SDL_Rect display{0, 0, 0, 0};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window->window_)), &display);
        const int width = static_cast<int>(size.width);
        const int height = static_cast<int>(size.height);
        window->windowed_ = {display.x + (display.w - width) / 2, display.y + (display.h - height) / 2, width,
                             height};
        placeWhereSdlBelieves(window->window_, true, window->windowed_);
    }
    window->followWindowSize(nullptr);
    return window;
}

bool SdlWindow::openPresenter(std::string& error) {
    // SDL calls an OpenGL renderer accelerated whatever draws behind it. On a CPU rasteriser each
    // frame's upload and scaled copy through it costs several times what SDL's own software
    // renderer takes to scale the frame straight into the window, so that one presents instead,
    // unless a renderer was asked for by name (SDL_RENDER_DRIVER).
    const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
    const bool chosenByName = asked != nullptr && *asked != '\0';
    if (chosenByName && SDL_strcasecmp(asked, "software") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    presenter_ = SDL_CreateRenderer(window_, -1, 0);
    if (!chosenByName && isOpenGlPresenter(presenter_)) {
        const std::string glRenderer = currentGlRenderer();
        if (isSoftwareRasteriser(glRenderer)) {
            SDL_DestroyRenderer(presenter_);
            presenter_ = nullptr;
            presenterReason_ = "the OpenGL renderer is " + glRenderer + ", which draws on the CPU";
        }
    } else if (chosenByName) {
        presenterReason_ = std::string("SDL_RENDER_DRIVER=") + asked;
    }
    if (presenter_ == nullptr || presentsInSoftware()) {
        // Without a GPU the frame goes straight into the window system's own image (X's shared
        // memory): SDL's software renderer would copy it there once more through a texture of its
        // own and swizzle it on the way, which costs more than drawing it. SDL would otherwise
        // back that image with a texture of an OpenGL renderer, the same CPU rasteriser again.
        if (presenter_ != nullptr) {
            SDL_DestroyRenderer(presenter_);
            presenter_ = nullptr;
        }
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(window_) == nullptr) {
            error = SDL_GetError();
            return false;
        }
        onSurface_ = true;
    }
    return true;
}

SdlWindow::~SdlWindow() {
    if (frameTexture_ != nullptr) {
        SDL_DestroyTexture(frameTexture_);
    }
    if (presenter_ != nullptr) {
        SDL_DestroyRenderer(presenter_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindow::setIcon(const Image& icon, std::string& error) {
    if (icon.empty() || icon.pixels.size() != icon.byteCount()) {
        error = "the icon has no pixels";
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const auto rowBytes = static_cast<std::size_t>(icon.width) * 4;
    for (int y = 0; y < icon.height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    icon.pixels.data() + icon.offsetOf(0, y), rowBytes);
    }
    // SDL copies the pixels into the window system's own icon.
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

bool SdlWindow::screenSaverAllowed() {
    return SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

void SdlWindow::followScreenSaver() {
    const bool allowed = !focused_ || minimised_ ||
                         SDL_GetHintBoolean(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, SDL_FALSE) == SDL_TRUE;
    if (allowed == screenSaverAllowed()) {
        return;
    }
    if (allowed) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

bool SdlWindow::presentsInSoftware() const {
    SDL_RendererInfo info;
    return presenter_ != nullptr && SDL_GetRendererInfo(presenter_, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

const char* SdlWindow::presenterName() const {
    if (onSurface_) {
        return "the window surface";
    }
    SDL_RendererInfo info;
    if (presenter_ != nullptr && SDL_GetRendererInfo(presenter_, &info) == 0) {
        return info.name;
    }
    return "none";
}

Size SdlWindow::pixelSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Rect SdlWindow::pictureRect() const {
    return letterbox(pixelSize(), designSize_);
}

bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::toggleFullscreen() {
    const bool goFull = !isFullscreen();
    if (goFull) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    if (SDL_SetWindowFullscreen(window_, goFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("window: cannot switch fullscreen: %s", SDL_GetError());
        return;
    }
    placeWhereSdlBelieves(window_, goFull, windowed_);
}

void SdlWindow::followWindowSize(View* view) {
    windowSize_ = pixelSize();
    picture_ = letterbox(windowSize_, designSize_);
    if (view != nullptr && view->getFrameSize() != picture_.size) {
        view->setFrameSize(picture_.size);
    }
}

std::optional<Vec2> SdlWindow::toView(const View* view, Vec2 pixel) const {
    const std::optional<Vec2> point = pictureToView(picture_, designSize_, pixel);
    if (!point || view == nullptr) {
        return point;
    }
    // The view's frame is the picture: its own mapping from there.
    return view->frameToView({pixel.x - picture_.origin.x, pixel.y - picture_.origin.y});
}

Vec2 SdlWindow::toViewClamped(const View* view, Vec2 pixel) const {
    const Vec2 inside{std::clamp(pixel.x, picture_.getMinX(), picture_.getMaxX()),
                      std::clamp(pixel.y, picture_.getMinY(), picture_.getMaxY())};
    return toView(view, inside).value_or(pictureToViewClamped(picture_, designSize_, pixel));
}

int SdlWindow::fingerId(SDL_FingerID finger, bool claim) {
    const auto it = fingers_.find(finger);
    if (it != fingers_.end()) {
        return it->second;
    }
    if (!claim) {
        return -1;
    }
    // Lowest free id from 1 up: id 0 is the mouse.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers_[finger] = id;
    return id;
}

SdlWindow::Lifecycle SdlWindow::pumpEvents(InputQueue& input, View* view) {
    Lifecycle happened;
    followWindowSize(view);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            happened.quit = true;
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            happened.enteredBackground = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            happened.willEnterForeground = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window, input, view, happened);
            // Whatever the window system shows after this, it need not be the last frame.
            showsFrame_ = showsFrame_ && !happened.repaint;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            handleMouseEvent(event, input, view);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFingerEvent(event.tfinger, input, view);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKeyEvent(event.key, input, happened);
            break;
        default:
            break;
        }
    }
    return happened;
}

void SdlWindow::handleWindowEvent(const SDL_WindowEvent& event, InputQueue& input, View* view,
                                  Lifecycle& happened) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
        happened.repaint = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!minimised_) {
            minimised_ = true;
            happened.enteredBackground = true;
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        happened.repaint = true;
        if (minimised_) {
            minimised_ = false;
            happened.willEnterForeground = true;
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A new size is a new letterbox, for the touches still in the queue too.
        followWindowSize(view);
        happened.repaint = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        // A finger or button held while the window loses focus never sees its release.
        if (mouseDown_) {
            mouseDown_ = false;
            input.pushTouch(TouchPhase::Cancelled, 0, lastMouseView_);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
    default:
        break;
    }
    followScreenSaver();
}

void SdlWindow::handleMouseEvent(const SDL_Event& event, InputQueue& input, const View* view) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
            !mouseDown_) {
            // A press on a bar touches nothing, and its drag and release are not a touch either.
            const std::optional<Vec2> point =
                toView(view, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            if (point) {
                mouseDown_ = true;
                lastMouseView_ = *point;
                input.pushTouch(TouchPhase::Began, 0, lastMouseView_);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
            lastMouseView_ =
                toViewClamped(view, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            input.pushTouch(TouchPhase::Moved, 0, lastMouseView_);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            mouseDown_ = false;
            lastMouseView_ =
                toViewClamped(view, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            input.pushTouch(TouchPhase::Ended, 0, lastMouseView_);
        }
        break;
    default:
        break;
    }
}

void SdlWindow::handleFingerEvent(const SDL_TouchFingerEvent& event, InputQueue& input, const View* view) {
    // Finger positions are fractions of the window.
    const Vec2 pixel{event.x * windowSize_.width, event.y * windowSize_.height};
    if (event.type == SDL_FINGERDOWN) {
        // A finger that lands on a bar is not claimed, so its moves and lift are ignored too.
        const std::optional<Vec2> point = toView(view, pixel);
        if (point) {
            input.pushTouch(TouchPhase::Began, fingerId(event.fingerId, true), *point);
        }
        return;
    }
    const int id = fingerId(event.fingerId, false);
    if (id < 0) {
        return;
    }
    // Once down, a finger that slides onto a bar goes on at the picture's edge.
    const Vec2 point = toViewClamped(view, pixel);
    if (event.type == SDL_FINGERMOTION) {
        input.pushTouch(TouchPhase::Moved, id, point);
    } else {
        input.pushTouch(TouchPhase::Ended, id, point);
        fingers_.erase(event.fingerId);
    }
}

void SdlWindow::handleKeyEvent(const SDL_KeyboardEvent& event, InputQueue& input, Lifecycle& happened) {
    const bool down = event.type == SDL_KEYDOWN;
    if (isFullscreenToggle(event.keysym)) {
        // The release and repeats of the toggle are not game input either.
        if (down && event.repeat == 0) {
            if (askBeforeLeavingFullscreen_ && isFullscreen()) {
                happened.leaveFullscreenAsked = true;
            } else {
                toggleFullscreen();
            }
        }
        return;
    }
    if (event.keysym.sym == SDLK_F1) {
        happened.helpKey = happened.helpKey || (down && event.repeat == 0);
        return;
    }
    if (event.repeat == 0) {
        input.pushKey(engineKey(event.keysym.sym), down);
    }
}

void SdlWindow::present(SDL_Surface* frame) {
    if (onSurface_) {
        presentOnSurface(frame);
    } else {
        presentThroughRenderer(frame);
    }
}

namespace {

/// A surface over the caller's rows of 4-byte pixels, no copy; nullptr when SDL cannot make one.
SDL_Surface* surfaceOver(const std::uint8_t* pixels, int width, int height, bool blueFirst) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels), width, height, 32, width * 4,
                                              blueFirst ? SDL_PIXELFORMAT_ARGB8888
                                                        : SDL_PIXELFORMAT_ABGR8888);
}

} // namespace

void SdlWindow::present(const std::uint8_t* pixels, int width, int height, bool blueFirst) {
    SDL_Surface* frame = surfaceOver(pixels, width, height, blueFirst);
    if (frame != nullptr) {
        present(frame);
        SDL_FreeSurface(frame);
    }
}

void SdlWindow::presentChanged(const std::uint8_t* pixels, int width, int height, bool blueFirst,
                               std::span<const SDL_Rect> changed) {
    if (!onSurface_) {
        // A GPU scales and shows the whole frame each time anyway.
        present(pixels, width, height, blueFirst);
        return;
    }
    SDL_Surface* frame = surfaceOver(pixels, width, height, blueFirst);
    if (frame == nullptr) {
        return;
    }
    if (!presentChangedOnSurface(frame, changed)) {
        presentOnSurface(frame);
    }
    SDL_FreeSurface(frame);
}

void SdlWindow::presentThroughRenderer(SDL_Surface* frame) {
    if (frame == nullptr) {
        SDL_SetRenderDrawColor(presenter_, backdrop_.r, backdrop_.g, backdrop_.b, 255);
        SDL_RenderClear(presenter_);
        SDL_RenderPresent(presenter_);
        return;
    }
    if (frameTexture_ == nullptr || frameWidth_ != frame->w || frameHeight_ != frame->h) {
        if (frameTexture_ != nullptr) {
            SDL_DestroyTexture(frameTexture_);
        }
        textureFormat_ = frame->format->format;
        frameTexture_ =
            SDL_CreateTexture(presenter_, textureFormat_, SDL_TEXTUREACCESS_STREAMING, frame->w, frame->h);
        if (frameTexture_ == nullptr) {
            log("window: cannot make the frame texture: %s", SDL_GetError());
            return;
        }
        // Smooth when the window is not at one pixel per design point; exact at 1:1.
        SDL_SetTextureScaleMode(frameTexture_, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
        frameWidth_ = frame->w;
        frameHeight_ = frame->h;
    }
    if (textureFormat_ == frame->format->format) {
        SDL_UpdateTexture(frameTexture_, nullptr, frame->pixels, frame->pitch);
    } else {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(frameTexture_, nullptr, &pixels, &pitch) != 0) {
            return;
        }
        SDL_ConvertPixels(frame->w, frame->h, frame->format->format, frame->pixels, frame->pitch,
                          textureFormat_, pixels, pitch);
        SDL_UnlockTexture(frameTexture_);
    }
    // The renderer's output is in real pixels, which may be more than the window's (high density).
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(presenter_, &outputWidth, &outputHeight) != 0) {
        return;
    }
    const Rect picture =
        letterbox({static_cast<float>(outputWidth), static_cast<float>(outputHeight)}, designSize_);
    const SDL_Rect where = placeFrame(frame, picture);
    SDL_SetRenderDrawColor(presenter_, backdrop_.r, backdrop_.g, backdrop_.b, 255);
    SDL_RenderClear(presenter_);
    if (where.w > 0 && where.h > 0) {
        SDL_RenderCopy(presenter_, frameTexture_, nullptr, &where);
    }
    SDL_RenderPresent(presenter_);
}

SDL_Rect SdlWindow::placeFrame(const SDL_Surface* frame, const Rect& picture) {
    SDL_Rect where{static_cast<int>(picture.origin.x), static_cast<int>(picture.origin.y),
                   static_cast<int>(picture.size.width), static_cast<int>(picture.size.height)};
    // A frame drawn for this window is its picture to a pixel, give or take the rounding of a
    // side: shown at its own size it is a copy, where stretching it by a pixel would filter it all.
    if (std::abs(frame->w - where.w) <= 1 && std::abs(frame->h - where.h) <= 1) {
        where.w = frame->w;
        where.h = frame->h;
    }
    return where;
}

void SdlWindow::copyFrameRows(const SDL_Surface* frame, SDL_Surface* surface, const SDL_Rect& from,
                              const SDL_Rect& where) {
    const bool sameWords = frame->format->format == SDL_PIXELFORMAT_ARGB8888;
    const engine::compositor::PixelKernels::WindowOrderRow windowOrder =
        engine::compositor::PixelKernels::best().toWindowOrder;
    for (int y = 0; y < from.h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(frame->pixels) +
                                                   static_cast<std::ptrdiff_t>(from.y + y) * frame->pitch) +
            from.x;
        auto* into =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                             static_cast<std::ptrdiff_t>(where.y + y) * surface->pitch) +
            where.x;
        if (sameWords) {
            std::memcpy(into, row, static_cast<std::size_t>(from.w) * 4);
        } else {
            // Red and blue trade places and alpha goes opaque, in the compositor's fastest kernels.
            windowOrder(into, row, static_cast<std::size_t>(from.w));
        }
    }
}

void SdlWindow::presentOnSurface(SDL_Surface* frame) {
    showsFrame_ = false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return;
    }
    const Uint32 backdrop = SDL_MapRGB(surface->format, backdrop_.r, backdrop_.g, backdrop_.b);
    if (frame == nullptr) {
        SDL_FillRect(surface, nullptr, backdrop);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    const Rect picture =
        letterbox({static_cast<float>(surface->w), static_cast<float>(surface->h)}, designSize_);
    SDL_Rect where = placeFrame(frame, picture);
    // The bars around the picture (none when it fills the window).
    const SDL_Rect bars[4] = {{0, 0, surface->w, where.y},
                              {0, where.y + where.h, surface->w, surface->h - where.y - where.h},
                              {0, where.y, where.x, where.h},
                              {where.x + where.w, where.y, surface->w - where.x - where.w, where.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_FillRect(surface, &bar, backdrop);
        }
    }
    const bool ownSize = frame->w == where.w && frame->h == where.h && where.x >= 0 && where.y >= 0 &&
                         where.x + where.w <= surface->w && where.y + where.h <= surface->h;
    const Uint32 to = surface->format->format;
    const Uint32 from = frame->format->format;
    // An X window's image is 0x00RRGGBB words (RGB888) or 0xAARRGGBB (ARGB8888): a frame in the
    // same words is copied row by row, an R, G, B, A one swizzled on the way.
    const bool windowWords = to == SDL_PIXELFORMAT_ARGB8888 || to == SDL_PIXELFORMAT_RGB888;
    if (ownSize && windowWords && (from == SDL_PIXELFORMAT_ARGB8888 || from == SDL_PIXELFORMAT_ABGR8888)) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
            return;
        }
        copyFrameRows(frame, surface, {0, 0, frame->w, frame->h}, where);
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
        // The next frame need only bring what changes in it.
        showsFrame_ = true;
        shownSurface_ = surface;
        shownSurfaceWidth_ = surface->w;
        shownSurfaceHeight_ = surface->h;
        shownAt_ = where;
        shownFormat_ = from;
    } else if (where.w > 0 && where.h > 0 && windowWords && from == SDL_PIXELFORMAT_ARGB8888 &&
               to == SDL_PIXELFORMAT_RGB888) {
        // A frame in the window's own words but of another size (a window denser than the frame is
        // drawn): the same bytes seen as the window's format, so SDL stretches them row by row
        // instead of converting each pixel on the way (the frame is opaque: its alpha is unused).
        SDL_Surface* words = SDL_CreateRGBSurfaceWithFormatFrom(frame->pixels, frame->w, frame->h, 32,
                                                                frame->pitch, SDL_PIXELFORMAT_RGB888);
        if (words != nullptr) {
            SDL_BlitScaled(words, nullptr, surface, &where);
            SDL_FreeSurface(words);
        }
    } else if (where.w > 0 && where.h > 0) {
        // Any other frame (another size, another format) is SDL's to convert and stretch.
        SDL_BlitScaled(frame, nullptr, surface, &where);
    }
    SDL_UpdateWindowSurface(window_);
}

bool SdlWindow::presentChangedOnSurface(SDL_Surface* frame, std::span<const SDL_Rect> changed) {
    if (!showsFrame_) {
        return false;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface != shownSurface_ || surface->w != shownSurfaceWidth_ ||
        surface->h != shownSurfaceHeight_ || frame->format->format != shownFormat_ ||
        frame->w != shownAt_.w || frame->h != shownAt_.h) {
        return false;
    }
    if (changed.empty()) {
        return true;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return false;
    }
    std::vector<SDL_Rect> onScreen;
    onScreen.reserve(changed.size());
    const SDL_Rect whole{0, 0, frame->w, frame->h};
    for (const SDL_Rect& rect : changed) {
        SDL_Rect part{0, 0, 0, 0};
        if (SDL_IntersectRect(&rect, &whole, &part) == SDL_TRUE) {
            const SDL_Rect where{shownAt_.x + part.x, shownAt_.y + part.y, part.w, part.h};
            copyFrameRows(frame, surface, part, where);
            onScreen.push_back(where);
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    if (!onScreen.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, onScreen.data(), static_cast<int>(onScreen.size()));
    }
    return true;
}

} // namespace engine::sdl
