// The window's events as engine input, on SDL's dummy video driver with events pushed by hand:
// the mouse is touch 0 in view points, fingers take ids from 1, the back keys, fullscreen keys,
// minimise and restore as the lifecycle calls, closing as quit; in a window of another shape
// the picture is letterboxed and touches go through it, the bars touch nothing. And the pure
// parts: where the picture goes in a window, and which OpenGL renderers draw on the CPU.
#include "engine/sdl/SdlWindow.hpp"

#include "engine/input/InputQueue.hpp"
#include "engine/scene/View.hpp"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using engine::TouchPhase;
using engine::sdl::SdlWindow;

// A 3:4 shape, shared by the tests of the pure letterbox functions, which open no window. The
// fixture gives its window and its view the same size, so the expected points mean the same in
// both groups.
constexpr engine::Size kDesign{768.0f, 1024.0f};

// Scaling a pixel to design points divides by the picture's size, which floats cannot always hold
// exactly: row 1079 of 1080 becomes 1079 * 1024 / 1080 = 1023.05185. Hence a tolerance per axis.
void expectNear(engine::Vec2 actual, engine::Vec2 expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, 0.001f) << where;
    EXPECT_NEAR(actual.y, expected.y, 0.001f) << where;
}

// Gives each test its own window, view and input queue. The push helpers only add to SDL's queue,
// so nothing happens until pumpEvents drains it into input_ and take() hands over what was
// gathered. Checking before a pump would see nothing of the events just pushed.
class SdlWindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the window is created, because SDL picks its video driver when its
        // video part starts. The last argument overrides a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlWindow::Options options;
        options.designSize = {768.0f, 1024.0f};
        options.scale = 0.5f; // 384 x 512: one window pixel is two design points
        std::string error;
        window_ = SdlWindow::create(options, error);
        // A failed assertion leaves SetUp here, with view_ still null. The test body is then
        // skipped, but TearDown still runs.
        ASSERT_NE(window_, nullptr) << error;
        // Owned here: no director drains an autorelease pool in this test.
        view_ = new engine::View();
        // The view has the design's size, so view points and design points are the same numbers
        // throughout these tests.
        view_->init("test", {768.0f, 1024.0f});
        // Whatever is queued from opening the window is not part of the test.
        window_->pumpEvents(input_, view_);
        // The pump moves events from SDL's queue to input_, so this has to follow it. The other
        // way round, input from opening the window would count in the first check of a test.
        input_.take();
    }
    void TearDown() override {
        window_.reset();
        if (view_ != nullptr) {
            // Gives up the reference taken with new in SetUp. The pointer is null when SetUp
            // stopped at its assertion.
            view_->release();
        }
    }

    // Positions are window pixels. A motion event has no button field to fill, so button is
    // ignored for it, and its held-button state stays zero: a drag can be told only from the press
    // that was pumped before it.
    static void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event event{};
        // SDL_Event is a union, so only the member that belongs to the type may be filled in.
        // Zeroing it first leaves no stray values in the fields not set here.
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = which;
        } else {
            event.button.x = x;
            event.button.y = y;
            event.button.button = button;
            event.button.which = which;
        }
        // SDL copies the event into its queue, so the local one may go out of scope straight away.
        SDL_PushEvent(&event);
    }
    // Finger positions are fractions of the window, not pixels. In the fixture's 384 x 512 window,
    // (0.25, 0.5) is pixel (96, 256) and so view point (192, 512).
    static void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    // Press or release is told by the type alone. A non-zero repeat marks a press that the
    // keyboard makes by itself while a key is held.
    static void pushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    // Fills in only which window event it is. The data fields stay zero, so a size change pushed
    // this way carries no size.
    static void pushWindow(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<SdlWindow> window_;
    // A plain pointer because the view is reference counted: TearDown releases it, nothing deletes
    // it.
    engine::View* view_ = nullptr;
    engine::InputQueue input_;
};

