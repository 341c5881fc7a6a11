#pragma once

#include "engine/scene/Geometry.hpp"
#include "engine/scene/Texture.hpp"

#include <SDL.h>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class InputQueue;
class View;
} // namespace engine

namespace engine::sdl {

/// An SDL window that shows the design surface at the largest size of its own shape that fits the
/// client area, centred, with bars of a backdrop colour around it (letterbox), and turns SDL events
/// into engine input through the same picture. Owns SDL's video subsystem while it lives.
class SdlWindow {
public:
    struct Options {
        std::string title = "Lumirelle";
        /// The game's design size, which the picture keeps the shape of.
        Size designSize;
        /// Window pixels per design point; 0 picks the largest window of the design's shape that
        /// fits the screen's height.
        float scale = 0.0f;
        bool fullscreen = false;
        /// The colour of the bars beside or above and below the picture, the game's to choose.
        Color3B backdrop{0, 0, 0};
        /// The name a desktop matches the window to its menu entry by (the entry's file name
        /// without ".desktop"): the X window class and the Wayland app id. Empty leaves SDL's own
        /// (the program's name). SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS set outside
        /// the program win.
        std::string appId;
    };

    /// What happened to the window since the last pump, besides input.
    struct Lifecycle {
        bool quit = false;                ///< the window was closed
        bool enteredBackground = false;   ///< minimised (or the system sent the app away)
        bool willEnterForeground = false; ///< restored after being minimised
        bool repaint = false;             ///< shown, uncovered or resized: its picture must be shown again
        bool helpKey = false;             ///< F1 pressed: the program's own help or settings
        /// The fullscreen toggle was pressed while fullscreen and leaving it is the program's to
        /// decide (askBeforeLeavingFullscreen): the window stayed fullscreen.
        bool leaveFullscreenAsked = false;
    };

