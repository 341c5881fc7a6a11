// The settings panel inside an activity: its row of buttons through every state (closed,
// opening, open, busy, closing, reversed mid-move), the level button and the back key, the music
// switch kept across panels and restarts, and the screenshot share with its refusal, its failure
// and a host that cannot share.

#include "panel/SettingPanel.hpp"

#include "app/GameApp.hpp"
#include "app/GameState.hpp"
#include "app/SettingsKeys.hpp"
#include "bridge/SaveShareCallback.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/TestPictures.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "fakes/ActivityStandIn.hpp"
#include "fakes/ScreenRig.hpp"
#include "screens/Level_Screen.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Vec2;
using CallKind = fakes::RecordingAudioBackend::Call::Kind;

constexpr double kFrame = engine::kStepSeconds;
const Vec2 kSettingSpot{64.0f, 962.0f};

class Panel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig::assetsPresent()) << "the generated art is missing from " << rig::assetDir()
                                          << ": build the lumirelle_assets target first";
        restart();
    }

    void restart(rig::RigOptions options = {}) {
        rig_.reset();
        rig_ = std::make_unique<rig::ScreenRig>(std::move(options));
    }

    /// A minimal activity with its panel, shown.
    void build(int activity = 1) {
        rig_->show(ActivityStandIn::scene(activity));
        host_ = rig_->screen<ActivityStandIn>("ActivityStandIn");
        panel_ = rig_->screen<SettingPanel>("SettingPanel");
        ASSERT_NE(host_, nullptr);
        ASSERT_NE(panel_, nullptr);
    }

    engine::HeadlessDriver& driver() { return rig_->driver(); }
    engine::MenuItemSprite* item(int i) { return panel_->settingItem[i]; }
    void tapItem(int i) { driver().tap(engine::HeadlessDriver::centreOf(item(i))); }
    void tapSettings() { driver().tap(kSettingSpot); }
    /// Taps the settings button and returns where button i was when the finger lifted (menu
    /// items act on the lift).
    float tapSettingsNotingWhere(int i) {
        driver().touchDown(kSettingSpot);
        const float x = item(i)->getPositionX();
        driver().touchUp(kSettingSpot);
        return x;
    }
    /// Opens the row and waits until it takes taps.
    void openRow() {
        tapSettings();
        driver().advance(0.5 + 0.05);
    }
    /// Where button i rests once the row is open from the settings button's spot.
    float openX(int i) {
        const float home = item(0)->getPositionX();
        return static_cast<float>(static_cast<double>(home) +
                                  1.2 * i * static_cast<double>(item(i)->getContentSize().width));
    }
    bool leaving() { return rig_->director().transition().has_value(); }
    std::string capturePath() { return driver().writableDirectory() + "/Saved_Image.png"; }
    /// Lets the capture be drawn, written and reported.
    void completeCapture() {
        driver().step();
        rig_->director().finishCaptures();
        driver().step();
    }

    std::unique_ptr<rig::ScreenRig> rig_;
    ActivityStandIn* host_ = nullptr;
    SettingPanel* panel_ = nullptr;
};

TEST_F(Panel, AFreshPanelShowsOnlyTheSettingsButtonAtTheTopLeft) {
    build();
    EXPECT_EQ(panel_->getParent(), host_);
    EXPECT_EQ(panel_->getLocalZOrder(), 100);
    EXPECT_EQ(panel_->isOpen, 0);
    const char* pictures[] = {"setting_1.png", "setting_2.png", "setting_3.png", "setting_4.png"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(item(i), nullptr);
        EXPECT_EQ(item(i)->getTag(), 101 + i);
        EXPECT_EQ(item(i)->getName(), "settingItem[" + std::to_string(i) + "]");
        EXPECT_EQ(item(i)->getNormalImage()->getFileName(), pictures[i]);
        EXPECT_EQ(item(i)->getSelectedImage()->getFileName(), pictures[i]);
        EXPECT_FLOAT_EQ(item(i)->getScaleX(), 1.0f);
        const Vec2 centre = engine::HeadlessDriver::centreOf(item(i));
        EXPECT_NEAR(centre.x, kSettingSpot.x, 0.01);
        EXPECT_NEAR(centre.y, kSettingSpot.y, 0.01);
        EXPECT_EQ(item(i)->isVisible(), i == 0);
        EXPECT_EQ(item(i)->isEnabled(), i == 0);
    }
    // Share first, settings last: the settings button draws (and is hit) above the others.
    std::vector<std::string> order;
    for (engine::Node* child : panel_->settingMenu->getSortedChildren()) {
        order.push_back(child->getName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"settingItem[3]", "settingItem[2]", "settingItem[1]",
                                               "settingItem[0]"}));
    EXPECT_TRUE(rig_->missingAssets().empty()) << rig_->missingAssets().front();
}