// One window pixel is two view points here, so the press at (100, 50) must arrive as (200, 100).
// Of the six events pushed, the three made with the left button down come through.
TEST_F(SdlWindowEvents, LeftMouseIsTouchZeroInViewPoints) {
    // The expected points below rest on this size, so the test stops if the window opened at
    // another one.
    ASSERT_EQ(window_->pixelSize(), (engine::Size{384.0f, 512.0f}));
    pushMouse(SDL_MOUSEMOTION, 10, 10); // no button down: not a touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    pushMouse(SDL_MOUSEMOTION, 110, 60);
    pushMouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT); // other buttons are not the finger
    pushMouse(SDL_MOUSEBUTTONUP, 120, 70);
    // The left button is up again, so this motion belongs to no touch, just like the first one.
    pushMouse(SDL_MOUSEMOTION, 130, 80);
    window_->pumpEvents(input_, view_);
    // Pumping also tells the view how large its picture is. The window has the design's shape, so
    // the picture fills it.
    EXPECT_EQ(view_->getFrameSize(), (engine::Size{384.0f, 512.0f}));

    const std::vector<InputEvent> events = input_.take();
    // Stops the test on a wrong count, as the loop below indexes three events.
    ASSERT_EQ(events.size(), 3u);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    const engine::Vec2 points[] = {{200.0f, 100.0f}, {220.0f, 120.0f}, {240.0f, 140.0f}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].kind, InputEvent::Kind::Touch);
        EXPECT_EQ(events[i].phase, phases[i]);
        EXPECT_EQ(events[i].touchId, 0);
        EXPECT_EQ(events[i].viewPoint, points[i]) << i;
    }
}

// Ids are the lowest free ones from 1, whatever SDL calls its fingers: 9001 gets 1 and 42 gets 2.
// Once 9001 is lifted, finger 7 gets 1 again. Id 0 stays with the mouse, so the two cannot be
// confused.
TEST_F(SdlWindowEvents, MouseCopiesOfFingersAreIgnoredAndFingersGetTheirOwnIds) {
    // SDL can send a mouse press for a finger as well, marked with this id. Taking it would turn
    // one tap into two touches, 0 and 1.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    pushFinger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 42, 0.5f, 0.25f);
    pushFinger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f);
    pushFinger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 7, 1.0f, 1.0f);     // takes the freed id 1
    pushFinger(SDL_FINGERMOTION, 555, 0.1f, 0.1f); // never went down: ignored
    window_->pumpEvents(input_, view_);

    const std::vector<InputEvent> events = input_.take();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].touchId, 1);
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    EXPECT_EQ(events[0].viewPoint, (engine::Vec2{192.0f, 512.0f}));
    EXPECT_EQ(events[1].touchId, 2);
    EXPECT_EQ(events[1].viewPoint, (engine::Vec2{384.0f, 256.0f}));
    EXPECT_EQ(events[2].touchId, 1);
    EXPECT_EQ(events[2].phase, TouchPhase::Moved);
    EXPECT_EQ(events[3].touchId, 1);
    EXPECT_EQ(events[3].phase, TouchPhase::Ended);
    EXPECT_EQ(events[4].touchId, 1);
    // A finger at (1, 1) is on the picture's far corner, which still counts as the picture.
    EXPECT_EQ(events[4].viewPoint, (engine::Vec2{768.0f, 1024.0f}));
}

// Three back keys with a press and a release each give six events; the three repeats give none.
// The fullscreen keys are then checked both for what they do to the window and for leaving no
// input behind.
TEST_F(SdlWindowEvents, BackKeysAndFullscreenKeys) {
    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        pushKey(SDL_KEYDOWN, key);
        pushKey(SDL_KEYDOWN, key, KMOD_NONE, 1); // auto-repeat is not a new press
        pushKey(SDL_KEYUP, key);
    }
    window_->pumpEvents(input_, view_);
    std::vector<InputEvent> events = input_.take();
    ASSERT_EQ(events.size(), 6u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, InputEvent::Kind::Key);
        EXPECT_EQ(events[i].key, engine::KeyCode::Back);
        // Each key was pushed as press then release, so even indices are presses.
        EXPECT_EQ(events[i].pressed, i % 2 == 0);
    }

    // The state is read, not assumed, since later checks only compare against it.
    const bool before = window_->isFullscreen();
    pushKey(SDL_KEYDOWN, SDLK_F11);
    pushKey(SDL_KEYUP, SDLK_F11);
    window_->pumpEvents(input_, view_);
    EXPECT_TRUE(input_.take().empty()); // the toggle is not game input
    const bool afterF11 = window_->isFullscreen();
    pushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    pushKey(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    pushKey(SDL_KEYDOWN, SDLK_RETURN); // a plain Enter is a key for the game
    window_->pumpEvents(input_, view_);
    events = input_.take();
    // Alt with Enter is swallowed on release as well as on press; only the plain Enter is left of
    // the three events.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, engine::KeyCode::Enter);
    // The skip comes after the input checks, so those still count with a driver that leaves the
    // state unchanged.
    if (afterF11 == before) {
        GTEST_SKIP() << "this video driver cannot switch to fullscreen";
    }
    // F11 and Alt with Enter are the same toggle, so using both ends where it began.
    EXPECT_EQ(window_->isFullscreen(), before);
}

