#include "WebHost.hpp"

#include "CanvasPresenter.hpp"
#include "WebPage.hpp"
#include "WebPlatform.hpp"
#include "WebStorage.hpp"
#include "app/Backdrop.hpp"
#include "app/DesignSize.hpp"
#include "engine/backends/AudioBackend.hpp"
#include "engine/compositor/CompositorRenderer.hpp"
#include "engine/null/HeadlessPlatform.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/sdl/SdlAudioBackend.hpp"
#include "engine/sdl/SdlWindow.hpp"
#include "engine/sdlimage/SdlImageCodec.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Utf8Text.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace web {

namespace {

constexpr const char* kCanvas = "#canvas";
// How long a scripted page steps its game in one animation frame: most of a 60 Hz frame, the rest
// left for drawing and presenting.
constexpr double kScriptedStepsMilliseconds = 10.0;
// The bars around the picture continue the screen's own art (CanvasPresenter): drawn again this
// many steps after a new screen shows, once its fade and slide-ins have settled.
constexpr int kBarsAfterNewScreenSteps = 60;

// NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): Emscripten's way into the page's JavaScript
EM_JS(void, lumiFirstFrameToPage, (), {
    if (Module["lumirelleFirstFrame"]) {
        Module["lumirelleFirstFrame"]();
    }
});

// The page waits for some screens (an update switches over on the home screen; storage is asked
// to stay once the child has gone past it): it hears the name of each screen the game shows.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): Emscripten's way into the page's JavaScript
EM_JS(void, lumiScreenToPage, (const char* name), {
    if (Module["lumirelleScreen"]) {
        Module["lumirelleScreen"](UTF8ToString(name));
    }
});

/// Whether a script line is a finger or a key (what could take the child to another screen), the
/// lines that wait while the page holds touches back.
bool isInputLine(const std::string& line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return false;
    }
    const std::string word = line.substr(start, line.find_first_of(" \t", start) - start);
    return word == "tap" || word == "drag" || word == "down" || word == "move" || word == "up" ||
           word == "key";
}

/// The name of the screen the running scene shows (its first layer), or "" before there is one.
std::string screenName() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildren().empty()) {
        return {};
    }
    return scene->getChildren().front()->getName();
}

/// The canvas's own pixel size: its CSS size times the device's pixels a CSS pixel, capped where
/// that is denser than the sharpest pictures (the browser then scales the canvas up to its box).
/// The cap holds whatever the box is: an unstyled canvas (a page under a strict style policy) has
/// the box of its own pixels, and without the cap each frame would grow it by the pixel ratio.
void canvasPixelSize(const OutputDensity& density, int& width, int& height) {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const engine::Size capped =
        density.cappedOutput({static_cast<float>(cssWidth * ratio), static_cast<float>(cssHeight * ratio)});
    width = static_cast<int>(std::lround(capped.width));
    height = static_cast<int>(std::lround(capped.height));
}

// SDL turns a hidden page into a hidden window, which is no lifecycle change to the engine; a
// tab switched away from, a locked tablet or a closed lid is the game going to the background.
// The browser stops the animation frames then, so this runs between frames, not in one.
EM_BOOL onVisibilityChange(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event, void* host) {
    static_cast<WebHost*>(host)->visibilityChanged(event->hidden != 0);
    return EM_FALSE;
}

} // namespace

WebHost::WebHost(Options options, AnswerSink answers)
    : options_(std::move(options)), answers_(std::move(answers)), core_(*this) {}

WebHost::~WebHost() {
    core_.stop();
    window_.reset();
    SDL_Quit();
}

