#include "Runner.hpp"

#include "DesktopPlatform.hpp"
#include "app/Backdrop.hpp"
#include "app/DesignSize.hpp"
#include "engine/backends/AudioBackend.hpp"
#include "engine/compositor/CompositorRenderer.hpp"
#include "engine/pictures/PngTiffCodec.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/sdl/SdlAudioBackend.hpp"
#include "engine/sdl/SdlWindow.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Utf8Text.hpp"

#include <SDL.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <thread>
#include <unistd.h>

#ifndef LUMI_VERSION
#define LUMI_VERSION "0.0.0"
#endif

namespace runner {

namespace {

// The window's icon, the 128-pixel one of the menu entry's set, which the generator writes beside
// the pictures; without it the window keeps the window system's own, and the log says why.
void showWindowIcon(engine::sdl::SdlWindow& window, const std::string& assetDir) {
    const std::string path = assetDir + "/app_icon_128.png";
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    engine::Image icon;
    std::string why;
    if (!engine::decodeImage(engine::PngTiffCodec(), bytes.data(), bytes.size(),
                             engine::PixelFormat::StraightRgba, icon, why) ||
        !window.setIcon(icon, why)) {
        engine::log("window: no icon from %s (%s)", path.c_str(), why.c_str());
    }
}

constexpr double kFrame = engine::kStepSeconds;
// The step as the wall clock's unit, for pacing a headless run in real time.
constexpr auto kFramePeriod =
    std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(kFrame));

volatile std::sig_atomic_t gStopRequested = 0;
// The handler also writes here: a signal that comes while the run is busy (a dump, a frame) and
// not waiting for its next line must still end that wait, or the run would sleep on in it.
volatile std::sig_atomic_t gWakeWriteEnd = -1;

extern "C" void requestStop(int) {
    gStopRequested = 1;
    if (gWakeWriteEnd >= 0) {
        const int savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(gWakeWriteEnd, &byte, 1);
        errno = savedErrno;
    }
}

} // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): not the program's main, only named so
int Runner::main(int argc, const char* const* argv, const RunnerHooks& hooks) {
    std::string error;
    std::optional<RunnerOptions> options = RunnerOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "lumirelle: %s\nTry 'lumirelle --help'.\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(RunnerOptions::usage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("lumirelle %s\n", LUMI_VERSION);
        return 0;
    }
    Runner runner(std::move(*options), hooks);
    return runner.run();
}

Runner::Runner(RunnerOptions options, RunnerHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)), core_(*this) {}

Runner::~Runner() {
    gWakeWriteEnd = -1;
    for (int& end : wakePipe_) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
    core_.stop();
    window_.reset();
    SDL_Quit();
}

bool Runner::startEngine(std::string& error) {
    std::error_code ignored;
    HostCore::Setup setup;
    if (!options_.headless) {
        engine::sdl::SdlWindow::Options windowOptions;
        windowOptions.designSize = kDesignSize;
        windowOptions.scale = options_.scale;
        windowOptions.fullscreen = options_.fullscreen;
        windowOptions.backdrop = kBackdropColour;
        windowOptions.appId = LUMI_APP_ID;
        std::string why;
        window_ = engine::sdl::SdlWindow::create(windowOptions, why);
        if (!window_) {
            error = "no display to open a window on (" + why + ").\nRun with --headless to play without one.";
            return false;
        }
        window_->askBeforeLeavingFullscreen(static_cast<bool>(hooks_.beforeLeaving));
        const engine::Size size = window_->pixelSize();
        const std::string& reason = window_->presenterReason();
        engine::log("window: %d x %d%s, presenting through %s%s%s%s", static_cast<int>(size.width),
                    static_cast<int>(size.height), window_->isFullscreen() ? " fullscreen" : "",
                    window_->presenterName(), reason.empty() ? "" : " (", reason.c_str(),
                    reason.empty() ? "" : ")");
        showWindowIcon(*window_, options_.assetDir);
        setup.picture = window_->pictureRect();
        // A window's image is B, G, R, A in memory (X's 0xAARRGGBB words, and what an OpenGL
        // texture takes as it is): drawn in that order the frame is shown by a plain copy.
        setup.byteOrder = engine::compositor::CompositorRenderer::ByteOrder::Bgra;
        std::string noSound;
        setup.audio = engine::sdl::SdlAudioBackend::open(noSound);
        if (!setup.audio) {
            engine::log("audio: no sound device (%s); playing silently", noSound.c_str());
        }
    }
    setup.dataDir = options_.dataDir;
    setup.seed = options_.seed;
    setup.density = options_.density;
    setup.outputName = "window";
    setup.redrawForOutput = true;
    setup.platform =
        std::make_unique<DesktopPlatform>(options_.assetDir, options_.dataDir, !options_.headless);
    if (hooks_.wrapPlatform) {
        setup.wrapPlatform = [this](std::unique_ptr<engine::Platform> platform) {
            return hooks_.wrapPlatform(std::move(platform), options_);
        };
    }
    setup.pictures = std::make_unique<engine::PngTiffCodec>();
    // Without a window nobody looks at the frames: pixels are made only for shots and captures,
    // unless every frame is asked for.
    setup.drawOnDemand = options_.headless && !options_.drawEveryFrame;
    // Headless and scripted runs go at the speed of the fixed clock, not of the disk: a share's
    // picture is reported on the frame after it is taken, every time.
    setup.capturesFinishNextFrame = options_.headless || !options_.script.empty();
    if (!core_.startEngine(std::move(setup), error)) {
        return false;
    }
    if (const std::string& problem = core_.dataFolderProblem(); !problem.empty()) {
        std::fprintf(stderr, "lumirelle: %s\n", problem.c_str());
    }
    engine::log("lumirelle %s: %s, assets %s, data %s, seed %llu", LUMI_VERSION,
                options_.headless ? "headless" : "windowed", options_.assetDir.c_str(),
                options_.dataDir.c_str(), static_cast<unsigned long long>(options_.seed));
    if (const std::string& problem = core_.dataFolderProblem(); !problem.empty()) {
        engine::log("%s", problem.c_str());
    }
    if (!std::filesystem::is_directory(options_.assetDir, ignored)) {
        engine::log("assets: no folder %s; every picture and sound will be missing",
                    options_.assetDir.c_str());
    }
    return true;
}

