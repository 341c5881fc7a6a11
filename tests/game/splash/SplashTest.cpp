// The splash: the picture at fill scale for 2.5 s, then the plugins, the bridge and the home.

#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "bridge/CommanBridge.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Texture.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/testing/TestPictures.hpp"
#include "fakes/FakeAdPlugin.hpp"
#include "fakes/FakeAnalytics.hpp"
#include "fakes/FakeHost.hpp"
#include "fakes/FakeRatingPrompt.hpp"
#include "fakes/FreshGame.hpp"
#include "fakes/GameDriverOptions.hpp"
#include "screens/Main_Screen.hpp"
#include "screens/SplashScreen.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// A folder of assets holding a "Default1.png" of the given size.
class SplashAssets {
public:
    // Writes a real PNG to disk, so the splash loads its picture through the normal asset path.
    // The folder lives exactly as long as this object, so any engine reading from it has to be
    // destroyed first.
    SplashAssets(int width, int height) {
        // The process id keeps test processes running side by side apart, and the counter
        // separates several instances within one process; without both, one instance's destructor
        // could delete a folder another still reads.
        static int counter = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("lumirelle-splash-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder_);
        engine::Image image;
        image.width = width;
        image.height = height;
        // Four bytes per pixel, all 200: a 300x500 picture takes 600000 bytes. The product is
        // computed as int before the cast, so sizes must stay small.
        image.pixels.assign(static_cast<std::size_t>(width * height * 4), 200);
        engine::writePng(engine::testPictures(), image, (folder_ / "Default1.png").string());
    }
    ~SplashAssets() { std::filesystem::remove_all(folder_); }
    std::string path() const { return folder_.string(); }

private:
    std::filesystem::path folder_;
};

engine::HeadlessOptions withAssets(const std::string& folder) {
    engine::HeadlessOptions options = rig::gameDriverOptions();
    options.assetRoot = folder;
    return options;
}

// Member order matters: the driver's initialiser reads the path of the assets, so they are
// declared before it, and destruction in reverse order removes the folder only after the driver is
// gone.
class Splash : public ::testing::Test {
protected:
    FreshGame fresh;
    SplashAssets assets{300, 500};
    engine::HeadlessDriver driver{withAssets(assets.path())};
    FakeAdPlugin ads;
    FakeRatingPrompt rating;
    FakeAnalytics analytics;
    FakeHost host;

    // The screen size is set before the scene is built, and no frame is stepped here, so each test
    // counts its frames from the start of the splash.
    void SetUp() override {
        screenSize = kDesignSize;
        driver.runScene(SplashScreen::scene());
    }

    // Recognises the home by the type of the running scene's first child; no scene, or a scene
    // without children, counts as not home.
    bool homeIsRunning() {
        engine::Scene* scene = driver.runningScene();
        return scene != nullptr && !scene->getChildren().empty() &&
               dynamic_cast<Main_Screen*>(scene->getChildren()[0].get()) != nullptr;
    }
};

struct PictureCase {
    int width, height;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

// Builds its own assets and driver instead of using the Splash fixture, whose picture is fixed at
// 300x500 before a test body runs.
class SplashPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SplashPicture, FillsTheScreenExactlyWhateverItsSize) {
    FreshGame fresh;
    SplashAssets assets(GetParam().width, GetParam().height);
    engine::HeadlessDriver driver(withAssets(assets.path()));
    screenSize = kDesignSize;
    engine::Scene* scene = SplashScreen::scene();
    driver.runScene(scene);
    driver.step();
    const engine::Node* layer = scene->getChildren()[0].get();
    ASSERT_EQ(layer->getChildren().size(), 1u);
    const auto* picture = dynamic_cast<const engine::Sprite*>(layer->getChildren()[0].get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getFileName(), "Default1.png");
    ASSERT_FALSE(picture->getTexture()->isPlaceholder());
    // Each axis is scaled on its own, so proportions are not kept: 300x500 gives 768/300 = 2.56
    // across and 1024/500 = 2.048 down, while 1000x100 gives 0.768 and 10.24.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 768.0f / static_cast<float>(GetParam().width));
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1024.0f / static_cast<float>(GetParam().height));
    EXPECT_EQ(picture->getPosition(), (engine::Vec2{384.0f, 512.0f}));
    const engine::Rect box = picture->getWorldBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0.0f, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 0.0f, 1e-3f);
    EXPECT_NEAR(box.getMaxX(), 768.0f, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), 1024.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SplashPicture,
                         ::testing::Values(PictureCase{768, 1024}, PictureCase{300, 500},
                                           PictureCase{1000, 100}, PictureCase{1, 1}));

