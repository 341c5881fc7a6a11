#pragma once

#include "engine/scene/Geometry.hpp"

#include <SDL.h>
#include <map>
#include <memory>
#include <string>

namespace engine {
class InputQueue;
class View;
} // namespace engine

namespace engine::sdl {

/// A portrait SDL window that shows the design surface stretched over its whole client area
/// (exact fit) and turns SDL events into engine input. Owns SDL's video subsystem while it lives.
class SdlWindow {
public:
    struct Options {
        std::string title = "Lumirelle";
        /// The game's design size, which the window keeps the shape of.
        Size designSize;
        /// Window pixels per design point; 0 picks the largest 3:4 window that fits the screen's height.
        float scale = 0.0f;
        bool fullscreen = false;
    };

    /// What happened to the window since the last pump, besides input.
    struct Lifecycle {
        bool quit = false;                ///< the window was closed
        bool enteredBackground = false;   ///< minimised (or the system sent the app away)
        bool willEnterForeground = false; ///< restored after being minimised
    };

    /// Opens the window; nullptr with `error` set when there is no display or SDL refuses.
    static std::unique_ptr<SdlWindow> create(const Options& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Handles every pending SDL event. Touches go to `input` as view points (design units,
    /// origin top-left) through `view` (its frame size follows the window); the left mouse button
    /// is touch 0, fingers take ids from 1. Escape, Backspace and AC Back are the back key; F11
    /// and Alt+Enter toggle fullscreen.
    Lifecycle pumpEvents(InputQueue& input, View* view);

    /// Shows `frame` (any size; stretched over the window) and flips.
    void present(SDL_Surface* frame);
    /// The window's client size in pixels.
    Size pixelSize() const;
    bool isFullscreen() const;
    void toggleFullscreen();
    /// Name of the SDL renderer presenting the frame ("opengl", "software", ...).
    const char* presenterName() const;

    /// The initial window size for `options` on a display `usableHeight` pixels high.
    static Size initialSize(const Options& options, int usableHeight);

private:
    SdlWindow() = default;
    Vec2 toView(const View* view, float pixelX, float pixelY) const;
    int fingerId(SDL_FingerID finger, bool claim);
    // The event pump's handlers, one for each kind of event.
    void handleWindowEvent(const SDL_WindowEvent& event, InputQueue& input, View* view, Lifecycle& happened);
    void handleMouseEvent(const SDL_Event& event, InputQueue& input, const View* view);
    void handleFingerEvent(const SDL_TouchFingerEvent& event, InputQueue& input, const View* view,
                           Size frame);
    void handleKeyEvent(const SDL_KeyboardEvent& event, InputQueue& input);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* presenter_ = nullptr;
    SDL_Texture* frameTexture_ = nullptr;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    Size designSize_;
    bool videoStarted_ = false;
    bool mouseDown_ = false;
    bool minimised_ = false;
    Vec2 lastMouseView_;
    std::map<SDL_FingerID, int> fingers_;
};

} // namespace engine::sdl