bool WebHost::start(const HostCore::AppFactory& makeApp, const HostCore::PlatformWrapper& wrapPlatform,
                    std::string& error) {
    // The log goes to the browser's console only when asked for (standard error is the page's
    // Module.printErr, which shows these lines at the console's debug level).
    engine::Log::setEcho(options_.echoLog);
    std::error_code ignored;
    std::filesystem::create_directories(options_.dataDir, ignored);
    // Before anything is written: every settings flush, analytics line and capture is kept.
    storage_ = std::make_unique<WebStorage>(options_.dataDir);
    // The frame is copied into the window's own image (a 2D canvas), not uploaded through WebGL:
    // the compositor has already drawn it at the canvas's pixels, so presenting is one copy.
    SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
    engine::sdl::SdlWindow::Options windowOptions;
    windowOptions.designSize = kDesignSize;
    windowOptions.scale = 1.0f;
    windowOptions.backdrop = kBackdropColour;
    window_ = engine::sdl::SdlWindow::create(windowOptions, error);
    if (!window_) {
        return false;
    }
    int width = 0;
    int height = 0;
    canvasPixelSize(core_.density(), width, height);
    if (width > 0 && height > 0) {
        SDL_SetWindowSize(window_->sdlWindow(), width, height);
    }

    HostCore::Setup setup;
    setup.dataDir = options_.dataDir;
    setup.seed = options_.seed;
    setup.picture = window_->pictureRect();
    setup.outputName = "canvas";
    // The canvas's ImageData is R, G, B, A: drawn in that order the frame goes onto the canvas
    // straight from the program's memory (CanvasPresenter), with no conversion on the way.
    setup.byteOrder = engine::compositor::CompositorRenderer::ByteOrder::Rgba;
    // Up to StepClock::kMaxStepsPerTurn steps run between two pictures: only the last one is drawn.
    setup.drawOnDemand = true;
    // A scripted page goes at the fixed clock's pace: a share's picture is reported on the frame
    // after it is taken. (Without threads captures are written on the main loop anyway.)
    setup.capturesFinishNextFrame = options_.scriptDriven;
    std::string why;
    setup.audio = engine::sdl::SdlAudioBackend::open(why);
    if (!setup.audio) {
        engine::log("audio: no sound device (%s); playing silently", why.c_str());
    }
    // An address outside the game is opened by the page (a link card), or only logged without one.
    if (options_.page != nullptr) {
        setup.platform = std::make_unique<WebPlatform>(options_.assetDir, options_.dataDir, *options_.page);
    } else {
        setup.platform = std::make_unique<engine::HeadlessPlatform>(options_.assetDir, options_.dataDir);
    }
    setup.wrapPlatform = wrapPlatform;
    setup.pictures = std::make_unique<engine::SdlImageCodec>();
    if (!core_.startEngine(std::move(setup), error)) {
        return false;
    }
    presenter_ = std::make_unique<CanvasPresenter>(kBackdropColour);
    engine::log("lumirelle web: %s, canvas %d x %d presenting through %s, assets %s",
                options_.scriptDriven ? "scripted" : "playing", width, height, window_->presenterName(),
                options_.assetDir.c_str());
    if (!core_.startGame(makeApp, error)) {
        return false;
    }
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibilityChange);
    lastFrameMs_ = emscripten_get_now();
    return true;
}

void WebHost::visibilityChanged(bool hidden) {
    if (hidden == hidden_ || !core_.started()) {
        return;
    }
    const bool wasAway = hidden_ || left_;
    hidden_ = hidden;
    followAway(wasAway);
}

void WebHost::leave() {
    leaving_ = true;
}

void WebHost::comeBack() {
    if (!left_ || !core_.started()) {
        return;
    }
    const bool wasAway = hidden_ || left_;
    left_ = false;
    followAway(wasAway);
}

void WebHost::followAway(bool wasAway) {
    const bool away = hidden_ || left_;
    if (away == wasAway) {
        return;
    }
    if (away) {
        core_.enterBackground();
    } else {
        core_.enterForeground();
    }
}

void WebHost::frame() {
    engine::Director* director = engine::Director::getInstance();
    followCanvasSize();
    const engine::sdl::SdlWindow::Lifecycle happened =
        window_->pumpEvents(director->getInputQueue(), director->getOpenGLView());
    core_.followLifecycle(happened.enteredBackground, happened.willEnterForeground);
    const double now = emscripten_get_now();
    const double elapsed = (now - lastFrameMs_) / 1000.0;
    lastFrameMs_ = now;
    feedCommands();
    StepClock& clock = core_.clock();
    if (options_.scriptDriven) {
        // A scripted page is automation, like a headless desktop run: its steps go as fast as the
        // page takes them, within a share of the animation frame so that it still draws and
        // answers, not at the wall clock's pace. The same steps make the same frames either way.
        while (core_.player().busy() && emscripten_get_now() - now < kScriptedStepsMilliseconds) {
            runStep();
            feedCommands();
        }
        clock.hold();
    } else {
        clock.addTime(elapsed);
        while (clock.stepDue()) {
            runStep();
            clock.stepTaken();
            feedCommands();
        }
        clock.endTurn();
    }
    present();
    const std::string screen = screenName();
    if (screen != screen_) {
        screen_ = screen;
        barsDueInSteps_ = kBarsAfterNewScreenSteps;
        lumiScreenToPage(screen_.c_str());
    }
    for (const std::string& text : heldAnswers_) {
        answers_(text);
    }
    heldAnswers_.clear();
}