// Each pump reports only what happened during it, while whether the window is minimised is
// remembered between pumps. That is why the restore is news in the third pump but not in the
// first.
TEST_F(SdlWindowEvents, MinimiseRestoreAndCloseAreTheLifecycle) {
    pushWindow(SDL_WINDOWEVENT_RESTORED); // not minimised: nothing to come back from
    SdlWindow::Lifecycle happened = window_->pumpEvents(input_, view_);
    EXPECT_FALSE(happened.willEnterForeground);

    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED); // told twice, sent away once
    happened = window_->pumpEvents(input_, view_);
    EXPECT_TRUE(happened.enteredBackground);
    EXPECT_FALSE(happened.willEnterForeground);

    pushWindow(SDL_WINDOWEVENT_RESTORED);
    happened = window_->pumpEvents(input_, view_);
    EXPECT_TRUE(happened.willEnterForeground);
    // The minimise was reported by the pump before; it must not be reported again.
    EXPECT_FALSE(happened.enteredBackground);
    EXPECT_FALSE(happened.quit);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(window_->pumpEvents(input_, view_).quit);
}

// The cancel carries the touch's last known point: (50, 50) doubled to (100, 100), not the (120,
// 120) of the later release. With the touch already over, that release adds no Ended, so two
// events remain.
TEST_F(SdlWindowEvents, LosingFocusMidTouchCancelsIt) {
    pushMouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushMouse(SDL_MOUSEBUTTONUP, 60, 60); // its release went elsewhere
    window_->pumpEvents(input_, view_);
    const std::vector<InputEvent> events = input_.take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    EXPECT_EQ(events[1].phase, TouchPhase::Cancelled);
    EXPECT_EQ(events[1].viewPoint, (engine::Vec2{100.0f, 100.0f}));
}

// Focus and being minimised are tracked apart: the screen saver is held back only with focus and
// not minimised. So focus given to a minimised window changes nothing yet, and a window restored
// without focus still allows it.
TEST_F(SdlWindowEvents, TheScreenSaverWaitsOnlyWhileTheGameIsInFront) {
    // The events are pushed in the order listed and pumped together; allowed is the state after
    // the last of them.
    struct Case {
        const char* what;
        std::vector<Uint8> events;
        bool allowed;
    };
    const Case cases[] = {
        {"playing", {}, false},
        {"another window in front", {SDL_WINDOWEVENT_FOCUS_LOST}, true},
        {"back in front", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, true},
        {"restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false},
        {"minimised and given focus", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED}, true},
        {"restored behind another window",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         true},
        {"restored and in front",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         false},
        {"in front and resized", {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a game in front, as a new window is.
        pushWindow(SDL_WINDOWEVENT_RESTORED);
        // The cases share one window, so both halves must be put back: restoring undoes a
        // minimise, gaining focus undoes a loss. Otherwise "minimised and given focus" would leave
        // the next case starting minimised.
        pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
        window_->pumpEvents(input_, view_);
        // Without this, a case expecting true could pass merely because the screen saver was
        // allowed from the start.
        ASSERT_FALSE(SdlWindow::screenSaverAllowed());
        for (const Uint8 event : c.events) {
            pushWindow(event);
        }
        window_->pumpEvents(input_, view_);
        EXPECT_EQ(SdlWindow::screenSaverAllowed(), c.allowed);
    }
    input_.take();
}

// Losing and regaining focus makes the window decide again after the hint is set. Without the hint
// this same sequence ends with the screen saver held back, as "back in front" shows above.
TEST_F(SdlWindowEvents, AskedForTheScreenSaverIsAllowedEvenInFront) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_->pumpEvents(input_, view_);
    EXPECT_TRUE(SdlWindow::screenSaverAllowed());
    // Hints belong to the whole process, so one left set would carry over into tests run later.
    SDL_ResetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER);
}

// An icon needs four bytes per pixel, so 2 x 2 takes 16. Both the image with no pixels and the one
// with 12 bytes, only three pixels, are refused.
TEST_F(SdlWindowEvents, AnIconTakesStraightRgbaAndAnEmptyOneIsRefused) {
    engine::Image icon;
    std::string error;
    EXPECT_FALSE(window_->setIcon(icon, error));
    EXPECT_EQ(error, "the icon has no pixels");
    icon.width = 2;
    icon.height = 2;
    icon.pixels.assign(12, 0); // a pixel short
    EXPECT_FALSE(window_->setIcon(icon, error));
    icon.pixels.assign(16, 255);
    // The refusals above may have left a message, which would mislead if the next call failed.
    error.clear();
    EXPECT_TRUE(window_->setIcon(icon, error)) << error;
}

