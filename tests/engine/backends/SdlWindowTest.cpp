// The window's events as engine input, on SDL's dummy video driver with events pushed by hand:
// the mouse is touch 0 in view points, fingers take ids from 1, the back keys, fullscreen keys,
// minimise and restore as the lifecycle calls, closing as quit.
#include "engine/sdl/SdlWindow.hpp"

#include "engine/input/InputQueue.hpp"
#include "engine/scene/View.hpp"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using engine::TouchPhase;
using engine::sdl::SdlWindow;

class SdlWindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlWindow::Options options;
        options.designSize = {768.0f, 1024.0f};
        options.scale = 0.5f; // 384 x 512: one window pixel is two design points
        std::string error;
        window_ = SdlWindow::create(options, error);
        ASSERT_NE(window_, nullptr) << error;
        // Owned here: no director drains an autorelease pool in this test.
        view_ = new engine::View();
        view_->init("test", {768.0f, 1024.0f});
        // Whatever is queued from opening the window is not part of the test.
        window_->pumpEvents(input_, view_);
        input_.take();
    }
    void TearDown() override {
        window_.reset();
        if (view_ != nullptr) {
            view_->release();
        }
    }

    static void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event event{};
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
        SDL_PushEvent(&event);
    }
    static void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    static void pushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    static void pushWindow(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<SdlWindow> window_;
    engine::View* view_ = nullptr;
    engine::InputQueue input_;
};

TEST_F(SdlWindowEvents, LeftMouseIsTouchZeroInViewPoints) {
    ASSERT_EQ(window_->pixelSize(), (engine::Size{384.0f, 512.0f}));
    pushMouse(SDL_MOUSEMOTION, 10, 10); // no button down: not a touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    pushMouse(SDL_MOUSEMOTION, 110, 60);
    pushMouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT); // other buttons are not the finger
    pushMouse(SDL_MOUSEBUTTONUP, 120, 70);
    pushMouse(SDL_MOUSEMOTION, 130, 80);
    window_->pumpEvents(input_, view_);
    EXPECT_EQ(view_->getFrameSize(), (engine::Size{384.0f, 512.0f}));

    const std::vector<InputEvent> events = input_.take();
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

TEST_F(SdlWindowEvents, MouseCopiesOfFingersAreIgnoredAndFingersGetTheirOwnIds) {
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
    EXPECT_EQ(events[4].viewPoint, (engine::Vec2{768.0f, 1024.0f}));
}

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
        EXPECT_EQ(events[i].pressed, i % 2 == 0);
    }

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
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, engine::KeyCode::Enter);
    if (afterF11 == before) {
        GTEST_SKIP() << "this video driver cannot switch to fullscreen";
    }
    EXPECT_EQ(window_->isFullscreen(), before);
}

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
    EXPECT_FALSE(happened.enteredBackground);
    EXPECT_FALSE(happened.quit);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(window_->pumpEvents(input_, view_).quit);
}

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
