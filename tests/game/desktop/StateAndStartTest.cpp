// The dump's game section, the overlay pictures, and the desktop start of the whole game.

#include "DesktopFixture.hpp"
#include "app/GameApp.hpp"
#include "app/SettingsKeys.hpp"
#include "engine/services/SettingsStore.hpp"
#include "platform/desktop/host/StartLumirelle.hpp"
#include "platform/host/GameStateJson.hpp"
#include "platform/host/PixelCanvas.hpp"

namespace {

// Checks three separate things: the JSON dump of the game's state, the software canvas, and a
// complete start of the game. The dump test writes globals directly and calls the bridge, then
// reads both back through gameStateJson. The canvas test paints shapes and samples single pixels.
// The start test runs the application through its launch calls, advances past the splash, and
// reads the log, the node tree and the saved settings.
TEST_F(DesktopTest, GameStateShowsTheGlobalsAndThePacingCount) {
    curr_level_no = 3;
    Hair_Count = 4;
    isShareRunning.store(true);
    nlohmann::ordered_json state = gameStateJson();
    EXPECT_EQ(state["curr_level_no"], 3);
    EXPECT_EQ(state["items"]["Hair_Count"], 4);
    EXPECT_EQ(state["items"]["head_count"], 1);
    EXPECT_EQ(state["items"].size(), 11u);
    EXPECT_EQ(state["isShareRunning"], true);
    EXPECT_EQ(state["screenSize"]["width"], 768.0);
    EXPECT_EQ(state["AppActivityClassName"], AppActivityClassName);
    EXPECT_TRUE(state["bridge"].is_null()) << "no bridge before the splash makes it";
    EXPECT_EQ(state["host"]["ads"], "house");
    CommanBridge::getInstance()->loadPlugins();
    CommanBridge::getInstance()->showFullAd();
    // The JSON is a snapshot, so it has to be taken again before the bridge's changes can show.
    state = gameStateJson();
    EXPECT_EQ(state["bridge"]["fullAdCount"], 2);
    EXPECT_EQ(state["language"], "en") << "the grown-up screens' language, English until a host chooses";
    const std::vector<std::string> order{
        "isMusicOn", "isSoundOn", "screenSize", "curr_level_no", "isShareRunning", "AppActivityClassName",
        "language",  "items",     "bridge",     "host"};
    std::vector<std::string> keys;
    for (const auto& [key, value] : state.items()) {
        keys.push_back(key);
    }
    // ordered_json keeps insertion order, so this fixes the order of the keys as well as their
    // names. A key missing from the dump but read above through operator[] would have been
    // appended at the end and would fail here.
    EXPECT_EQ(keys, order);
}

TEST(PixelCanvasPainting, ShapesCoverWhatTheySayAndBlendOverWhatIsThere) {
    PixelCanvas canvas(40, 20, {0, 0, 255, 255});
    canvas.fillRect(0.0f, 0.0f, 10.0f, 10.0f, {255, 0, 0, 255});
    EXPECT_EQ(canvas.pixel(5, 5).r, 255);
    EXPECT_EQ(canvas.pixel(5, 5).b, 0);
    EXPECT_EQ(canvas.pixel(15, 5).b, 255) << "outside the rectangle";
    // Alpha 128 over opaque blue gives green 255 * 128 / 255 = 128 and leaves blue 255 * 127 / 255
    // = 127; the tolerance of 2 allows for rounding.
    canvas.fillCircle(30.0f, 10.0f, 5.0f, {0, 255, 0, 128});
    const PixelCanvas::Rgba mixed = canvas.pixel(30, 10);
    EXPECT_NEAR(mixed.g, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
    EXPECT_EQ(mixed.a, 255);
    EXPECT_EQ(canvas.pixel(39, 0).g, 0) << "outside the circle";
    // Each glyph advances 6 units and the gap after the last is dropped: 2 * 6 - 1 = 11, doubled
    // by the scale to 22 pixels.
    EXPECT_EQ(PixelCanvas::textWidth("AB", 2), (2 * 6 - 1) * 2);
    // Starts fully transparent, so alpha alone tells painted pixels from untouched ones.
    PixelCanvas text(20, 10, {0, 0, 0, 0});
    text.drawText("I", 10.0f, 0.0f, 1, {255, 255, 255, 255});
    EXPECT_EQ(text.pixel(10, 3).a, 255) << "the stem of the I";
    EXPECT_EQ(text.pixel(0, 3).a, 0);
}

// The desktop start as the runner does it: fresh data folder, 2.5 s of splash, then the home screen.
TEST(DesktopStart, SplashThenPluginsBridgeAndHomeWithTheStoreNormalised) {
    FreshGame fresh;
    engine::HeadlessDriver driver(gatedOptions());
    GameHostOptions options;
    options.picturesFolder = driver.writableDirectory() + "/Pictures";
    std::unique_ptr<engine::Application> app = startLumirelle(options);
    ASSERT_NE(dynamic_cast<GameApp*>(app.get()), nullptr);
    // The first application is still held in app here, so the second call has to return null.
    EXPECT_EQ(startLumirelle(options), nullptr) << "one game per process";
    app->initGLContextAttrs();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    driver.advance(2.5);
    for (const char* line : {"main: ", "plugin: ads.init()", "plugin: rating.init(\"\")",
                             "plugin: analytics.init(\"\")", "bridge: plugins loaded"}) {
        EXPECT_TRUE(driver.logContains(line)) << line;
    }
    EXPECT_NE(driver.find("Main_Screen"), nullptr);
    EXPECT_FALSE(driver.logContains("no parental gate"));
    EXPECT_EQ(driver.find("adBanner"), nullptr) << "ads are off by default";
    // A second store opened on the same file, so the values checked are those that were written
    // out, not the ones the running game holds in memory.
    const engine::SettingsStore disk(driver.settings().filePath());
    EXPECT_TRUE(disk.getBoolForKey(settingskey::kIsGameLaunchFirstTime));
    EXPECT_TRUE(disk.getBoolForKey(settingskey::kIsMusicOn));
    EXPECT_TRUE(disk.getBoolForKey(settingskey::kIsSoundOn));
    EXPECT_EQ(disk.getIntegerForKey(settingskey::kIsReviewCancle), 0);
    EXPECT_FLOAT_EQ(disk.getFloatForKey(settingskey::kAdScaleRatio), 1.0f);
    // Runs while the application still exists. The application is then released by hand, ahead of
    // driver and fresh, which are destroyed in reverse order of declaration at the end of the
    // scope.
    stopLumirelle();
    app.reset();
}

} // namespace
