// Start-up: the view, the settings normalisation, the switches and the first scene.

#include "app/GameApp.hpp"
#include "app/GameState.hpp"
#include "app/SettingsKeys.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/View.hpp"
#include "engine/services/SettingsStore.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "fakes/FakeAnalytics.hpp"
#include "fakes/FreshGame.hpp"
#include "fakes/GameDriverOptions.hpp"
#include "screens/SplashScreen.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Options for a driver that brings no view of its own, so the app has to make one during start-up.
// Tests that pass no folder can read the one in use from writableDirectory().
engine::HeadlessOptions withoutView(const std::string& folder = "") {
    engine::HeadlessOptions options;
    options.createView = false;
    options.writableDirectory = folder;
    return options;
}

/// The settings as a later process would read them from disk.
engine::SettingsStore storeOnDisk(engine::HeadlessDriver& driver) {
    // Opens a second store on the same file instead of asking the driver's own, so a value that
    // was set but never flushed does not show up here.
    return engine::SettingsStore(driver.settings().filePath());
}

// One row of the table: what an earlier run left in the store, and the switches and rating state
// start-up must arrive at. The launch flag and the banner scale have no field because they must
// end as true and 1.0 in every row.
struct StartupCase {
    const char* name;
    // Fills the driver's store before the app starts. A key it does not set stays absent, which is
    // a case of its own and not the same as a stored false.
    std::function<void(engine::SettingsStore&)> stored;
    bool musicOn;
    bool soundOn;
    // Expected value under kIsReviewCancle after start-up: a stored 1 stays 1, while a stored 2
    // comes back as 0.
    int reviewState;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const StartupCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no shared state. Each row builds its own driver and app in the test body, so no row
// depends on the order they run in.
class StartupTable : public ::testing::TestWithParam<StartupCase> {};

// Checks the same result in four places: the store in memory, the file, the two global switches
// and the audio volumes. A start-up that updated only some of them would leave the game and its
// settings in disagreement.
TEST_P(StartupTable, NormalisesTheStoreAndRestoresTheSwitches) {
    const StartupCase& c = GetParam();
    // Declared first so that it is destroyed last, after the driver and the app, since locals go
    // in reverse order.
    FreshGame fresh;
    engine::HeadlessDriver driver(withoutView());
    c.stored(driver.settings());
    // Puts the seeded values on disk before the app starts, so that memory and file agree at that
    // point and later differences come from start-up.
    driver.settings().flush();
    GameApp app;

    // A non-fatal check: if launching reports failure, the comparisons below still run and show
    // how far it got.
    EXPECT_TRUE(app.applicationDidFinishLaunching());

    const engine::SettingsStore& store = driver.settings();
    // Must be true afterwards even in the rows that never stored it, "Empty" and
    // "NoFirstLaunchFlagStartsOver", so the next start counts as a later one.
    EXPECT_TRUE(store.getBoolForKey(settingskey::kIsGameLaunchFirstTime));
    EXPECT_EQ(store.getBoolForKey(settingskey::kIsMusicOn), c.musicOn);
    EXPECT_EQ(store.getBoolForKey(settingskey::kIsSoundOn), c.soundOn);
    EXPECT_EQ(store.getIntegerForKey(settingskey::kIsReviewCancle), c.reviewState);
    // The same for each row, including the one that stores 0.914.
    EXPECT_FLOAT_EQ(store.getFloatForKey(settingskey::kAdScaleRatio), 1.0f);
    // Every write was flushed: a new process reads the same.
    const engine::SettingsStore disk = storeOnDisk(driver);
    EXPECT_TRUE(disk.getBoolForKey(settingskey::kIsGameLaunchFirstTime));
    EXPECT_EQ(disk.getBoolForKey(settingskey::kIsMusicOn), c.musicOn);
    EXPECT_EQ(disk.getBoolForKey(settingskey::kIsSoundOn), c.soundOn);
    EXPECT_EQ(disk.getIntegerForKey(settingskey::kIsReviewCancle), c.reviewState);
    EXPECT_FLOAT_EQ(disk.getFloatForKey(settingskey::kAdScaleRatio), 1.0f);

    // The globals are what start-up copies the switches into, so they must match the store just
    // checked.
    EXPECT_EQ(isMusicOn, c.musicOn);
    EXPECT_EQ(isSoundOn, c.soundOn);
    // Music that is on plays at 0.1 and effects at 1.0. Off is expressed as volume 0.0 for either
    // one.
    EXPECT_FLOAT_EQ(driver.audio().getBackgroundMusicVolume(), c.musicOn ? 0.1f : 0.0f);
    EXPECT_FLOAT_EQ(driver.audio().getEffectsVolume(), c.soundOn ? 1.0f : 0.0f);
}

// The lambda at the end turns each row's name into the test name, so names must be unique and made
// of letters, digits or underscores. The first row runs as
// Stores/StartupTable.NormalisesTheStoreAndRestoresTheSwitches/Empty.
INSTANTIATE_TEST_SUITE_P(
    Stores, StartupTable,
    ::testing::Values(StartupCase{"Empty", [](engine::SettingsStore&) {}, true, true, 0},
                      StartupCase{"MusicOffSoundOn",
                                  [](engine::SettingsStore& s) {
                                      // With the flag set, the stored false counts as the player's
                                      // choice and survives. The same false without the flag is
                                      // replaced by true, as the last row shows.
                                      s.setBoolForKey(settingskey::kIsGameLaunchFirstTime, true);
                                      s.setBoolForKey(settingskey::kIsMusicOn, false);
                                      s.setBoolForKey(settingskey::kIsSoundOn, true);
                                  },
                                  false, true, 0},
                      StartupCase{"SoundOff",
                                  [](engine::SettingsStore& s) {
                                      s.setBoolForKey(settingskey::kIsGameLaunchFirstTime, true);
                                      s.setBoolForKey(settingskey::kIsMusicOn, true);
                                      // The mirror of the row before: music ends at volume 0.1 and
                                      // effects at 0.0, which catches the two switches being
                                      // swapped.
                                      s.setBoolForKey(settingskey::kIsSoundOn, false);
                                  },
                                  true, false, 0},
                      StartupCase{"ReviewZeroStays",
                                  [](engine::SettingsStore& s) {
                                      s.setBoolForKey(settingskey::kIsGameLaunchFirstTime, true);
                                      s.setBoolForKey(settingskey::kIsMusicOn, true);
                                      s.setBoolForKey(settingskey::kIsSoundOn, true);
                                      // Stores the 0 explicitly, where the rows above leave the
                                      // key out. Both must end at 0.
                                      s.setIntegerForKey(settingskey::kIsReviewCancle, 0);
                                  },
                                  true, true, 0},
                      StartupCase{"RatedStaysRated",
                                  [](engine::SettingsStore& s) {
                                      s.setBoolForKey(settingskey::kIsGameLaunchFirstTime, true);
                                      s.setBoolForKey(settingskey::kIsMusicOn, true);
                                      s.setBoolForKey(settingskey::kIsSoundOn, true);
                                      // A 1 must outlast the start, or a player who has already
                                      // rated would be asked again.
                                      s.setIntegerForKey(settingskey::kIsReviewCancle, 1);
                                  },
                                  true, true, 1},
                      StartupCase{"DeclinedIsForgotten",
                                  [](engine::SettingsStore& s) {
                                      s.setBoolForKey(settingskey::kIsGameLaunchFirstTime, true);
                                      s.setBoolForKey(settingskey::kIsMusicOn, true);
                                      s.setBoolForKey(settingskey::kIsSoundOn, true);
                                      // The one rating value that changes although the launch flag
                                      // is set: 2 goes back to 0, so the prompt may appear again
                                      // in this run.
                                      s.setIntegerForKey(settingskey::kIsReviewCancle, 2);
                                  },
                                  true, true, 0},
                      StartupCase{"BannerScaleResetsToFull",
                                  [](engine::SettingsStore& s) {
                                      s.setBoolForKey(settingskey::kIsGameLaunchFirstTime, true);
                                      s.setBoolForKey(settingskey::kIsMusicOn, true);
                                      s.setBoolForKey(settingskey::kIsSoundOn, true);
                                      // The scale a run leaves behind when it ends with the banner
                                      // up. If it were kept, ScreenFactory would build the new
                                      // run's screens squeezed with no banner showing.
                                      s.setFloatForKey(settingskey::kAdScaleRatio, 0.914f);
                                  },
                                  true, true, 0},
                      // A switch the file lacks was never turned off; the one it holds is kept.
                      StartupCase{"FirstLaunchDoneWithoutTheSoundSwitch",
                                  [](engine::SettingsStore& s) {
                                      s.setBoolForKey(settingskey::kIsGameLaunchFirstTime, true);
                                      // Sound has no key here. Reading the absent key as a plain
                                      // false would mute the effects, so the expected result is
                                      // on.
                                      s.setBoolForKey(settingskey::kIsMusicOn, true);
                                  },
                                  true, true, 0},
                      StartupCase{"FirstLaunchDoneWithoutEitherSwitch",
                                  [](engine::SettingsStore& s) {
                                      // Neither switch is present, yet the launch flag is, so both
                                      // have to be filled in as on.
                                      s.setBoolForKey(settingskey::kIsGameLaunchFirstTime, true);
                                  },
                                  true, true, 0},
                      StartupCase{"MusicOffKeptWithoutTheSoundSwitch",
                                  [](engine::SettingsStore& s) {
                                      s.setBoolForKey(settingskey::kIsGameLaunchFirstTime, true);
                                      // Each switch is decided by itself: filling in the absent
                                      // sound switch must not turn the stored music switch back
                                      // on.
                                      s.setBoolForKey(settingskey::kIsMusicOn, false);
                                  },
                                  false, true, 0},
                      StartupCase{"SoundOffKeptWithoutTheMusicSwitch",
                                  [](engine::SettingsStore& s) {
                                      s.setBoolForKey(settingskey::kIsGameLaunchFirstTime, true);
                                      s.setBoolForKey(settingskey::kIsSoundOn, false);
                                      // The 1 tells filling in a missing switch apart from
                                      // starting over: here it survives, whereas starting over
                                      // would make it 0.
                                      s.setIntegerForKey(settingskey::kIsReviewCancle, 1);
                                  },
                                  true, false, 1},
                      // Without the first-launch flag the switches and the rating state start over.
                      StartupCase{"NoFirstLaunchFlagStartsOver",
                                  [](engine::SettingsStore& s) {
                                      // Three values that differ from the defaults, so each must
                                      // visibly change: false, false, 1 become true, true, 0.
                                      s.setBoolForKey(settingskey::kIsMusicOn, false);
                                      s.setBoolForKey(settingskey::kIsSoundOn, false);
                                      s.setIntegerForKey(settingskey::kIsReviewCancle, 1);
                                  },
                                  true, true, 0}),
    [](const ::testing::TestParamInfo<StartupCase>& param) { return std::string(param.param.name); });

TEST(Startup, SetsUpTheNamedViewTheClockAndTheDesignSurface) {
    FreshGame fresh;
    engine::HeadlessDriver driver(withoutView());
    engine::Director& director = driver.director();
    // This interval and the scale factor below differ from the expected 1/60 and 1.0, so a
    // start-up that left them alone would fail the test.
    director.setAnimationInterval(0.5);
    director.setContentScaleFactor(2.0f);
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    engine::View* view = director.getOpenGLView();
    // Fatal, because the lines below dereference the view.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "glowframe");
    // The parentheses around the Size are needed: without them the preprocessor would split the
    // macro's arguments at the comma inside the braces.
    EXPECT_EQ(view->getDesignResolutionSize(), (engine::Size{768.0f, 1024.0f}));
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::ExactFit);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 1.0f);
    EXPECT_EQ(screenSize, (engine::Size{768.0f, 1024.0f}));
}

