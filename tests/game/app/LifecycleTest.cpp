// Background and foreground, the two audio switches and the native entry.

#include "app/GameApp.hpp"
#include "app/GameState.hpp"
#include "app/NativeEntry.hpp"
#include "app/SettingsKeys.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "fakes/FakeAnalytics.hpp"
#include "fakes/FreshGame.hpp"
#include "fakes/GameDriverOptions.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Launches the app on a headless engine and checks what its background, foreground and
// audio-switch calls leave behind in the analytics record, the director, the audio player and the
// settings. SetUp() starts a track and then clears the recorded calls, so a test begins with music
// playing and an empty list. Members are destroyed in reverse order, so the app goes before the
// engine it runs on. MusicSwitch reuses this state for a range of values, while the NativeEntry
// test builds its own, because it needs to start with no application at all.
class Lifecycle : public ::testing::Test {
protected:
    FreshGame fresh;
    engine::HeadlessDriver driver{rig::gameDriverOptions()};
    FakeAnalytics analytics;
    GameApp app;

    void SetUp() override {
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        driver.audio().playBackgroundMusic("bg_sound.mp3", true);
        analytics.clearCalls();
    }
};

TEST_F(Lifecycle, BackgroundStopsSessionLoopAndMusic) {
    driver.step(3);
    // Read after three steps and before the pause, so the 30 later steps must add nothing to it.
    const auto frames = driver.director().getTotalFrames();
    app.applicationDidEnterBackground();
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"sessionStop()"}));
    EXPECT_FALSE(driver.director().isAnimating());
    EXPECT_TRUE(driver.audio().isBackgroundMusicPaused());
    EXPECT_FALSE(driver.audio().isBackgroundMusicPlaying());
    driver.step(30);
    EXPECT_EQ(driver.director().getTotalFrames(), frames) << "a stopped loop does not advance";
    // Nothing is written on the way out.
    EXPECT_TRUE(driver.settings().getBoolForKey(settingskey::kIsMusicOn));
}

TEST_F(Lifecycle, ForegroundResumesTheSameTrackAtTheSwitchVolume) {
    for (const bool musicOn : {true, false}) {
        GameApp::setMusicStatus(musicOn ? 1.0f : 0.0f);
        // Without this the second round would also find the first round's stop and start.
        analytics.clearCalls();
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        EXPECT_EQ(analytics.calls, (std::vector<std::string>{"sessionStop()", "sessionStart()"}));
        EXPECT_TRUE(driver.director().isAnimating());
        // True with the switch off as well: the track then runs at volume 0 instead of staying
        // paused.
        EXPECT_TRUE(driver.audio().isBackgroundMusicPlaying());
        EXPECT_EQ(driver.audio().getBackgroundMusicFile(), "bg_sound.mp3");
        EXPECT_FLOAT_EQ(driver.audio().getBackgroundMusicVolume(), musicOn ? 0.1f : 0.0f);
        const auto frames = driver.director().getTotalFrames();
        driver.step(2);
        EXPECT_EQ(driver.director().getTotalFrames(), frames + 2);
    }
}

struct SwitchCase {
    float value;
    bool on;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << "value " << c.value;
}

// Lifecycle already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class MusicSwitch : public Lifecycle, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MusicSwitch, AnyNonZeroValueIsOn) {
    GameApp::setMusicStatus(GetParam().value);
    EXPECT_EQ(isMusicOn, GetParam().on);
    EXPECT_EQ(driver.settings().getBoolForKey(settingskey::kIsMusicOn), GetParam().on);
    // A second store opened on the same path sees what reached the file, not what the running
    // store merely holds.
    EXPECT_EQ(engine::SettingsStore(driver.settings().filePath()).getBoolForKey(settingskey::kIsMusicOn),
              GetParam().on)
        << "flushed at once";
    EXPECT_FLOAT_EQ(driver.audio().getBackgroundMusicVolume(), GetParam().on ? 0.1f : 0.0f);
    // Off only takes the volume away; the track keeps playing.
    EXPECT_TRUE(driver.audio().isBackgroundMusicPlaying());
}

TEST_P(MusicSwitch, SoundSwitchTakesTheSameValues) {
    GameApp::setSoundStatus(GetParam().value);
    EXPECT_EQ(isSoundOn, GetParam().on);
    EXPECT_EQ(engine::SettingsStore(driver.settings().filePath()).getBoolForKey(settingskey::kIsSoundOn),
              GetParam().on);
    EXPECT_FLOAT_EQ(driver.audio().getEffectsVolume(), GetParam().on ? 1.0f : 0.0f);
}

// 0.5 would fail if the value were cut to an integer, and -1 if only positive values counted as
// on. -0.0 compares equal to zero, so it is off.
INSTANTIATE_TEST_SUITE_P(Values, MusicSwitch,
                         ::testing::Values(SwitchCase{1.0f, true}, SwitchCase{0.5f, true},
                                           SwitchCase{0.0f, false}, SwitchCase{-0.0f, false},
                                           SwitchCase{-1.0f, true}));

TEST(NativeEntry, WritesOneMainLineAndMakesTheOneGameApp) {
    FreshGame fresh;
    engine::HeadlessDriver driver{rig::gameDriverOptions()};
    ASSERT_EQ(engine::Application::getInstance(), nullptr);
    lumirelle_native_entry(nullptr);
    engine::Application* first = engine::Application::getInstance();
    ASSERT_NE(dynamic_cast<GameApp*>(first), nullptr);
    int mainLines = 0;
    for (const std::string& line : driver.log()) {
        // rfind() from position 0 can match only at the start, so this is a prefix test.
        if (line.rfind("main: ", 0) == 0) {
            ++mainLines;
        }
    }
    EXPECT_EQ(mainLines, 1);
    lumirelle_native_entry(nullptr);
    EXPECT_EQ(engine::Application::getInstance(), first) << "no second application";
    // The game never deletes it; the test tidies up after itself.
    delete first;
}

} // namespace
