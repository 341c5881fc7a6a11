// The game in a real X window (SDL's x11 driver on a virtual display of the test's own) keeps its
// 3:4 shape whatever the window's: resized wide or tall, or fullscreen on a wide or a tall screen
// with and without a window manager, the screen shows the whole picture at the largest size that
// fits, centred between bars of the backdrop colour, and a click on a button still hits it while
// a click on a bar touches nothing. The clicks are real X input (XTEST); the screen is read back
// from the X server.
#include "e2e/runner/RunnerProcess.hpp"
#include "e2e/runner/RunnerSession.hpp"
#include "e2e/runner/ShotPicture.hpp"
#include "e2e/window/XClient.hpp"
#include "e2e/window/XvfbDisplay.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using e2e::RunnerSession;
using e2e::XClient;
using e2e::XvfbDisplay;
using json = RunnerSession::json;

// The bars' colour: the home screen's sky at its middle, as app/Backdrop.hpp picks it.
constexpr int kBackdrop[3] = {242, 220, 248};

/// One windowed run of the game on a display of its own.
class WindowedRun {
public:
    WindowedRun(int screenWidth, int screenHeight, bool windowManager, const std::vector<std::string>& extra)
        : display_(std::make_unique<XvfbDisplay>(screenWidth, screenHeight)) {
        if (!display_->started()) {
            problem_ = "Xvfb did not start";
            return;
        }
        if (windowManager && !display_->startWindowManager()) {
            problem_ = "openbox did not take the display";
            return;
        }
        folder_ = e2e::RunnerProcess::makeTemporaryFolder();
        std::vector<std::string> args = {"--script",        "-",        "--data-dir",
                                         folder_ + "/data", "--assets", RunnerSession::builtAssets()};
        args.insert(args.end(), extra.begin(), extra.end());
        game_ = std::make_unique<RunnerSession>(
            args, std::vector<std::string>{"WAYLAND_DISPLAY"},
            std::vector<std::string>{"DISPLAY=" + display_->name(), "SDL_VIDEODRIVER=x11",
                                     "SDL_AUDIODRIVER=dummy",
                                     // The display libraries leave allocations behind at exit.
                                     "ASAN_OPTIONS=detect_leaks=0"});
        if (!game_->started()) {
            problem_ = "the game did not start";
            return;
        }
        x_ = std::make_unique<XClient>(display_->name());
        if (!x_->connected()) {
            problem_ = x_->problem();
            return;
        }
        if (!x_->waitForWindow("Lumirelle", 60.0)) {
            problem_ = "no window titled Lumirelle came up";
        }
    }
    ~WindowedRun() {
        if (game_ && game_->started()) {
            game_->quit();
        }
        std::error_code ignored;
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    const std::string& problem() const { return problem_; }
    RunnerSession& game() { return *game_; }
    XClient& x() { return *x_; }
    XvfbDisplay& display() { return *display_; }
    const std::string& folder() const { return folder_; }

private:
    std::unique_ptr<XvfbDisplay> display_;
    std::unique_ptr<RunnerSession> game_;
    std::unique_ptr<XClient> x_;
    std::string folder_;
    std::string problem_;
};

/// Where the picture should be on the screen, in screen pixels.
struct Picture {
    int x = 0, y = 0, width = 0, height = 0;
};

bool isBackdrop(const engine::Image& image, int x, int y) {
    const std::size_t at = image.offsetOf(x, y);
    return image.pixels[at] == kBackdrop[0] && image.pixels[at + 1] == kBackdrop[1] &&
           image.pixels[at + 2] == kBackdrop[2];
}

/// Pixels of `window` outside `picture` that are not the backdrop colour.
long strayBarPixels(const engine::Image& screen, const XClient::Geometry& window, const Picture& picture) {
    long stray = 0;
    for (int y = window.y; y < window.y + window.height; ++y) {
        for (int x = window.x; x < window.x + window.width; ++x) {
            const bool inPicture = x >= picture.x && x < picture.x + picture.width && y >= picture.y &&
                                   y < picture.y + picture.height;
            if (!inPicture && !isBackdrop(screen, x, y)) {
                ++stray;
            }
        }
    }
    return stray;
}

/// Pixels of `picture` on the screen whose colour is not the game's frame's at the same place
/// (the frame is the picture's size).
long differingPixels(const engine::Image& screen, const engine::Image& frame, const Picture& picture) {
    long differing = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t s = screen.offsetOf(picture.x + x, picture.y + y);
            const std::size_t f = frame.offsetOf(x, y);
            if (!std::equal(&screen.pixels[s], &screen.pixels[s + 3], &frame.pixels[f])) {
                ++differing;
            }
        }
    }
    return differing;
}