TEST(Startup, KeepsAViewTheHostAlreadyMade) {
    FreshGame fresh;
    engine::HeadlessDriver driver(rig::gameDriverOptions()); // the driver's own view, "headless"
    // Kept to compare addresses afterwards. An equal name alone would not prove that it is still
    // the same view.
    engine::View* before = driver.director().getOpenGLView();
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(driver.director().getOpenGLView(), before);
    EXPECT_EQ(before->getViewName(), "headless");
    EXPECT_EQ(before->getDesignResolutionSize(), (engine::Size{768.0f, 1024.0f}));
}

TEST(Startup, RunsTheSplashAsTheFirstSceneWithoutAFade) {
    FreshGame fresh;
    engine::HeadlessDriver driver(withoutView());
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Scene* scene = driver.runningScene();
    ASSERT_NE(scene, nullptr);
    // Fatal, because the next check indexes the first child.
    ASSERT_EQ(scene->getChildren().size(), 1u);
    // The cast yields null for any other kind of node, so this checks the child's real type.
    EXPECT_NE(dynamic_cast<SplashScreen*>(scene->getChildren()[0].get()), nullptr);
    driver.step();
    // Looked at after a frame has run, so the splash must already be in place with no transition
    // under way.
    EXPECT_FALSE(driver.director().transition().has_value());
}