TEST_F(Panel, TheFirstTapSlidesTheRowOutAndItTakesTapsHalfASecondLater) {
    build();
    const std::size_t mark = rig_->effectMark();
    tapSettings();
    EXPECT_EQ(rig_->effectsSince(mark), (std::vector<std::string>{"tap button.mp3", "tap button.mp3"}));
    EXPECT_TRUE(driver().logContains("setting"));
    EXPECT_EQ(panel_->isOpen, 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(item(i)->isVisible()) << i;
        EXPECT_FALSE(item(i)->isEnabled()) << i;
    }
    // Menu items act when the finger lifts, so the moves began one frame ago. Button i takes
    // 0.1 * i s: after 0.15 s button 1 is out, 2 and 3 still on their way.
    driver().advance(0.15 - kFrame);
    EXPECT_FLOAT_EQ(item(1)->getPositionX(), openX(1));
    EXPECT_LT(item(2)->getPositionX(), openX(2));
    EXPECT_LT(item(3)->getPositionX(), openX(3));
    EXPECT_GT(item(3)->getPositionX(), item(0)->getPositionX());
    driver().advance(0.2);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(item(i)->getPositionX(), openX(i)) << i;
        EXPECT_FLOAT_EQ(item(i)->getPositionY(), item(0)->getPositionY()) << i;
    }
    // Out, but not yet taking taps: a tap on the level button reaches the activity instead.
    const int before = host_->touchesSeen;
    tapItem(1);
    EXPECT_EQ(host_->touchesSeen, before + 1);
    EXPECT_FALSE(panel_->isScheduled("navigationLevel"));

    // 0.35 s and that tap's two frames have passed: still off two frames before 0.5 s, on at 0.5 s.
    const double elapsed = 0.35 + 2 * kFrame;
    driver().advance(0.5 - 2 * kFrame - elapsed);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(item(i)->isEnabled()) << i << " taking taps before 0.5 s";
    }
    driver().advance(2 * kFrame);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(item(i)->isEnabled()) << i;
    }
    tapItem(1);
    EXPECT_TRUE(panel_->isScheduled("navigationLevel"));
    EXPECT_EQ(host_->touchesSeen, before + 1) << "a panel button keeps its touch from the activity";
}

TEST_F(Panel, TheSecondTapDisablesAtOnceSlidesBackAndHidesEachAtTheEndOfItsMove) {
    build();
    openRow();
    const std::size_t mark = rig_->effectMark();
    tapSettings();
    EXPECT_EQ(rig_->effectsSince(mark), std::vector<std::string>{"tap button.mp3"});
    EXPECT_EQ(panel_->isOpen, 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(item(i)->isEnabled()) << i;
    }
    struct Moment {
        double at; ///< seconds after the tap
        bool visible[4];
    };
    const std::vector<Moment> moments = {
        {0.05, {true, true, true, true}},
        {0.15, {true, false, true, true}},
        {0.25, {true, false, false, true}},
        {0.35, {true, false, false, false}},
    };
    double elapsed = kFrame; // the menu acted on the lift, one frame ago
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        driver().advance(m.at - elapsed);
        elapsed = m.at;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(item(i)->isVisible(), m.visible[i]) << i;
        }
    }
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(item(i)->getPositionX(), item(0)->getPositionX()) << i;
    }
    // Hidden buttons take no touches: the activity gets them.
    const int before = host_->touchesSeen;
    driver().tap({openX(3), kSettingSpot.y});
    EXPECT_EQ(host_->touchesSeen, before + 1);
}