TEST_F(Splash, ItsLayerIsNamedAfterItsClassLikeEveryOtherScreen) {
    // Automation tells which screen is showing by the layer's name in the state dump.
    const engine::Node* named = driver.find("SplashScreen");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named, driver.runningScene()->getChildren()[0].get());
    // 150 frames reach the 2.5 s handover. The names are looked up afresh afterwards, because the
    // old layer pointer need not outlive the scene change.
    driver.step(150);
    EXPECT_EQ(driver.find("SplashScreen"), nullptr);
    EXPECT_NE(driver.find("Main_Screen"), nullptr);
}

TEST_F(Splash, HandsOverToTheHomeAfterTwoAndAHalfSecondsWithoutAFade) {
    // One frame short of the handover: 149/60 is about 2.48 s, so this and the single step below
    // pin the change to an exact frame.
    driver.step(149);
    EXPECT_FALSE(homeIsRunning());
    EXPECT_TRUE(ads.calls.empty()) << "no plugin is touched before the wait is over";
    EXPECT_EQ(CommanBridge::peekInstance(), nullptr);
    driver.step(1); // frame 150: 2.5 s
    EXPECT_TRUE(homeIsRunning());
    EXPECT_FALSE(driver.director().transition().has_value());
}

TEST_F(Splash, GotoHomeInitialisesThePluginsThenLoadsTheBridge) {
    driver.advance(2.6);
    std::vector<std::string> lines;
    for (const std::string& line : driver.log()) {
        // rfind with position 0 matches only at the start of the line, making it a prefix test.
        if (line.rfind("plugin: ", 0) == 0 || line.rfind("bridge: ", 0) == 0) {
            lines.push_back(line);
        }
    }
    // Stops the test before the fixed indexes and back() could read past the end. Only the first
    // four lines and the last are pinned; lines between them may vary.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "plugin: ads.init()");
    EXPECT_EQ(lines[1], "plugin: rating.init(\"\")");
    EXPECT_EQ(lines[2], "plugin: analytics.init(\"\")");
    EXPECT_EQ(lines[3], "plugin: ads.setListener(bridge)");
    EXPECT_EQ(lines.back(), "bridge: plugins loaded");
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"init()", "cache(gameover)", "cache(home)"}));
    EXPECT_EQ(rating.calls, (std::vector<std::string>{"init()"}));
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"init()", "advertisingTracking(true)"}));
    ASSERT_NE(CommanBridge::peekInstance(), nullptr);
    EXPECT_EQ(CommanBridge::peekInstance()->getFullAdCount(), 1);
}

TEST_F(Splash, PlaysNoMusic) {
    // Stays below 2.5 s, so the splash is still running and nothing the home does can affect the
    // result.
    driver.advance(2.4);
    EXPECT_TRUE(driver.audio().getBackgroundMusicFile().empty());
    EXPECT_FALSE(driver.audio().isBackgroundMusicPlaying());
}

TEST_F(Splash, BackKeyAndTouchesDoNothing) {
    driver.pressKey(engine::KeyCode::Back);
    driver.tap({384.0f, 512.0f});
    driver.advance(1.5);
    driver.pressKey(engine::KeyCode::Back);
    EXPECT_TRUE(host.calls.empty());
    // No registered listener at all is a stronger check than seeing no effect from these
    // particular inputs.
    EXPECT_EQ(driver.director().getEventDispatcher().listenerCount(), 0u);
    EXPECT_FALSE(homeIsRunning());
    // The two waits add up to 1.5 + 1.0 = 2.5 s: home absent after the first shows that input did
    // not hurry the handover, and home present after the second shows that it did not restart the
    // wait.
    driver.advance(1.0);
    EXPECT_TRUE(homeIsRunning()) << "and the wait is not cut short";
}

} // namespace
