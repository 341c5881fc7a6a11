// The frame every screen is built in: factories, ratios, touches, the back key, shared effects.

#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "app/ScreenFactory.hpp"
#include "app/ScreenLayer.hpp"
#include "app/ScreenMetrics.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Texture.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "fakes/FreshGame.hpp"
#include "fakes/GameDriverOptions.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A screen with members left without initialisers, as the game's own screens have them.
class ProbeScreen : public ScreenLayer {
public:
    static ProbeScreen* create() { return ScreenFactory::create<ProbeScreen>(); }
    static engine::Scene* scene() { return ScreenFactory::scene<ProbeScreen>(); }

    // The touch and back key listeners are registered here, while the keypad flag stays false
    // until the scheduled callback sets it. The back key tests depend on that gap.
    bool init() override {
        if (!ScreenLayer::init()) {
            return false;
        }
        scheduleEnableKeypad();
        listenForBackKey();
        touchListener = listenForTouches();
        return true;
    }

    // Plain new would leave this and the five members below indeterminate. Only the factory's zero
    // fill makes them readable before something is assigned.
    int rawCounter;
    engine::Sprite* rawHandle;
    bool rawFlag;
    float rawValue;
    double rawWide;
    char rawBytes[64];

    // Shared by all probe screens and carried over from test to test, so a test that checks it
    // sets it to 0 first.
    static inline int destroyed = 0;
    ~ProbeScreen() override { ++destroyed; }

    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;
    // Points as the handlers receive them, in the layer's own space, with one entry per event
    // however many fingers it carries.
    std::vector<engine::Vec2> began, moved, ended;
    int backPresses = 0;

    using ScreenLayer::addBackgroundSparkle;
    using ScreenLayer::celebrateAt;
    using ScreenLayer::createCelebrationBurst;
    using ScreenLayer::pressPulse;

protected:
    void touchesBegan(engine::Vec2 p) override { began.push_back(p); }
    void touchesMoved(engine::Vec2 p) override { moved.push_back(p); }
    void touchesEnded(engine::Vec2 p) override { ended.push_back(p); }
    void backKeyReleased() override {
        ++backPresses;
        // As every screen does: key handling off first.
        setKeypadEnabled(false);
    }
};

class FailingScreen : public ScreenLayer {
public:
    static inline int destroyed = 0;
    static FailingScreen* create() { return ScreenFactory::create<FailingScreen>(); }
    static engine::Scene* scene() { return ScreenFactory::scene<FailingScreen>(); }
    ~FailingScreen() override { ++destroyed; }
    // Refuses every time, so that create() and scene() both take the factory's failure path.
    bool init() override { return false; }
};

// The engine is declared after the fresh game state and so is destroyed before it. Screens belong
// to the engine's scenes and pool; tests hold them only as plain pointers or references.
class ScreenFrame : public ::testing::Test {
protected:
    FreshGame fresh;
    engine::HeadlessDriver driver{rig::gameDriverOptions()};

    // screenSize is a global that the ratios are computed from. A test that wants another size
    // sets it before it builds a screen or scales a node.
    void SetUp() override { screenSize = kDesignSize; }

    /// The probe screen running alone in its scene (the test fails at once without one).
    ProbeScreen& runProbe() {
        engine::Scene* scene = ProbeScreen::scene();
        if (scene == nullptr || scene->getChildren().empty()) {
            // Throws because the function returns a reference: the ASSERT macros return without a
            // value and so work only in void functions.
            throw std::runtime_error("no probe screen");
        }
        driver.runScene(scene);
        // The cast relies on the scene factory putting the probe in as the first child. The
        // reference holds only while this scene lives; running another scene destroys the screen.
        return static_cast<ProbeScreen&>(*scene->getChildren()[0]);
    }
};