int Runner::run() {
    if (!options_.logFile.empty() && !engine::Log::setFile(options_.logFile)) {
        std::fprintf(stderr, "lumirelle: cannot write the log file %s\n", options_.logFile.c_str());
        return 2;
    }
    std::string error;
    if (!options_.script.empty()) {
        script_ = ScriptSource::open(options_.script, error);
        if (!script_) {
            std::fprintf(stderr, "lumirelle: %s\n", error.c_str());
            return 2;
        }
    }
    // A window shows the log as it goes; headless output stays clean for the script protocol.
    engine::Log::setEcho(!options_.headless);
    if (!startEngine(error)) {
        std::fprintf(stderr, "lumirelle: %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);
    if (options_.headless) {
        if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) == 0) {
            gWakeWriteEnd = wakePipe_[1];
            if (script_) {
                script_->setWakeDescriptor(wakePipe_[0]);
            }
        }
        // Without SA_RESTART, so a run waiting for its next script line hears Ctrl+C too.
        struct sigaction stop {};
        stop.sa_handler = requestStop;
        sigemptyset(&stop.sa_mask);
        sigaction(SIGINT, &stop, nullptr);
        sigaction(SIGTERM, &stop, nullptr);
    }

    core_.setShutdown(hooks_.shutdown);
    const HostCore::AppFactory makeApp = [this](StateDump& dump) {
        return hooks_.makeApp ? hooks_.makeApp(dump, options_) : nullptr;
    };
    if (!core_.startGame(makeApp, error)) {
        std::fprintf(stderr, "lumirelle: %s\n", error.c_str());
        return 1;
    }

    if (options_.headless) {
        runHeadless();
    } else {
        runWindowed();
    }
    engine::Director::getInstance()->finishCaptures();
    std::fflush(stdout);
    return scriptUnreadable_ ? 2 : 0;
}

void Runner::runFrame() {
    frameShown_ = false;
    core_.step();
}

void Runner::feedScript(bool wait) {
    std::string line;
    while (script_ && !quit_ && !core_.player().busy() && gStopRequested == 0) {
        const ScriptSource::Status status = script_->next(line, wait);
        if (status == ScriptSource::Status::Pending) {
            return;
        }
        if (status == ScriptSource::Status::TooLong) {
            fail(ScriptLineReader::tooLongMessage());
            continue;
        }
        if (status == ScriptSource::Status::End) {
            if (const std::string& why = script_->readError(); !why.empty()) {
                const std::string text = engine::Utf8Text::repaired(why);
                engine::logTagged("script", "%s", text.c_str());
                std::fprintf(stderr, "lumirelle: %s\n", text.c_str());
                scriptUnreadable_ = true;
            }
            script_.reset();
            // Headless, the script is the whole run; a window stays open for play until closed.
            if (options_.headless) {
                quit_ = true;
            }
            return;
        }
        handleLine(line);
    }
}

void Runner::runHeadless() {
    if (!script_) {
        // Nothing drives the game: play in real time until interrupted.
        auto next = std::chrono::steady_clock::now();
        while (gStopRequested == 0) {
            runFrame();
            next += kFramePeriod;
            std::this_thread::sleep_until(next);
        }
        return;
    }
    // As fast as the machine goes, or with --real-time at a window's pace: a frame only while a
    // command needs one.
    auto next = std::chrono::steady_clock::now();
    bool paced = false;
    while (!quit_ && gStopRequested == 0) {
        feedScript(true);
        if (quit_ || !core_.player().busy()) {
            paced = false;
            continue;
        }
        if (options_.realTime) {
            // A command's first frame comes at once, as a window's next turn of its loop would.
            if (paced) {
                next += kFramePeriod;
                std::this_thread::sleep_until(next);
            } else {
                next = std::chrono::steady_clock::now();
                paced = true;
            }
        }
        runFrame();
    }
}