TEST_F(Panel, ATapMidMoveSendsTheButtonsBackFromWhereTheyAre) {
    build();
    tapSettings();
    driver().advance(0.05);
    // Closing while opening: stopped where it is when the finger lifts, and turned round.
    const float midway = tapSettingsNotingWhere(3);
    ASSERT_GT(midway, item(0)->getPositionX());
    ASSERT_LT(midway, openX(3));
    EXPECT_EQ(panel_->isOpen, 0);
    driver().step();
    EXPECT_LT(item(3)->getPositionX(), midway) << "on its way back";
    // The opening's enablePanel is still due; it only turns on buttons that are hidden by then.
    EXPECT_TRUE(panel_->isScheduled("enablePanel"));
    driver().advance(0.5);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(item(i)->isVisible()) << i;
        EXPECT_TRUE(item(i)->isEnabled()) << i;
        EXPECT_FLOAT_EQ(item(i)->getPositionX(), item(0)->getPositionX()) << i;
    }

    // Opening while closing: turned round from where it is (its resting spots: RowReversalTest).
    openRow();
    tapSettings();
    driver().advance(0.1);
    const float back = tapSettingsNotingWhere(3);
    ASSERT_GT(back, item(0)->getPositionX());
    ASSERT_LT(back, openX(3));
    EXPECT_EQ(panel_->isOpen, 1);
    EXPECT_TRUE(item(3)->isVisible());
    driver().step();
    EXPECT_GT(item(3)->getPositionX(), back) << "on its way out again";
}

TEST_F(Panel, ALevelSoundOrShareTapKeepsTheRowBusyForAThirdOfASecond) {
    build();
    openRow();
    tapItem(2); // music off
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(item(i)->isEnabled()) << i;
    }
    EXPECT_EQ(panel_->isOpen, 1);
    driver().advance(0.15);
    tapItem(2); // ignored
    tapItem(1); // ignored too
    EXPECT_FALSE(isMusicOn);
    EXPECT_FALSE(panel_->isScheduled("navigationLevel"));
    // The menu acted on the lift one frame before the wait above, and each ignored tap took two
    // frames: still busy two frames before 0.3 s, taking taps at 0.3 s.
    const double elapsed = kFrame + 0.15 + 4 * kFrame;
    driver().advance(0.3 - 2 * kFrame - elapsed);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(item(i)->isEnabled()) << i << " free before 0.3 s";
    }
    driver().advance(2 * kFrame);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(item(i)->isEnabled()) << i;
    }
    tapItem(2);
    EXPECT_TRUE(isMusicOn);
}