// One round could pass by luck on memory that happened to be zero. Eight rounds, each leaving its
// screen dirty, make it likely that a later screen gets used memory and shows a missing zero fill.
TEST_F(ScreenFrame, CreateHandsOutZeroFilledInitialisedScreens) {
    for (int round = 0; round < 8; ++round) {
        ProbeScreen* screen = ProbeScreen::create();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->rawCounter, 0);
        EXPECT_EQ(screen->rawHandle, nullptr);
        EXPECT_FALSE(screen->rawFlag);
        EXPECT_EQ(screen->rawValue, 0.0f);
        EXPECT_EQ(screen->rawWide, 0.0);
        for (char byte : screen->rawBytes) {
            ASSERT_EQ(byte, 0);
        }
        EXPECT_EQ(screen->getContentSize(), (engine::Size{768.0f, 1024.0f})) << "init ran";
        // Dirty the memory the next round may reuse.
        screen->rawCounter = 0x5A5A;
        screen->rawFlag = true;
        std::fill(std::begin(screen->rawBytes), std::end(screen->rawBytes), 'x');
        // The screen was never added to a parent, so nothing else keeps it alive past this step.
        driver.step(); // the pool lets it go
    }
}

// The static count is the only evidence left, since the caller gets no pointer. It goes to 1 after
// create() and to 2 after scene(), which must destroy its failed layer too and return no empty
// scene.
TEST_F(ScreenFrame, AFailedInitialisationDestroysTheScreenAndYieldsNothing) {
    FailingScreen::destroyed = 0;
    EXPECT_EQ(FailingScreen::create(), nullptr);
    EXPECT_EQ(FailingScreen::destroyed, 1);
    EXPECT_EQ(FailingScreen::scene(), nullptr);
    EXPECT_EQ(FailingScreen::destroyed, 2);
}

TEST_F(ScreenFrame, SceneFactoryPutsTheLayerAloneInANewScene) {
    engine::Scene* scene = ProbeScreen::scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildren().size(), 1u);
    const engine::Node* layer = scene->getChildren().front().get();
    EXPECT_NE(dynamic_cast<const ProbeScreen*>(layer), nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 0);
    EXPECT_EQ(layer->getTag(), engine::Node::kInvalidTag);
}

// A screen size with the horizontal, vertical and mean ratios expected for it.
struct RatioCase {
    engine::Size screen;
    float rx, ry, mean;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const RatioCase& c, std::ostream* os) {
    *os << c.screen.width << "x" << c.screen.height;
}

class Ratios : public ::testing::TestWithParam<RatioCase> {};

TEST_P(Ratios, FromScreenSize) {
    FreshGame fresh;
    const RatioCase& c = GetParam();
    screenSize = c.screen;
    EXPECT_FLOAT_EQ(ScreenMetrics::rx(), c.rx);
    EXPECT_FLOAT_EQ(ScreenMetrics::ry(), c.ry);
    EXPECT_FLOAT_EQ(ScreenMetrics::mean(), c.mean);
    // The centre of the 768 x 1024 design. At 1536 x 2048 it maps to (768, 1024), again the
    // centre.
    const engine::Vec2 p = ScreenMetrics::point(384.0f, 512.0f);
    EXPECT_FLOAT_EQ(p.x, 384.0f * c.rx);
    EXPECT_FLOAT_EQ(p.y, 512.0f * c.ry);
    // Points outside the design are scaled and not clamped: at ratio 2 this one becomes (-1000,
    // 3850).
    const engine::Vec2 off = ScreenMetrics::point(-500.0f, 1925.0f);
    EXPECT_FLOAT_EQ(off.x, -500.0f * c.rx);
    EXPECT_FLOAT_EQ(off.y, 1925.0f * c.ry);
}

// Landscape screens are measured against the design turned on its side: 2048 x 768 gives 2048/1024
// = 2 and 768/768 = 1, mean 1.5. Upright, 768 x 2048 gives 768/768 = 1 and 2048/1024 = 2. The last
// case shows that ratios also go below 1.
INSTANTIATE_TEST_SUITE_P(Screens, Ratios,
                         ::testing::Values(RatioCase{{768.0f, 1024.0f}, 1.0f, 1.0f, 1.0f},
                                           RatioCase{{1024.0f, 768.0f}, 1.0f, 1.0f, 1.0f},
                                           RatioCase{{1536.0f, 2048.0f}, 2.0f, 2.0f, 2.0f},
                                           RatioCase{{768.0f, 2048.0f}, 1.0f, 2.0f, 1.5f},
                                           RatioCase{{2048.0f, 768.0f}, 2.0f, 1.0f, 1.5f},
                                           RatioCase{{384.0f, 512.0f}, 0.5f, 0.5f, 0.5f}));