void Runner::runWindowed() {
    engine::Director* director = engine::Director::getInstance();
    // A command is answered once the window shows its last frame: whoever drives the window and
    // looks at the screen after an answer sees the moment it answered at.
    holdAnswers_ = true;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    StepClock& clock = core_.clock();
    while (!quit_) {
        const engine::sdl::SdlWindow::Lifecycle happened =
            window_->pumpEvents(director->getInputQueue(), director->getOpenGLView());
        core_.followLifecycle(happened.enteredBackground, happened.willEnterForeground);
        if (happened.quit) {
            if (!hooks_.beforeLeaving) {
                break;
            }
            engine::log("window: closing asked");
            hooks_.beforeLeaving([this] {
                engine::log("window: closing");
                quit_ = true;
            });
        }
        if (happened.leaveFullscreenAsked && hooks_.beforeLeaving) {
            hooks_.beforeLeaving([this] {
                if (window_->isFullscreen()) {
                    window_->toggleFullscreen();
                }
            });
        }
        if (happened.helpKey && hooks_.helpKey) {
            hooks_.helpKey();
        }
        if (happened.repaint) {
            frameShown_ = false;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        feedScript(false);
        // A script drives the clock: between its commands the game holds still (the window keeps
        // showing it), so a windowed run goes through the same frames as a headless one. Without
        // a script, or once it has ended, the game runs in real time.
        const auto clockRuns = [this] { return !script_ || core_.player().busy(); };
        if (clockRuns()) {
            clock.addTime(elapsed);
        } else {
            clock.hold();
        }
        while (clock.stepDue() && clockRuns() && !quit_) {
            runFrame();
            clock.stepTaken();
            feedScript(false);
        }
        clock.endTurn();
        if (core_.followOutput(window_->pictureRect(), static_cast<double>(SDL_GetTicks64()))) {
            frameShown_ = false;
        }
        // The window keeps showing what it was given: a frame goes to it once, when it is new or
        // the window lost its picture, not on every turn of the loop (twice a step, and sixty
        // times a second while a script holds the clock).
        if (!frameShown_) {
            present();
            frameShown_ = true;
        }
        releaseAnswers();
        const double wait = kFrame - clock.owed();
        if (wait > 0.001) {
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    // A quit's own answer, and any the last frames left.
    releaseAnswers();
    holdAnswers_ = false;
}

void Runner::answer(const std::string& text) {
    if (script_ == nullptr || !script_->isStandardInput()) {
        return;
    }
    if (holdAnswers_) {
        heldAnswers_.push_back(text);
        return;
    }
    writeAnswer(text);
}

void Runner::writeAnswer(const std::string& text) {
    // Every byte, a zero byte from the line included: the answer is still one line.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Runner::releaseAnswers() {
    for (const std::string& text : heldAnswers_) {
        writeAnswer(text);
    }
    heldAnswers_.clear();
}

void Runner::fail(const std::string& problem) {
    // The message quotes the line, which may hold any bytes; what goes out is UTF-8.
    const std::string message = engine::Utf8Text::repaired(problem);
    engine::logTagged("script", "error: %s", message.c_str());
    if (script_ != nullptr && script_->isStandardInput()) {
        answer("error: " + message);
    } else {
        std::fprintf(stderr, "lumirelle: %s line %d: error: %s\n", options_.script.c_str(),
                     script_ ? script_->lineNumber() : 0, message.c_str());
    }
}

void Runner::handleLine(const std::string& line) {
    core_.handleLine(line);
}

void Runner::giveDump(const std::string& json) {
    if (script_ != nullptr && script_->isStandardInput()) {
        answer(json);
    } else {
        std::printf("%s\n", json.c_str());
        std::fflush(stdout);
    }
}

void Runner::quit() {
    answer("ok");
    quit_ = true;
}

void Runner::present() {
    // Until the first step there is nothing to show but the window's own backdrop.
    engine::compositor::CompositorRenderer& drawn = core_.renderer();
    if (!drawn.hasFrame()) {
        window_->present(nullptr);
        return;
    }
    // Only what the frames since the last one shown changed goes to the window: at rest, a few
    // tiles a frame instead of a copy of the whole window.
    // A window denser than the sharpest pictures shows a frame drawn at their density, scaled.
    const std::span<const std::uint8_t> pixels = drawn.pixels();
    std::vector<SDL_Rect> changed;
    for (const engine::compositor::PixelRect& rect : drawn.takeChangedRegion()) {
        changed.push_back({rect.left, rect.top, rect.width(), rect.height()});
    }
    window_->presentChanged(pixels.data(), drawn.pixelWidth(), drawn.pixelHeight(),
                            drawn.byteOrder() == engine::compositor::CompositorRenderer::ByteOrder::Bgra,
                            changed);
}

} // namespace runner