TEST_F(Panel, TheJellyWobblesAndEndsAtTheMeanRatio) {
    build();
    openRow();
    tapItem(2);
    // 0.1 s to (0.9 rx, ry), 0.1 s to (rx, 0.9 ry), 0.1 s back to the mean ratio.
    driver().advance(0.1 - kFrame);
    EXPECT_NEAR(item(2)->getScaleX(), 0.9f, 0.02f);
    EXPECT_NEAR(item(2)->getScaleY(), 1.0f, 0.02f);
    driver().advance(0.1);
    EXPECT_NEAR(item(2)->getScaleX(), 1.0f, 0.02f);
    EXPECT_NEAR(item(2)->getScaleY(), 0.9f, 0.02f);
    driver().advance(0.15);
    EXPECT_FLOAT_EQ(item(2)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(item(2)->getScaleY(), 1.0f);
}

struct MusicCase {
    bool onBefore;
    const char* picture;
    bool effectPlayed;
    float volume;
};

TEST_F(Panel, TheSoundButtonSwitchesTheMusicAndOnlySwitchingOffIsHeard) {
    const std::vector<MusicCase> cases = {
        {true, "Setting_3_off.png", true, 0.0f},
        {false, "setting_3.png", false, 0.1f},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.onBefore ? "switching off" : "switching on");
        restart();
        GameApp::setMusicStatus(c.onBefore ? 1.0f : 0.0f);
        build();
        openRow();
        const std::size_t mark = rig_->effectMark();
        const std::size_t soundMark = rig_->soundCalls->size();
        tapItem(2);
        EXPECT_TRUE(driver().logContains("sound"));
        EXPECT_EQ(item(2)->getNormalImage()->getFileName(), c.picture);
        EXPECT_EQ(item(2)->getSelectedImage()->getFileName(), "setting_3.png");
        EXPECT_EQ(isMusicOn, !c.onBefore);
        EXPECT_EQ(driver().settings().getBoolForKey(settingskey::kIsMusicOn), !c.onBefore);
        EXPECT_FLOAT_EQ(rig_->audio().getBackgroundMusicVolume(), c.volume);
        const auto effects = rig_->effectsSince(mark);
        EXPECT_EQ(effects,
                  c.effectPlayed ? std::vector<std::string>{"tap button.mp3"} : std::vector<std::string>{});
        if (c.effectPlayed) {
            // Heard while the music is still up: the effect starts before the volume drops.
            const auto& calls = *rig_->soundCalls;
            const auto firstOf = [&](CallKind kind) {
                for (std::size_t i = soundMark; i < calls.size(); ++i) {
                    if (calls[i].kind == kind) {
                        return i;
                    }
                }
                return calls.size();
            };
            EXPECT_LT(firstOf(CallKind::PlayEffect), firstOf(CallKind::MusicVolume));
        }
    }
}

TEST_F(Panel, TheMusicSwitchHoldsAcrossPanelsAndRestarts) {
    rig::RigOptions keep;
    keep.writableDirectory = driver().writableDirectory() + "-kept";
    std::filesystem::create_directories(keep.writableDirectory);
    restart(keep);
    {
        GameApp firstRun; // the first launch of the installed game
        firstRun.applicationDidFinishLaunching();
    }
    build(1);
    openRow();
    tapItem(2); // off

    // Another activity's panel.
    build(3);
    EXPECT_EQ(item(2)->getNormalImage()->getFileName(), "Setting_3_off.png");

    // A new run: start-up restores the switch, and a panel built then shows it.
    restart(keep);
    EXPECT_TRUE(isMusicOn);
    GameApp app;
    app.applicationDidFinishLaunching();
    EXPECT_FALSE(isMusicOn);
    build(2);
    EXPECT_EQ(item(2)->getNormalImage()->getFileName(), "Setting_3_off.png");
    EXPECT_FLOAT_EQ(rig_->audio().getBackgroundMusicVolume(), 0.0f);
    rig_.reset();
    std::filesystem::remove_all(keep.writableDirectory);
}

TEST_F(Panel, TheLevelButtonWaitsHalfASecondThenFadesToTheCarousel) {
    curr_level_no = 2;
    build(2);
    openRow();
    const std::size_t mark = rig_->effectMark();
    tapItem(1);
    EXPECT_EQ(rig_->effectsSince(mark), std::vector<std::string>{"tap button.mp3"});
    EXPECT_TRUE(driver().logContains("level"));
    // The menu acted on the lift, one frame ago: still here two frames before 0.5 s, leaving at it.
    driver().advance(0.5 - kFrame - 2 * kFrame);
    EXPECT_FALSE(leaving());
    driver().advance(2 * kFrame);
    ASSERT_TRUE(leaving());
    EXPECT_DOUBLE_EQ(rig_->director().transition()->duration, 1.0);
    rig_->finishFade();
    ASSERT_NE(rig_->screen<Level_Screen>("Level_Screen"), nullptr);
    EXPECT_EQ(curr_level_no, 2) << "the carousel shows the activity just left";
}