/// Waits (playing a tenth of a second at a time, at most 20 s of wall time) until the screen shows
/// bars in the backdrop colour exactly around `picture` in `window` and, inside them, the game's
/// frame of that moment pixel for pixel: the frame is drawn at the window's own size (once the
/// window has kept its size a moment, from pictures read again for it).
void expectLetterboxed(WindowedRun& run, const XClient::Geometry& window, const Picture& picture) {
    const std::string grab = run.folder() + "/screen.png";
    const std::string frame = run.folder() + "/frame.png";
    long stray = -1;
    long differing = -1;
    engine::Image shot;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((stray != 0 || differing != 0) && std::chrono::steady_clock::now() < deadline) {
        run.game().wait(0.1);
        // The answer comes once the window shows the frame; the clock then holds until the next
        // command, so the grab and the shot are of one moment.
        ASSERT_TRUE(run.display().grab(grab));
        const engine::Image screen = e2e::ShotPicture::read(grab);
        ASSERT_FALSE(screen.empty());
        stray = strayBarPixels(screen, window, picture);
        run.game().ok("shot " + frame);
        shot = e2e::ShotPicture::read(frame);
        ASSERT_EQ(shot.width, picture.width);
        ASSERT_EQ(shot.height, picture.height);
        differing = differingPixels(screen, shot, picture);
    }
    EXPECT_EQ(stray, 0) << "pixels of the bars around " << picture.width << " x " << picture.height << " at "
                        << picture.x << ", " << picture.y << " that are not the backdrop";
    EXPECT_EQ(differing, 0) << "pixels of the picture at " << picture.x << ", " << picture.y
                            << " that are not the game's frame of " << picture.width << " x "
                            << picture.height;
}

bool musicOn(RunnerSession& game) {
    return game.dump()["store"].value("isMusicOn", false);
}

/// Clicks screen pixel (x, y) with the real pointer, the press and the release each given a few
/// frames to arrive.
void click(WindowedRun& run, int x, int y) {
    run.x().pointerButton(x, y, true);
    run.game().wait(0.2);
    run.x().pointerButton(x, y, false);
    run.game().wait(0.2);
}

/// A click on the bar beside or above the picture touches nothing; one on the sound button, placed
/// through the picture, switches the music.
void expectClicksGoThroughThePicture(WindowedRun& run, const XClient::Geometry& window,
                                     const Picture& picture) {
    const json* button = run.game().find("soundButton");
    ASSERT_NE(button, nullptr);
    const RunnerSession::Point middle = RunnerSession::boxMiddle(*button);
    const int x = picture.x + static_cast<int>(std::lround(middle.x * picture.width / 768.0));
    const int y = picture.y + static_cast<int>(std::lround((1024.0 - middle.y) * picture.height / 1024.0));
    const bool before = musicOn(run.game());

    const bool wide = picture.width < window.width;
    const int barX = wide ? window.x + 5 : x;
    const int barY = wide ? y : window.y + 5;
    click(run, barX, barY);
    run.game().wait(1.0);
    EXPECT_EQ(musicOn(run.game()), before) << "a click on the bar at " << barX << ", " << barY;

    click(run, x, y);
    run.game().wait(1.0);
    EXPECT_EQ(musicOn(run.game()), !before) << "a click on the sound button at " << x << ", " << y;
}

bool toolsThere() {
    return XvfbDisplay::available();
}