// At 1920 x 1080 the height decides: 1080 * 3 / 4 = 810 wide, with (1920 - 810) / 2 = 555 on each
// side. Where a press lands settles the whole drag: begun on the picture it is held to the edge,
// begun on a bar it stays ignored until release.
TEST_F(SdlWindowEvents, AWideWindowLetterboxesTheMouseAndIgnoresTheBars) {
    SDL_SetWindowSize(window_->sdlWindow(), 1920, 1080);
    pushMouse(SDL_MOUSEBUTTONDOWN, 960, 540);   // the middle
    pushMouse(SDL_MOUSEMOTION, 100, 540);       // slid onto the left bar: at the left edge
    pushMouse(SDL_MOUSEBUTTONUP, 50, 540);      // lifted over the bar: ends at the edge
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 540);   // pressed on the bar: no touch...
    pushMouse(SDL_MOUSEMOTION, 960, 540);       // ...nor its drag onto the picture
    pushMouse(SDL_MOUSEBUTTONUP, 960, 540);     // ...nor its release
    pushMouse(SDL_MOUSEBUTTONDOWN, 1365, 1080); // the picture's bottom-right corner
    // Past the right edge, so x is held at 768, while y is still on the picture and maps as usual.
    pushMouse(SDL_MOUSEBUTTONUP, 1366, 1079);   // one pixel right of it
    window_->pumpEvents(input_, view_);

    EXPECT_EQ(window_->pixelSize(), (engine::Size{1920.0f, 1080.0f}));
    EXPECT_EQ(window_->pictureRect(), (engine::Rect{555.0f, 0.0f, 810.0f, 1080.0f}));
    // The view is told the picture's size, not the window's; the bars are no part of its frame.
    EXPECT_EQ(view_->getFrameSize(), (engine::Size{810.0f, 1080.0f}));
    const std::vector<InputEvent> events = input_.take();
    // Eight events were pushed, and the three of the drag that began on the bar are dropped.
    ASSERT_EQ(events.size(), 5u);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Began,
                                 TouchPhase::Ended};
    const engine::Vec2 points[] = {
        {384.0f, 512.0f}, {0.0f, 512.0f}, {0.0f, 512.0f}, {768.0f, 1024.0f}, {768.0f, 1023.05185f}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].phase, phases[i]) << i;
        EXPECT_EQ(events[i].touchId, 0) << i;
        expectNear(events[i].viewPoint, points[i], "event " + std::to_string(i));
    }
}

// At 1080 x 1920 the width decides: 1080 * 4 / 3 = 1440 high, with 240 above and below. The
// picture therefore ends at row 1680, and a finger at 1824 is on the bar.
TEST_F(SdlWindowEvents, ATallWindowLetterboxesFingersAndABarFingerClaimsNoId) {
    SDL_SetWindowSize(window_->sdlWindow(), 1080, 1920);
    pushFinger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);   // (540, 960): the middle
    pushFinger(SDL_FINGERDOWN, 22, 0.5f, 0.95f);  // (540, 1824): on the bottom bar
    // Gets id 2. Had the finger on the bar claimed an id, this one would be 3.
    pushFinger(SDL_FINGERDOWN, 33, 0.25f, 0.5f);  // (270, 960)
    pushFinger(SDL_FINGERMOTION, 22, 0.5f, 0.5f); // the bar's finger: still nothing
    pushFinger(SDL_FINGERUP, 22, 0.5f, 0.5f);
    pushFinger(SDL_FINGERMOTION, 11, 0.5f, 0.05f); // (540, 96): slid onto the top bar
    pushFinger(SDL_FINGERUP, 11, 0.5f, 0.05f);     // lifted there: up at the top edge
    window_->pumpEvents(input_, view_);

    EXPECT_EQ(window_->pictureRect(), (engine::Rect{0.0f, 240.0f, 1080.0f, 1440.0f}));
    EXPECT_EQ(view_->getFrameSize(), (engine::Size{1080.0f, 1440.0f}));
    const std::vector<InputEvent> events = input_.take();
    ASSERT_EQ(events.size(), 4u);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    const int ids[] = {1, 2, 1, 1};
    const engine::Vec2 points[] = {{384.0f, 512.0f}, {192.0f, 512.0f}, {384.0f, 0.0f}, {384.0f, 0.0f}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].phase, phases[i]) << i;
        EXPECT_EQ(events[i].touchId, ids[i]) << i;
        expectNear(events[i].viewPoint, points[i], "event " + std::to_string(i));
    }
}