TEST_F(Panel, TheBackKeyFadesToTheCarouselWithoutASound) {
    for (double pressAt : {0.1, 1.5}) {
        SCOPED_TRACE(pressAt);
        restart();
        build();
        driver().advance(pressAt);
        const std::size_t mark = rig_->effectMark();
        driver().pressKey(engine::KeyCode::Back);
        EXPECT_TRUE(rig_->effectsSince(mark).empty());
        EXPECT_FALSE(panel_->isKeypadEnabled());
        ASSERT_TRUE(leaving());
        EXPECT_DOUBLE_EQ(rig_->director().transition()->duration, 0.7);
        rig_->finishFade();
        EXPECT_NE(rig_->screen<Level_Screen>("Level_Screen"), nullptr);
    }
}

TEST_F(Panel, OtherKeysAndTouchesBesideTheButtonsAreNotThePanels) {
    build();
    driver().advance(1.1);
    driver().pressKey(engine::KeyCode::Enter);
    EXPECT_FALSE(leaving());
    const int before = host_->touchesSeen;
    driver().tap({384.0f, 300.0f});
    EXPECT_EQ(host_->touchesSeen, before + 1);
    tapSettings();
    EXPECT_EQ(host_->touchesSeen, before + 1);
}

// --- sharing --------------------------------------------------------------------------------

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Share : public Panel {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig::assetsPresent()) << "the generated art is missing from " << rig::assetDir();
        rig::RigOptions pixels;
        pixels.drawPixels = true;
        restart(pixels);
    }

    /// As the bridge leaves things while a banner shows.
    void squeezeForBanner() {
        driver().settings().setFloatForKey(settingskey::kAdScaleRatio, 0.914f);
        driver().settings().flush();
        driver().runningScene()->setScaleY(0.914f);
    }

    /// The pixels the renderer drew last.
    engine::Image lastFrame() {
        engine::Image image;
        EXPECT_TRUE(rig_->director().getRenderer().readPixels(image));
        return image;
    }

    static engine::Image decode(const std::string& path) {
        const std::vector<std::uint8_t> bytes = readBytes(path);
        engine::Image image;
        EXPECT_TRUE(engine::decodeImage(engine::testPictures(), bytes.data(), bytes.size(), image)) << path;
        return image;
    }
};

TEST_F(Share, AShareHidesThePanelUndoesTheSqueezeCapturesAndHandsThePathToTheHost) {
    build();
    squeezeForBanner();
    openRow();
    const std::size_t mark = rig_->effectMark();
    tapItem(3);
    EXPECT_EQ(rig_->effectsSince(mark), std::vector<std::string>{"tap button.mp3"});
    EXPECT_EQ(rig_->host->calls, std::vector<std::string>{"showLoadingBar()"});
    EXPECT_TRUE(driver().logContains("share"));
    EXPECT_FALSE(panel_->isVisible());
    EXPECT_FLOAT_EQ(driver().runningScene()->getScaleY(), 1.0f);
    EXPECT_TRUE(isShareRunning.load());

    completeCapture();
    const std::string path = capturePath();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(rig_->host->calls, (std::vector<std::string>{"showLoadingBar()", "sharePhoto(" + path + ")"}));
    EXPECT_TRUE(driver().logContains(" screen shot" + path));
    EXPECT_EQ(rig_->analytics.count("event(Lumirelle," + path + ",openShareSheet,1)"), 1);
    EXPECT_TRUE(panel_->isVisible());
    EXPECT_FLOAT_EQ(driver().runningScene()->getScaleY(), 0.914f) << "the banner still shows";
    EXPECT_TRUE(isShareRunning.load()) << "until the host reports the share finished";
    EXPECT_EQ(rig_->host->count("hideLoadingBar()"), 0) << "the share sheet takes the indicator's place";

    // The picture: the activity at full height without the panel. Draw that state again and compare.
    const engine::Image shot = decode(path);
    panel_->setVisible(false);
    driver().runningScene()->setScaleY(1.0f);
    driver().step();
    const engine::Image plain = lastFrame();
    EXPECT_EQ(shot.width, 768);
    EXPECT_EQ(shot.height, 1024);
    EXPECT_TRUE(shot.pixels == plain.pixels) << "the picture holds the panel or the squeeze";
    // Both differences would show: the panel is drawn and the squeeze moves the scene.
    panel_->setVisible(true);
    driver().step();
    EXPECT_FALSE(lastFrame().pixels == plain.pixels);
    panel_->setVisible(false);
    driver().runningScene()->setScaleY(0.914f);
    driver().step();
    EXPECT_FALSE(lastFrame().pixels == plain.pixels);
}