TEST(WindowShape, AResizedWindowLetterboxesAndItsButtonsStillTakeClicks) {
    if (!toolsThere()) {
        GTEST_SKIP() << "no Xvfb or ImageMagick on this machine";
    }
    WindowedRun run(1800, 1800, false, {"--scale", "0.5"});
    ASSERT_EQ(run.problem(), "");
    ASSERT_TRUE(run.game().reachHome(30.0)) << run.game().logText();
    struct Case {
        XClient::Geometry window;
        Picture picture;
    };
    const Case cases[] = {
        {{100, 100, 1600, 900}, {562, 100, 675, 900}},  // 16:9: 462-pixel bars left and right
        {{100, 100, 900, 1600}, {100, 300, 900, 1200}}, // 9:16: 200-pixel bars above and below
        {{100, 100, 600, 800}, {100, 100, 600, 800}},   // 3:4 again: no bars at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + " x " + std::to_string(c.window.height));
        run.x().moveResize(c.window.x, c.window.y, c.window.width, c.window.height);
        ASSERT_EQ(run.x().geometry(), c.window);
        expectLetterboxed(run, c.window, c.picture);
        expectClicksGoThroughThePicture(run, c.window, c.picture);
    }
}

TEST(WindowShape, FullscreenShowsTheWholePictureWithAndWithoutAWindowManager) {
    if (!toolsThere()) {
        GTEST_SKIP() << "no Xvfb or ImageMagick on this machine";
    }
    struct Case {
        int screenWidth, screenHeight;
        bool windowManager;
        Picture picture;
    };
    const Case cases[] = {
        {1920, 1080, false, {555, 0, 810, 1080}},
        {1080, 1920, false, {0, 240, 1080, 1440}},
        {1920, 1080, true, {555, 0, 810, 1080}},
        {1080, 1920, true, {0, 240, 1080, 1440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight) +
                     (c.windowManager ? " under openbox" : " without a window manager"));
        if (c.windowManager && !XvfbDisplay::windowManagerAvailable()) {
            ADD_FAILURE() << "openbox is not installed (scripts/install-deps.sh installs it)";
            continue;
        }
        WindowedRun run(c.screenWidth, c.screenHeight, c.windowManager, {"--fullscreen"});
        ASSERT_EQ(run.problem(), "");
        ASSERT_TRUE(run.game().reachHome(30.0)) << run.game().logText();
        const XClient::Geometry screen{0, 0, c.screenWidth, c.screenHeight};
        EXPECT_EQ(run.x().geometry(), screen);
        expectLetterboxed(run, screen, c.picture);
        expectClicksGoThroughThePicture(run, screen, c.picture);
    }
}

TEST(WindowShape, FullscreenKeyGoesToTheWholeScreenAndBack) {
    if (!toolsThere()) {
        GTEST_SKIP() << "no Xvfb or ImageMagick on this machine";
    }
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "under openbox" : "without a window manager");
        if (windowManager && !XvfbDisplay::windowManagerAvailable()) {
            ADD_FAILURE() << "openbox is not installed (scripts/install-deps.sh installs it)";
            continue;
        }
        WindowedRun run(1920, 1080, windowManager, {"--scale", "0.5"});
        ASSERT_EQ(run.problem(), "");
        ASSERT_TRUE(run.game().reachHome(30.0)) << run.game().logText();
        const XClient::Geometry windowed = run.x().geometry();
        EXPECT_EQ(windowed.width, 384);
        EXPECT_EQ(windowed.height, 512);
        // The key goes to the window under the pointer.
        run.x().pointerButton(windowed.x + 10, windowed.y + 10, false);
        run.x().tapKey("F11");
        const XClient::Geometry screen{0, 0, 1920, 1080};
        for (int attempt = 0; attempt < 200 && run.x().geometry() != screen; ++attempt) {
            run.game().wait(0.1);
        }
        ASSERT_EQ(run.x().geometry(), screen);
        expectLetterboxed(run, screen, {555, 0, 810, 1080});
        run.x().tapKey("F11");
        for (int attempt = 0; attempt < 200 && run.x().geometry().width != 384; ++attempt) {
            run.game().wait(0.1);
        }
        const XClient::Geometry back = run.x().geometry();
        EXPECT_EQ(back.width, 384);
        EXPECT_EQ(back.height, 512);
        expectLetterboxed(run, back, {back.x, back.y, 384, 512});
    }
}

} // namespace