TEST(Startup, AskedForSurfaceBitsAnswersEightEightEightEightDepth24Stencil8) {
    // Six different values, none of them expected below, so each component must be overwritten.
    // The attributes are set through static calls, which is why this test needs no driver or view.
    engine::View::setSurfaceAttributes({1, 2, 3, 4, 5, 6});
    GameApp app;
    app.initGLContextAttrs();
    const engine::SurfaceAttributes a = engine::View::getSurfaceAttributes();
    EXPECT_EQ(a.red, 8);
    EXPECT_EQ(a.green, 8);
    EXPECT_EQ(a.blue, 8);
    EXPECT_EQ(a.alpha, 8);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
}

// The file as a hand edit leaves it: the first launch is done, the sound switch is gone.
TEST(Startup, AFileWithoutTheSoundSwitchStartsWithSoundEffectsOn) {
    FreshGame fresh;
    std::string folder;
    {
        engine::HeadlessDriver first(withoutView());
        // Borrows the first driver's folder name to get a path of its own. The suffix makes it a
        // separate folder, which this test creates and removes itself.
        folder = first.writableDirectory() + "-edited";
    }
    // An ofstream does not create missing folders; without this the write below would fail
    // silently.
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the driver opens it.
    std::ofstream(folder + "/settings.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                               "<settings version=\"1\" count=\"3\">\n"
                                               "    <bool key=\"isGameLaunchFirstTime\" value=\"true\"/>\n"
                                               "    <bool key=\"isMusicOn\" value=\"false\"/>\n"
                                               "    <int key=\"isReviewCancle\" value=\"1\"/>\n"
                                               "</settings>\n";
    {
        engine::HeadlessDriver driver(withoutView(folder));
        // Guards the checks below: a file that failed to parse would look like an empty store, and
        // sound would come out on for the wrong reason.
        ASSERT_EQ(driver.settings().entries().size(), 3u) << "the file reads as written";
        GameApp app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_TRUE(isSoundOn);
        EXPECT_FLOAT_EQ(driver.audio().getEffectsVolume(), 1.0f);
        EXPECT_FALSE(isMusicOn) << "the switch that is there is kept";
        EXPECT_FLOAT_EQ(driver.audio().getBackgroundMusicVolume(), 0.0f);
        const engine::SettingsStore disk(folder + "/settings.xml");
        EXPECT_TRUE(disk.getBoolForKey(settingskey::kIsSoundOn));
        // The fallback is true, so false can only come from a key that is really in the file.
        EXPECT_FALSE(disk.getBoolForKey(settingskey::kIsMusicOn, true));
        EXPECT_EQ(disk.getIntegerForKey(settingskey::kIsReviewCancle), 1);
    }
    // Comes after the inner scope, so the driver using the folder is already gone.
    std::filesystem::remove_all(folder);
}

// Across restarts: "declined" lasts one run, "rated" for good.
struct RestartCase {
    // Written during the first run, after its start-up, as an answer given in play would be.
    int storedReview;
    int readAtNextStart;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << "stored " << c.storedReview;
}

// Only carries the parameter; the two runs are set up in the test body.
class Restart : public ::testing::TestWithParam<RestartCase> {};

// Plays two runs in one process: the first leaves a rating state on disk, the second starts from a
// copy of that folder and shows what start-up made of it.
TEST_P(Restart, ReviewStateAfterAnotherStart) {
    FreshGame fresh;
    std::string folder;
    {
        engine::HeadlessDriver first(withoutView());
        GameApp app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // Has to follow the launch, since start-up itself changes the state: a 2 stored earlier
        // would already be 0 before the second run.
        first.settings().setIntegerForKey(settingskey::kIsReviewCancle, GetParam().storedReview);
        // The copy below takes files, not memory, so the value must be on disk first.
        first.settings().flush();
        folder = first.writableDirectory();
        // Keep the folder: the second start reads it.
        std::filesystem::copy(folder, folder + "-kept", std::filesystem::copy_options::recursive);
    }
    // Both starts share this process, so the reset between them takes the place of a real exit.
    FreshGame::reset();
    {
        engine::HeadlessDriver second(withoutView(folder + "-kept"));
        GameApp app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(second.settings().getIntegerForKey(settingskey::kIsReviewCancle),
                  GetParam().readAtNextStart);
    }
    // The copy was made by this test, so this test has to remove it.
    std::filesystem::remove_all(folder + "-kept");
}

// Only the 2 changes between runs; 0 and 1 read back as stored.
INSTANTIATE_TEST_SUITE_P(States, Restart,
                         ::testing::Values(RestartCase{0, 0}, RestartCase{1, 1}, RestartCase{2, 0}));

} // namespace