TEST_F(Share, WithoutABannerTheSceneStaysAtFullHeight) {
    build();
    driver().settings().setFloatForKey(settingskey::kAdScaleRatio, 1.0f);
    openRow();
    tapItem(3);
    completeCapture();
    EXPECT_FLOAT_EQ(driver().runningScene()->getScaleY(), 1.0f);
    EXPECT_TRUE(panel_->isVisible());
}

TEST_F(Share, AStoreWithoutABannerScaleNeverSqueezesTheSceneToNothing) {
    build();
    driver().settings().setFloatForKey(settingskey::kAdScaleRatio, 0.0f); // as a key never written reads
    openRow();
    tapItem(3);
    completeCapture();
    EXPECT_FLOAT_EQ(driver().runningScene()->getScaleY(), 1.0f);
}

TEST_F(Share, ASecondShareIsRefusedUntilTheHostReportsTheFirstDone) {
    build();
    openRow();
    tapItem(3);
    completeCapture();
    driver().advance(0.4); // past the busy time
    ASSERT_TRUE(item(3)->isEnabled());

    const std::size_t mark = rig_->effectMark();
    tapItem(3);
    EXPECT_TRUE(rig_->effectsSince(mark).empty());
    EXPECT_EQ(item(3)->getNumberOfRunningActions(), 0u) << "no wobble";
    EXPECT_EQ(rig_->host->count("showLoadingBar()"), 1);
    EXPECT_TRUE(panel_->isVisible());
    EXPECT_TRUE(item(1)->isEnabled()) << "a refused share does not make the row busy";
    completeCapture();
    EXPECT_EQ(rig_->host->count("sharePhoto(" + capturePath() + ")"), 1);

    // The host's share sheet is done (it calls back from a thread of its own).
    std::thread([] { saveShareCallback(nullptr, nullptr); }).join();
    EXPECT_FALSE(isShareRunning.load());
    std::filesystem::remove(capturePath());
    tapItem(3);
    completeCapture();
    EXPECT_EQ(rig_->host->count("showLoadingBar()"), 2);
    EXPECT_EQ(rig_->host->count("sharePhoto(" + capturePath() + ")"), 2);
    EXPECT_TRUE(std::filesystem::exists(capturePath())) << "every share writes the same file";
}

TEST_F(Share, AHostThatCannotShareEndsTheShareAndTakesTheIndicatorDown) {
    rig::RigOptions options;
    options.drawPixels = true;
    options.hostMethods = {"showExitPop", "showLoadingBar", "hideLoadingBar"};
    restart(options);
    build();
    openRow();
    tapItem(3);
    completeCapture();
    EXPECT_EQ(rig_->host->calls, (std::vector<std::string>{"showLoadingBar()", "hideLoadingBar()"}));
    EXPECT_FALSE(isShareRunning.load());
    EXPECT_TRUE(panel_->isVisible());
    EXPECT_EQ(rig_->analytics.count("event(Lumirelle," + capturePath() + ",openShareSheet,1)"), 1);

    // The button is not dead: the next share starts again.
    driver().advance(0.4);
    tapItem(3);
    EXPECT_EQ(rig_->host->count("showLoadingBar()"), 2);
}