void WebHost::command(const std::string& line) {
    lines_.push_back(line);
}

void WebHost::runStep() {
    core_.step();
    if (barsDueInSteps_ > 0 && --barsDueInSteps_ == 0) {
        presenter_->forgetBars();
    }
    if (leaving_) {
        // Not inside the step that asked: the music stops and the loop stands still between steps.
        leaving_ = false;
        const bool wasAway = hidden_ || left_;
        left_ = true;
        followAway(wasAway);
        if (options_.page != nullptr) {
            options_.page->showStartCard();
        }
    }
}

void WebHost::feedCommands() {
    while (!lines_.empty() && !(commandsHeld_ && isInputLine(lines_.front())) && !core_.player().busy()) {
        const std::string line = std::move(lines_.front());
        lines_.pop_front();
        core_.handleLine(line);
    }
}

void WebHost::answer(const std::string& text) {
    heldAnswers_.push_back(text);
}

void WebHost::fail(const std::string& problem) {
    const std::string message = engine::Utf8Text::repaired(problem);
    engine::logTagged("script", "error: %s", message.c_str());
    answer("error: " + message);
}

void WebHost::giveDump(const std::string& json) {
    answer(json);
}

void WebHost::quit() {
    // A page is closed by its reader, not by a script.
    fail("quit: a page cannot end itself; close the tab");
}

void WebHost::followCanvasSize() {
    int width = 0;
    int height = 0;
    canvasPixelSize(core_.density(), width, height);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_->sdlWindow(), &windowWidth, &windowHeight);
    // SDL's own resize handling sets the window to the canvas's CSS size; the canvas is given
    // back its device pixels here, so the letterboxed picture is drawn texel for pixel.
    if (width > 0 && height > 0 && (width != windowWidth || height != windowHeight)) {
        SDL_SetWindowSize(window_->sdlWindow(), width, height);
    }
    core_.followOutput(window_->pictureRect(), emscripten_get_now());
}

void WebHost::present() {
    engine::compositor::CompositorRenderer& drawn = core_.renderer();
    if (!drawn.hasFrame()) {
        presenter_->presentBackdrop();
        return;
    }
    // The pending frame is drawn first, so the region taken after it includes what it changed.
    const std::span<const std::uint8_t> pixels = drawn.pixels();
    // Taken every frame, whichever way it goes to the canvas: only what changed since the last
    // present is put, so at rest a few tiles instead of the whole picture.
    const std::vector<engine::compositor::PixelRect> changed = drawn.takeChangedRegion();
    const int width = drawn.pixelWidth();
    const int height = drawn.pixelHeight();
    // The frame is drawn at the picture's pixels, give or take a side's rounding: put there at its
    // own size. One of another size (the canvas resized since it was drawn) is SDL's to stretch.
    const engine::Rect picture = window_->pictureRect();
    const bool ownSize = std::abs(width - static_cast<int>(picture.size.width)) <= 1 &&
                         std::abs(height - static_cast<int>(picture.size.height)) <= 1;
    if (!ownSize ||
        !presenter_->presentChanged(pixels.data(), width, height, static_cast<int>(picture.origin.x),
                                    static_cast<int>(picture.origin.y), changed)) {
        window_->present(pixels.data(), width, height,
                         drawn.byteOrder() == engine::compositor::CompositorRenderer::ByteOrder::Bgra);
        // SDL drew over the whole canvas: the next frame goes on it whole, bars and all.
        presenter_->forgetBars();
    }
    if (!shownFirstFrame_) {
        shownFirstFrame_ = true;
        lumiFirstFrameToPage();
    }
}

} // namespace web