TEST_F(ScreenFrame, ScalesFollowTheRatios) {
    screenSize = engine::Size{1536.0f, 1024.0f}; // landscape: rx 1.5, ry 1.3333
    engine::Image image;
    image.width = 100;
    image.height = 200;
    // Four bytes a pixel, 80000 in all; the buffer has to match the width and height set above.
    image.pixels.assign(100 * 200 * 4, 255);
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(engine::Texture::createFromImage(image, "probe", false));
    ScreenMetrics::applyRatioScale(sprite);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1024.0f / 768.0f);
    // Each call replaces the scale instead of multiplying it. The mean of 1.5 and 1.3333 is 1.4167
    // on both axes; stacked on the scale before, x would be 2.125.
    ScreenMetrics::applyMeanScale(sprite);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), (1.5f + 1024.0f / 768.0f) / 2.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), sprite->getScaleX());
    // Fill stretches the picture to the screen whatever its shape: 1536/100 = 15.36 across and
    // 1024/200 = 5.12 up.
    ScreenMetrics::applyFillScale(sprite);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1536.0f / 100.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1024.0f / 200.0f);
}

TEST_F(ScreenFrame, HandlersGetTheLastTouchInTheLayersSpace) {
    ProbeScreen* screen = &runProbe();
    // Moving the layer makes screen and layer coordinates differ: (150, 80) on the screen is (50,
    // 30) in the layer. At the origin a missing conversion would go unnoticed.
    screen->setPosition(100.0f, 50.0f);
    driver.touchDown({150.0f, 80.0f});
    driver.touchMove({160.0f, 90.0f});
    driver.touchUp({170.0f, 100.0f});
    ASSERT_EQ(screen->began.size(), 1u);
    ASSERT_EQ(screen->moved.size(), 1u);
    ASSERT_EQ(screen->ended.size(), 1u);
    EXPECT_EQ(screen->began[0], (engine::Vec2{50.0f, 30.0f}));
    EXPECT_EQ(screen->moved[0], (engine::Vec2{60.0f, 40.0f}));
    EXPECT_EQ(screen->ended[0], (engine::Vec2{70.0f, 50.0f}));
}

TEST_F(ScreenFrame, TwoFingersCountAsTheLastOneInTheList) {
    ProbeScreen* screen = &runProbe();
    driver.touches(engine::TouchPhase::Began, {{0, {10.0f, 10.0f}}, {1, {200.0f, 300.0f}}});
    driver.touches(engine::TouchPhase::Moved, {{0, {12.0f, 12.0f}}, {1, {210.0f, 310.0f}}});
    // The order is turned round here to show that the place in the list decides, not the finger's
    // id: finger 0 comes last, so its (14, 14) is reported.
    driver.touches(engine::TouchPhase::Ended, {{1, {220.0f, 320.0f}}, {0, {14.0f, 14.0f}}});
    ASSERT_EQ(screen->began.size(), 1u);
    EXPECT_EQ(screen->began[0], (engine::Vec2{200.0f, 300.0f}));
    ASSERT_EQ(screen->moved.size(), 1u);
    EXPECT_EQ(screen->moved[0], (engine::Vec2{210.0f, 310.0f}));
    ASSERT_EQ(screen->ended.size(), 1u);
    EXPECT_EQ(screen->ended[0], (engine::Vec2{14.0f, 14.0f}));
}

TEST_F(ScreenFrame, EveryMoveLogsThePointRoundedToWholeUnits) {
    ProbeScreen* screen = &runProbe();
    screen->setPosition(0.5f, 0.0f);
    driver.touchDown({100.0f, 100.0f});
    driver.touchMove({123.9f, 456.6f});
    driver.touchMove({7.0f, 8.0f});
    driver.touchUp({7.0f, 8.0f});
    std::vector<std::string> moves;
    for (const std::string& line : driver.log()) {
        if (line.rfind("x=", 0) == 0) {
            moves.push_back(line);
        }
    }
    EXPECT_EQ(moves, (std::vector<std::string>{"x=123,y=457", "x=  6,y=  8"}));
}

