#include "engine/sdl/SdlWindow.hpp"

#include "engine/input/InputQueue.hpp"
#include "engine/scene/View.hpp"
#include "engine/services/Log.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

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

} // namespace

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
    // Real fingers arrive as finger events; the copies SDL would make of them as mouse events
    // would double every touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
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
    window->presenter_ = SDL_CreateRenderer(window->window_, -1, 0);
    if (window->presenter_ == nullptr) {
        window->presenter_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window->presenter_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    log("window: %d x %d, presented with %s", static_cast<int>(size.width), static_cast<int>(size.height),
        window->presenterName());
    return window;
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

const char* SdlWindow::presenterName() const {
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

bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::toggleFullscreen() {
    const bool goFull = !isFullscreen();
    if (SDL_SetWindowFullscreen(window_, goFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("window: cannot switch fullscreen: %s", SDL_GetError());
    }
}

Vec2 SdlWindow::toView(const View* view, float pixelX, float pixelY) const {
    if (view != nullptr) {
        return view->frameToView({pixelX, pixelY});
    }
    const Size frame = pixelSize();
    if (frame.width <= 0.0f || frame.height <= 0.0f) {
        return {pixelX, pixelY};
    }
    return {pixelX * designSize_.width / frame.width, pixelY * designSize_.height / frame.height};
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
    const Size frame = pixelSize();
    if (view != nullptr && view->getFrameSize() != frame) {
        view->setFrameSize(frame);
    }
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
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            handleMouseEvent(event, input, view);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFingerEvent(event.tfinger, input, view, frame);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKeyEvent(event.key, input);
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
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!minimised_) {
            minimised_ = true;
            happened.enteredBackground = true;
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (minimised_) {
            minimised_ = false;
            happened.willEnterForeground = true;
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (view != nullptr) {
            view->setFrameSize(pixelSize());
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A finger or button held while the window loses focus never sees its release.
        if (mouseDown_) {
            mouseDown_ = false;
            input.pushTouch(TouchPhase::Cancelled, 0, lastMouseView_);
        }
        break;
    default:
        break;
    }
}

void SdlWindow::handleMouseEvent(const SDL_Event& event, InputQueue& input, const View* view) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
            !mouseDown_) {
            mouseDown_ = true;
            lastMouseView_ =
                toView(view, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            input.pushTouch(TouchPhase::Began, 0, lastMouseView_);
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
            lastMouseView_ =
                toView(view, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            input.pushTouch(TouchPhase::Moved, 0, lastMouseView_);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            mouseDown_ = false;
            lastMouseView_ =
                toView(view, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            input.pushTouch(TouchPhase::Ended, 0, lastMouseView_);
        }
        break;
    default:
        break;
    }
}

void SdlWindow::handleFingerEvent(const SDL_TouchFingerEvent& event, InputQueue& input, const View* view,
                                  Size frame) {
    // Finger positions are fractions of the window.
    const Vec2 point = toView(view, event.x * frame.width, event.y * frame.height);
    const int id = fingerId(event.fingerId, event.type == SDL_FINGERDOWN);
    if (id < 0) {
        return;
    }
    if (event.type == SDL_FINGERDOWN) {
        input.pushTouch(TouchPhase::Began, id, point);
    } else if (event.type == SDL_FINGERMOTION) {
        input.pushTouch(TouchPhase::Moved, id, point);
    } else {
        input.pushTouch(TouchPhase::Ended, id, point);
        fingers_.erase(event.fingerId);
    }
}

void SdlWindow::handleKeyEvent(const SDL_KeyboardEvent& event, InputQueue& input) {
    const bool down = event.type == SDL_KEYDOWN;
    if (isFullscreenToggle(event.keysym)) {
        // The release and repeats of the toggle are not game input either.
        if (down && event.repeat == 0) {
            toggleFullscreen();
        }
        return;
    }
    if (event.repeat == 0) {
        input.pushKey(engineKey(event.keysym.sym), down);
    }
}

void SdlWindow::present(SDL_Surface* frame) {
    if (frame == nullptr) {
        return;
    }
    if (frameTexture_ == nullptr || frameWidth_ != frame->w || frameHeight_ != frame->h) {
        if (frameTexture_ != nullptr) {
            SDL_DestroyTexture(frameTexture_);
        }
        frameTexture_ = SDL_CreateTexture(presenter_, frame->format->format, SDL_TEXTUREACCESS_STREAMING,
                                          frame->w, frame->h);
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
    SDL_UpdateTexture(frameTexture_, nullptr, frame->pixels, frame->pitch);
    SDL_SetRenderDrawColor(presenter_, 0, 0, 0, 255);
    SDL_RenderClear(presenter_);
    // Exact fit: the whole design surface over the whole client area, each axis on its own.
    SDL_RenderCopy(presenter_, frameTexture_, nullptr, nullptr);
    SDL_RenderPresent(presenter_);
}

} // namespace engine::sdl