// The picture is in whole pixels: its limited side is rounded to the nearest, and an odd spare
// pixel goes right or below. At 3 x 3 the width 2.25 becomes 2 and the one spare pixel is on the
// right, so x is 0. At 1 x 1 the width 0.75 becomes 1.
TEST(SdlWindowLetterbox, TheLargestThreeToFourPictureThatFitsCentred) {
    struct Case {
        engine::Size window;
        engine::Rect expected;
    };
    const Case cases[] = {
        {{768.0f, 1024.0f}, {0.0f, 0.0f, 768.0f, 1024.0f}},     // the design's own size: all of it
        {{1920.0f, 1080.0f}, {555.0f, 0.0f, 810.0f, 1080.0f}},  // 16:9: bars left and right
        {{1080.0f, 1920.0f}, {0.0f, 240.0f, 1080.0f, 1440.0f}}, // 9:16: bars above and below
        {{1002.0f, 1336.0f}, {0.0f, 0.0f, 1002.0f, 1336.0f}},   // 3:4 at another size
        {{1001.0f, 1000.0f}, {125.0f, 0.0f, 750.0f, 1000.0f}},  // 251 spare: 125 left, 126 right
        {{801.0f, 601.0f}, {175.0f, 0.0f, 451.0f, 601.0f}},     // 450.75 wide rounds to 451
        {{601.0f, 1001.0f}, {0.0f, 100.0f, 601.0f, 801.0f}},    // 801.33 high rounds to 801
        {{1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}},               // never thinner than a pixel
        {{3.0f, 3.0f}, {0.0f, 0.0f, 2.0f, 3.0f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}}, // minimised: nothing to show
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlWindow::letterbox(c.window, kDesign), c.expected)
            << c.window.width << " x " << c.window.height;
    }
}