TEST_F(Share, AShareOutlivesTheSceneItStartedIn) {
    build();
    openRow();
    tapItem(3);
    driver().pressKey(engine::KeyCode::Back);
    rig_->finishFade();
    rig_->director().finishCaptures();
    driver().step();
    ASSERT_NE(rig_->screen<Level_Screen>("Level_Screen"), nullptr);
    EXPECT_EQ(rig_->host->count("sharePhoto(" + capturePath() + ")"), 1);
}

// The activity is replaced in the very frame the share starts, so its panel is gone before the
// engine reports the picture: the share still ends as it should, with nothing left dangling.
void shareThenReplaceTheActivity(rig::ScreenRig& rig, engine::MenuItemSprite* share, ActivityStandIn* host) {
    const Vec2 spot = engine::HeadlessDriver::centreOf(share);
    rig.driver().touchDown(spot);
    host->scheduleOnce([] { engine::Director::getInstance()->replaceScene(Level_Screen::scene()); }, 0.0,
                       "swap");
    rig.driver().touchUp(spot);
    ASSERT_NE(rig.screen<Level_Screen>("Level_Screen"), nullptr);
    ASSERT_EQ(rig.screen<SettingPanel>("SettingPanel"), nullptr);
    rig.director().finishCaptures();
    rig.driver().step();
    rig.driver().step();
}

TEST_F(Share, AShareWhosePanelIsGoneBeforeThePictureIsReadyStillReachesTheHost) {
    build();
    openRow();
    shareThenReplaceTheActivity(*rig_, item(3), host_);
    EXPECT_EQ(rig_->host->count("sharePhoto(" + capturePath() + ")"), 1);
    EXPECT_TRUE(isShareRunning.load()) << "the host's share sheet is open";
}

TEST_F(Panel, AFailedShareWhosePanelIsGoneStillFreesTheShareButton) {
    build();
    driver().settings().setFloatForKey(settingskey::kAdScaleRatio, 0.914f);
    openRow();
    shareThenReplaceTheActivity(*rig_, item(3), host_);
    EXPECT_FALSE(isShareRunning.load());
    EXPECT_EQ(rig_->host->count("hideLoadingBar()"), 1);
    EXPECT_FLOAT_EQ(driver().runningScene()->getScaleY(), 0.914f)
        << "the banner squeeze is back on the scene shown";
}

struct FailureCase {
    const char* what;
    float adScale;
    std::set<std::string> hostMethods;
    std::vector<std::string> hostCalls;
};

TEST_F(Panel, AFailedCaptureShowsThePanelAgainAndFreesTheShareButton) {
    // Without a renderer that keeps pixels every capture fails.
    const std::vector<FailureCase> cases = {
        {"banner showing", 0.914f, rig::allHostMethods(), {"showLoadingBar()", "hideLoadingBar()"}},
        {"no banner", 1.0f, rig::allHostMethods(), {"showLoadingBar()", "hideLoadingBar()"}},
        {"host without hideLoadingBar",
         0.914f,
         {"showExitPop", "showLoadingBar", "sharePhoto"},
         {"showLoadingBar()"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        rig::RigOptions options;
        options.hostMethods = c.hostMethods;
        restart(options);
        build();
        driver().settings().setFloatForKey(settingskey::kAdScaleRatio, c.adScale);
        driver().runningScene()->setScaleY(c.adScale);
        openRow();
        tapItem(3);
        EXPECT_FALSE(panel_->isVisible());
        completeCapture();
        EXPECT_TRUE(driver().logContains("screen capture failed"));
        EXPECT_FALSE(std::filesystem::exists(capturePath()));
        EXPECT_TRUE(panel_->isVisible());
        EXPECT_FLOAT_EQ(driver().runningScene()->getScaleY(), c.adScale);
        EXPECT_FALSE(isShareRunning.load());
        EXPECT_EQ(rig_->host->calls, c.hostCalls);
        EXPECT_FALSE(driver().logContains(" screen shot"));

        // And the share button works again.
        driver().advance(0.4);
        tapItem(3);
        EXPECT_EQ(rig_->host->count("showLoadingBar()"), 2);
    }
}

} // namespace