TEST_F(ScreenFrame, BackKeyIsLiveAtOnceAndSwitchingOffWaitsForTheFirstSecond) {
    ProbeScreen* screen = &runProbe();
    // The flag is still false although the listener from init() already delivers presses, so the
    // two must not be taken for the same thing.
    EXPECT_FALSE(screen->isKeypadEnabled());
    driver.pressKey(engine::KeyCode::Back);
    EXPECT_EQ(screen->backPresses, 1);
    // The handler switched key handling off, but in the first second that changes nothing.
    driver.pressKey(engine::KeyCode::Back);
    EXPECT_EQ(screen->backPresses, 2);
    // Lets the scheduled callback run, which sets the flag. From here on, the handler's switching
    // off is a real change and removes the listener.
    driver.advance(1.0);
    EXPECT_TRUE(screen->isKeypadEnabled());
    driver.pressKey(engine::KeyCode::Back);
    EXPECT_EQ(screen->backPresses, 3);
    EXPECT_FALSE(screen->isKeypadEnabled());
    driver.pressKey(engine::KeyCode::Back);
    EXPECT_EQ(screen->backPresses, 3) << "switched off after the first second";
    // The handler's switch-off is not final: enabling again brings back a working listener.
    screen->enableKeypad();
    driver.pressKey(engine::KeyCode::Back);
    EXPECT_EQ(screen->backPresses, 4);
}

TEST_F(ScreenFrame, OtherKeysAreIgnored) {
    ProbeScreen* screen = &runProbe();
    for (const engine::KeyCode key :
         {engine::KeyCode::Enter, engine::KeyCode::Space, engine::KeyCode::Other, engine::KeyCode::None}) {
        driver.pressKey(key);
    }
    EXPECT_EQ(screen->backPresses, 0);
    // Repeated once the flag is on, because only then would a wrongly called handler show by
    // switching it off.
    driver.advance(1.0);
    driver.pressKey(engine::KeyCode::Enter);
    EXPECT_EQ(screen->backPresses, 0);
    EXPECT_TRUE(screen->isKeypadEnabled()) << "only the back key switches anything";
}

TEST_F(ScreenFrame, SwitchingOnReplacesTheHeldListenerAndRepeatsDoNothing) {
    ProbeScreen* screen = &runProbe();
    // The listener that init() registered. The screen holds it while the flag is still off, so the
    // first enableKeypad() has to remove it, or one press would be counted twice.
    const engine::EventListenerKeyboard* built = screen->getKeyListener();
    ASSERT_NE(built, nullptr);
    // The flag decides: with it already false the call returns without touching the live listener.
    // This is why the handler's switch-off has no effect in the first second.
    screen->setKeypadEnabled(false); // already off: nothing
    EXPECT_EQ(screen->getKeyListener(), built);
    EXPECT_TRUE(built->isRegistered());
    screen->enableKeypad();
    const engine::EventListenerKeyboard* replaced = screen->getKeyListener();
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, built);
    EXPECT_FALSE(built->isRegistered());
    EXPECT_TRUE(replaced->isRegistered());
    screen->enableKeypad(); // already on: nothing
    EXPECT_EQ(screen->getKeyListener(), replaced);
    screen->setKeypadEnabled(false);
    // A switch-off that does change the flag both unregisters the listener and drops the pointer,
    // so callers must expect null here.
    EXPECT_EQ(screen->getKeyListener(), nullptr);
    EXPECT_FALSE(replaced->isRegistered());
}

TEST_F(ScreenFrame, ReplacingTheSceneCancelsThePendingEnableKeypad) {
    ProbeScreen* screen = &runProbe();
    // Makes sure there is a pending callback to cancel; without one the rest of the test would
    // prove nothing.
    EXPECT_TRUE(screen->isScheduled(ScreenLayer::kEnableKeypadKey));
    ProbeScreen::destroyed = 0;
    driver.runScene(engine::Scene::create());
    driver.step();
    // The screen went with its scene before its callback was due: a callback still pending
    // would now run on freed memory (the sanitizer build catches that).
    ASSERT_EQ(ProbeScreen::destroyed, 1);
    // Goes past the one second at which the callback would have been due.
    driver.advance(1.5);
    driver.pressKey(engine::KeyCode::Back);
    // Zero covers the touch listener as well as the key listener: both must go with the screen.
    EXPECT_EQ(driver.director().getEventDispatcher().listenerCount(), 0u);
}