// Both edges belong to the picture: at 1920 x 1080, x from 555 to 1365 maps and 554 or 1366 does
// not. In between, (757.5 - 555) / 810 = 0.25 of 768 gives 192. An empty window has no picture, so
// even (0, 0) maps to nothing.
TEST(SdlWindowLetterbox, PointsOnThePictureMapToDesignPointsAndBarsToNothing) {
    struct Case {
        engine::Size window;
        engine::Vec2 pixel;
        std::optional<engine::Vec2> expected;
    };
    const Case cases[] = {
        {{768.0f, 1024.0f}, {100.0f, 50.0f}, engine::Vec2{100.0f, 50.0f}},
        {{768.0f, 1024.0f}, {768.0f, 1024.0f}, engine::Vec2{768.0f, 1024.0f}},
        {{768.0f, 1024.0f}, {769.0f, 10.0f}, std::nullopt},
        {{1920.0f, 1080.0f}, {960.0f, 540.0f}, engine::Vec2{384.0f, 512.0f}},
        {{1920.0f, 1080.0f}, {555.0f, 0.0f}, engine::Vec2{0.0f, 0.0f}},
        {{1920.0f, 1080.0f}, {1365.0f, 1080.0f}, engine::Vec2{768.0f, 1024.0f}},
        {{1920.0f, 1080.0f}, {757.5f, 270.0f}, engine::Vec2{192.0f, 256.0f}},
        {{1920.0f, 1080.0f}, {554.0f, 540.0f}, std::nullopt},
        {{1920.0f, 1080.0f}, {1366.0f, 540.0f}, std::nullopt},
        {{1920.0f, 1080.0f}, {100.0f, 100.0f}, std::nullopt},
        {{1080.0f, 1920.0f}, {540.0f, 960.0f}, engine::Vec2{384.0f, 512.0f}},
        {{1080.0f, 1920.0f}, {0.0f, 240.0f}, engine::Vec2{0.0f, 0.0f}},
        {{1080.0f, 1920.0f}, {1080.0f, 1680.0f}, engine::Vec2{768.0f, 1024.0f}},
        {{1080.0f, 1920.0f}, {270.0f, 600.0f}, engine::Vec2{192.0f, 256.0f}},
        {{1080.0f, 1920.0f}, {540.0f, 239.0f}, std::nullopt},
        {{1080.0f, 1920.0f}, {540.0f, 1681.0f}, std::nullopt},
        {{1002.0f, 1336.0f}, {501.0f, 668.0f}, engine::Vec2{384.0f, 512.0f}},
        {{1002.0f, 1336.0f}, {250.5f, 334.0f}, engine::Vec2{192.0f, 256.0f}},
        {{1001.0f, 1000.0f}, {500.0f, 500.0f}, engine::Vec2{384.0f, 512.0f}},
        {{1001.0f, 1000.0f}, {875.0f, 1000.0f}, engine::Vec2{768.0f, 1024.0f}},
        {{1001.0f, 1000.0f}, {124.0f, 500.0f}, std::nullopt},
        {{1001.0f, 1000.0f}, {876.0f, 500.0f}, std::nullopt},
        {{1.0f, 1.0f}, {0.5f, 0.5f}, engine::Vec2{384.0f, 512.0f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.window.width) + " x " + std::to_string(c.window.height) +
                                  " at " + std::to_string(c.pixel.x) + ", " + std::to_string(c.pixel.y);
        const std::optional<engine::Vec2> point =
            SdlWindow::pictureToView(SdlWindow::letterbox(c.window, kDesign), kDesign, c.pixel);
        // Ends the test when only one side has a value, since both are dereferenced below.
        ASSERT_EQ(point.has_value(), c.expected.has_value()) << where;
        if (point) {
            expectNear(*point, *c.expected, where);
        }
    }
}

// Unlike pictureToView this gives a point for any pixel, holding each axis to the picture by
// itself: in the wide window (1900, -20) is too far right and too high, so it becomes (768, 0).
// The drags onto the bars in the event tests end at their edges in the same way.
TEST(SdlWindowLetterbox, APointOffThePictureGoesOnAtItsNearestEdge) {
    struct Case {
        engine::Size window;
        engine::Vec2 pixel;
        engine::Vec2 expected;
    };
    const Case cases[] = {
        {{1920.0f, 1080.0f}, {100.0f, 540.0f}, {0.0f, 512.0f}},
        {{1920.0f, 1080.0f}, {1900.0f, -20.0f}, {768.0f, 0.0f}},
        {{1920.0f, 1080.0f}, {960.0f, 540.0f}, {384.0f, 512.0f}}, // on the picture: as it is
        {{1080.0f, 1920.0f}, {540.0f, 2000.0f}, {384.0f, 1024.0f}},
        {{1080.0f, 1920.0f}, {-5.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.window.width) + " x " + std::to_string(c.window.height) +
                                  " at " + std::to_string(c.pixel.x) + ", " + std::to_string(c.pixel.y);
        expectNear(SdlWindow::pictureToViewClamped(SdlWindow::letterbox(c.window, kDesign), kDesign, c.pixel),
                   c.expected, where);
    }
}

// The name is looked for anywhere in the renderer string, in any case. LLVM alone must not match:
// one of the hardware rows mentions it too.
TEST(SdlWindowPresenter, RasterisersThatDrawOnTheCpuAreKnownByName) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Google SwiftShader", true},
        {"Software Rasterizer", true},
        {"Mesa OffScreen", true},
        {"LLVMPIPE", true}, // whatever the case
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl", false},
        {"", false}, // no name: nothing known against it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlWindow::isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
    }
}

// With a scale the design size is multiplied and the screen height is ignored. With scale 0 the
// height is the usable one less 64, as in 1080 - 64 = 1016, and the width is three quarters of it,
// 762. For 200 that would leave 136, so the minimum of 256 applies, even though it is taller than
// the screen.
TEST(SdlWindowSize, PortraitAtThreeToFourOrAsScaled) {
    struct Case {
        float scale;
        int usableHeight;
        engine::Size expected;
    };
    const Case cases[] = {
        {1.0f, 600, {768.0f, 1024.0f}}, // a scale wins over the screen
        {0.5f, 2000, {384.0f, 512.0f}},
        {0.0f, 1080, {762.0f, 1016.0f}}, // as tall as fits with room for a title bar and a panel
        {0.0f, 2160, {1572.0f, 2096.0f}},
        {0.0f, 200, {192.0f, 256.0f}}, // never smaller than 256 high
    };
    for (const Case& c : cases) {
        SdlWindow::Options options;
        options.designSize = {768.0f, 1024.0f};
        options.scale = c.scale;
        EXPECT_EQ(SdlWindow::initialSize(options, c.usableHeight), c.expected)
            << c.scale << " " << c.usableHeight;
    }
}

} // namespace