    /// Opens the window; nullptr with `error` set when there is no display or SDL refuses.
    static std::unique_ptr<SdlWindow> create(const Options& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Handles every pending SDL event. Touches go to `input` as view points (design units,
    /// origin top-left) through `view`, whose frame size is kept at the picture's size in window
    /// pixels; the left mouse button is touch 0, fingers take ids from 1. A touch that starts on
    /// a bar is no touch; one that slides off the picture goes on at its nearest edge. Escape,
    /// Backspace and AC Back are the back key; F11 and Alt+Enter toggle fullscreen.
    Lifecycle pumpEvents(InputQueue& input, View* view);

    /// Shows `frame` (any size) letterboxed in the window and flips; nullptr shows the backdrop alone.
    void present(SDL_Surface* frame);
    /// Shows `width` x `height` pixels of 4 bytes, rows packed: B, G, R, A in memory when
    /// `blueFirst` (the window's own words), else R, G, B, A.
    void present(const std::uint8_t* pixels, int width, int height, bool blueFirst);
    /// The same, for a frame that differs from the one presented last only inside `changed`
    /// (rectangles of its pixels): only they are copied and sent to the screen, unless the window
    /// no longer shows that frame as it was (a new size, a repaint asked for, another frame size),
    /// when all of it is.
    void presentChanged(const std::uint8_t* pixels, int width, int height, bool blueFirst,
                        std::span<const SDL_Rect> changed);
    /// The window's client size in pixels.
    Size pixelSize() const;
    /// Where the picture is in the window's client area, in window pixels.
    Rect pictureRect() const;
    bool isFullscreen() const;
    void toggleFullscreen();
    /// When on, the toggle does not take a fullscreen window out of fullscreen by itself: it
    /// reports leaveFullscreenAsked, and the program calls toggleFullscreen() when it agrees.
    void askBeforeLeavingFullscreen(bool ask) { askBeforeLeavingFullscreen_ = ask; }
    /// What presents the frame: an SDL renderer's name ("opengl", "opengles2", ...) where a GPU
    /// draws, else "the window surface" (the frame copied into the window system's own image).
    const char* presenterName() const;
    /// Why that presenter was picked, for the log: "" when SDL's first choice was kept.
    const std::string& presenterReason() const { return presenterReason_; }
    /// Gives the window `icon` (straight RGBA) for its title bar, task bar and task switcher; false
    /// (with SDL's reason in `error`) when SDL cannot take it.
    bool setIcon(const Image& icon, std::string& error);
    /// Whether the screen saver may start: while the window is minimised or another window has
    /// the keyboard, a child who walked away leaves a screen that goes dark; while the game is in
    /// front, watching without touching is playing too. SDL_VIDEO_ALLOW_SCREENSAVER=1 allows it
    /// always.
    static bool screenSaverAllowed();
    /// The SDL window itself, for a test that resizes it the way a user would.
    SDL_Window* sdlWindow() const { return window_; }

    /// The initial window size for `options` on a display `usableHeight` pixels high.
    static Size initialSize(const Options& options, int usableHeight);
    /// The largest rectangle of `design`'s shape in whole pixels that fits `window`, centred (an
    /// odd pixel left over goes to the right or bottom bar); empty for an empty window.
    static Rect letterbox(Size window, Size design);
    /// The view point (design units, origin top-left) under window pixel `pixel` when the picture
    /// is at `picture`; nullopt on a bar. Edges count as the picture.
    static std::optional<Vec2> pictureToView(Rect picture, Size design, Vec2 pixel);
    /// As pictureToView, a point off the picture moved to its nearest edge first: where a touch
    /// that slid onto a bar goes on.
    static Vec2 pictureToViewClamped(Rect picture, Size design, Vec2 pixel);
    /// Whether an OpenGL GL_RENDERER string names a rasteriser that draws on the CPU (Mesa's
    /// llvmpipe, softpipe and swrast, SwiftShader, ...), which presents slower than SDL's own
    /// software renderer.
    static bool isSoftwareRasteriser(std::string_view glRenderer);

private:
    SdlWindow() = default;
    bool openPresenter(std::string& error);
    bool presentsInSoftware() const;
    void presentThroughRenderer(SDL_Surface* frame);
    void presentOnSurface(SDL_Surface* frame);
    /// Copies the parts of `frame` in `changed` where the last presentOnSurface put the frame;
    /// false when the window does not show that frame any more, and nothing was copied.
    bool presentChangedOnSurface(SDL_Surface* frame, std::span<const SDL_Rect> changed);
    /// Copies the part `from` of `frame` (its own pixels) into the surface at `where`'s origin.
    static void copyFrameRows(const SDL_Surface* frame, SDL_Surface* surface, const SDL_Rect& from,
                              const SDL_Rect& where);
    /// Where `frame` goes for a picture at `picture`: the picture, or the frame at its own size
    /// when it is the picture's give or take a pixel.
    static SDL_Rect placeFrame(const SDL_Surface* frame, const Rect& picture);
    /// Where the picture is in the window for input, updating `view`'s frame size.
    void followWindowSize(View* view);
    std::optional<Vec2> toView(const View* view, Vec2 pixel) const;
    Vec2 toViewClamped(const View* view, Vec2 pixel) const;
    int fingerId(SDL_FingerID finger, bool claim);
    // The event pump's handlers, one for each kind of event.
    void handleWindowEvent(const SDL_WindowEvent& event, InputQueue& input, View* view, Lifecycle& happened);
    void handleMouseEvent(const SDL_Event& event, InputQueue& input, const View* view);
    void handleFingerEvent(const SDL_TouchFingerEvent& event, InputQueue& input, const View* view);
    void handleKeyEvent(const SDL_KeyboardEvent& event, InputQueue& input, Lifecycle& happened);
    /// Lets the screen saver start, or holds it off, as the window's focus and minimising say.
    void followScreenSaver();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* presenter_ = nullptr;
    /// No GPU: frames are copied into the window's own surface, without an SDL renderer.
    bool onSurface_ = false;
    std::string presenterReason_;
    SDL_Texture* frameTexture_ = nullptr;
    Uint32 textureFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    /// What the window's surface shows: the frame copied whole at `shownAt_` into `shownSurface_`,
    /// until something (a resize, an expose) means it may not.
    bool showsFrame_ = false;
    SDL_Surface* shownSurface_ = nullptr;
    int shownSurfaceWidth_ = 0;
    int shownSurfaceHeight_ = 0;
    SDL_Rect shownAt_{0, 0, 0, 0};
    Uint32 shownFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    Size designSize_;
    Color3B backdrop_;
    /// The window's client size and the picture in it as the last pump saw them.
    Size windowSize_;
    Rect picture_;
    /// Where the window was before it went fullscreen, to go back to.
    SDL_Rect windowed_{0, 0, 0, 0};
    bool videoStarted_ = false;
    bool mouseDown_ = false;
    bool minimised_ = false;
    /// The window has the keyboard, as far as the events told; a new window is taken to have it.
    bool focused_ = true;
    bool askBeforeLeavingFullscreen_ = false;
    Vec2 lastMouseView_;
    std::map<SDL_FingerID, int> fingers_;
};

} // namespace engine::sdl