TEST_F(ScreenFrame, SparkleAndBurstFollowTheMeanRatio) {
    // Set before the probe is built, as the effects take their scale and place from it: mean ratio
    // 2 and centre (768, 1024).
    screenSize = engine::Size{1536.0f, 2048.0f};
    ProbeScreen* screen = &runProbe();
    engine::ParticleSystem* sparkle = screen->addBackgroundSparkle();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getParent(), screen);
    EXPECT_EQ(sparkle->getPosition(), (engine::Vec2{768.0f, 1024.0f}));
    EXPECT_FLOAT_EQ(sparkle->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sparkle->getScaleY(), 2.0f);

    engine::ParticleSystem* burst = ProbeScreen::createCelebrationBurst();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getParent(), nullptr) << "its place in the drawing order is the screen's";
    // The burst is made idle, so a screen can add it early; celebrateAt() moves it and sets it
    // going.
    EXPECT_FALSE(burst->isActive());
    EXPECT_FLOAT_EQ(burst->getScaleX(), 2.0f);
    screen->addChild(burst, 100);
    ProbeScreen::celebrateAt(burst, {365.0f, 555.0f});
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(burst->getPosition(), (engine::Vec2{365.0f, 555.0f}));
}

// Each case gets a screen of its own, as runProbe() replaces the scene of the round before. The
// two ratios differ, so a pulse that mixed up the axes or always returned to the mean would fail
// the second case.
TEST_F(ScreenFrame, PressPulseDipsToNineTenthsOfTheRestingScaleAndBack) {
    struct PulseCase {
        const char* name;
        bool ownRest; // the carousel's (rx, ry) instead of the mean ratio
        float restX, restY;
    };
    // 768 x 2048: rx 1, ry 2, mean ratio 1.5.
    const PulseCase cases[] = {{"mean ratio", false, 1.5f, 1.5f}, {"rx and ry", true, 1.0f, 2.0f}};
    for (const PulseCase& c : cases) {
        SCOPED_TRACE(c.name);
        screenSize = engine::Size{768.0f, 2048.0f};
        ProbeScreen* screen = &runProbe();
        engine::Node* button = engine::Node::create();
        ASSERT_NE(button, nullptr);
        screen->addChild(button);
        button->setScale(c.restX, c.restY);
        if (c.ownRest) {
            // The resting scale has to be passed when it is not the mean ratio. The short form
            // would leave this button at 1.5 on both axes instead of 1 and 2.
            ProbeScreen::pressPulse(button, 1.0f, 2.0f);
        } else {
            ProbeScreen::pressPulse(button);
        }
        // Linear both ways: halfway down after 0.1 s, at 0.9 after 0.2 s, halfway up after 0.3 s.
        for (const float share : {0.95f, 0.9f, 0.95f, 1.0f}) {
            driver.advance(0.1);
            // Compared with a tolerance because the steps add up in floating point; the exact
            // resting scale is checked after the pulse.
            EXPECT_NEAR(button->getScaleX(), share * c.restX, 1e-4f);
            EXPECT_NEAR(button->getScaleY(), share * c.restY, 1e-4f);
        }
        driver.advance(0.5);
        EXPECT_FLOAT_EQ(button->getScaleX(), c.restX) << "the pulse ends at rest and stays there";
        EXPECT_FLOAT_EQ(button->getScaleY(), c.restY);
    }
}

TEST_F(ScreenFrame, EffectsPlayOnceAtPitchOnePanZeroGainOne) {
    (void)runProbe();
    // Leaves out the second argument, so this also fixes its default: no loop.
    ScreenLayer::playEffect("tap button.mp3");
    ScreenLayer::playEffect("rub.mp3", true);
    const auto& history = driver.audio().effectHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].file, "tap button.mp3");
    EXPECT_FALSE(history[0].loop);
    // Both effects are checked, so asking for a loop must not change pitch, pan or gain.
    for (const auto& effect : history) {
        EXPECT_FLOAT_EQ(effect.pitch, 1.0f);
        EXPECT_FLOAT_EQ(effect.pan, 0.0f);
        EXPECT_FLOAT_EQ(effect.gain, 1.0f);
    }
    EXPECT_TRUE(history[1].loop);
}

} // namespace
