// The whole game under the house banner: every screen made while the banner shows stands squeezed
// clear of it from its first frame, so the controls along the bottom edge stay in reach.

#include "DesktopFixture.hpp"
#include "activities/spa/spa_View.hpp"
#include "app/GameApp.hpp"
#include "platform/desktop/host/StartLumirelle.hpp"
#include "screens/Level_Screen.hpp"
#include "screens/Main_Screen.hpp"

#include <filesystem>

namespace {

engine::HeadlessOptions gatedWithArt() {
    engine::HeadlessOptions options = gatedOptions();
    options.assetRoot = std::string(LUMI_BINARY_DIR) + "/resources";
    return options;
}

class BannerOverScreens : public ::testing::Test {
protected:
    FreshGame fresh;
    engine::HeadlessDriver driver{gatedWithArt()};
    std::unique_ptr<engine::Application> app;

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(std::string(LUMI_BINARY_DIR) + "/resources/manifest.json"))
            << "the generated art is missing: build the lumirelle_assets target first";
        GameHostOptions options;
        options.ads = GameHostOptions::Ads::House;
        options.picturesFolder = driver.writableDirectory() + "/Pictures";
        options.requestQuit = [] {};
        app = startLumirelle(options);
        ASSERT_NE(app, nullptr);
        app->initGLContextAttrs();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        // The splash, then the home screen, which the banner reaches a moment later and squeezes.
        driver.advance(2.5);
        ASSERT_NE(driver.find("Main_Screen"), nullptr);
        driver.advance(2.0);
        ASSERT_NE(driver.find("adBanner"), nullptr) << "house ads fill the banner";
        ASSERT_FLOAT_EQ(driver.runningScene()->getScaleY(), 0.914f);
    }

    void TearDown() override {
        app.reset();
        stopLumirelle();
    }

    engine::Vec2 centreOf(const std::string& name) {
        engine::Node* node = driver.find(name);
        EXPECT_NE(node, nullptr) << name;
        return node != nullptr ? engine::HeadlessDriver::centreOf(node) : engine::Vec2{-1000.0f, -1000.0f};
    }

    /// Closes whatever full-screen ad or rating prompt came over the carousel.
    void answerDialogs() {
        if (driver.find("adClose") != nullptr) {
            driver.tap(centreOf("adClose"));
            driver.advance(0.5);
        }
        if (driver.find("ratingLater") != nullptr) {
            driver.tap(centreOf("ratingLater"));
            driver.advance(0.5);
        }
    }

    void toCarousel() {
        driver.tap(centreOf("playButton"));
        // 0.8 s before the 1.0 s fade starts; half way through it the carousel is the running scene.
        driver.advance(1.3);
        ASSERT_NE(driver.find("Level_Screen"), nullptr);
        EXPECT_FLOAT_EQ(driver.runningScene()->getScaleY(), 0.914f) << "squeezed while it fades in";
        driver.advance(2.0);
        answerDialogs();
    }

    /// The lowest point of the running scene on the screen stands above the 8.6 % banner strip.
    void expectClearOfTheBanner() {
        const engine::AffineTransform t = driver.runningScene()->getNodeToWorldTransform();
        EXPECT_NEAR(t.apply({384.0f, 0.0f}).y, 88.064f, 0.01f);
        EXPECT_NEAR(t.apply({384.0f, 1024.0f}).y, 1024.0f, 0.01f);
    }
};

TEST_F(BannerOverScreens, TheCarouselArrowsAndHomeButtonAnswerUnderTheBanner) {
    toCarousel();
    expectClearOfTheBanner();
    EXPECT_EQ(curr_level_no, 1);
    driver.tap(centreOf("nextArrow"));
    driver.advance(1.0);
    EXPECT_EQ(curr_level_no, 2);
    driver.tap(centreOf("prevArrow"));
    driver.advance(1.0);
    EXPECT_EQ(curr_level_no, 1);
    driver.tap(centreOf("homeButton"));
    driver.advance(0.5);
    ASSERT_NE(driver.find("Main_Screen"), nullptr);
    EXPECT_FLOAT_EQ(driver.runningScene()->getScaleY(), 0.914f) << "the home screen comes back squeezed";
}

TEST_F(BannerOverScreens, TheSpaTrayTurnsItsPageAndStaysPutAfterAShare) {
    toCarousel();
    driver.tap(centreOf("levelCard[1]"));
    driver.advance(0.5);
    ASSERT_NE(driver.find("spa_View"), nullptr);
    EXPECT_FLOAT_EQ(driver.runningScene()->getScaleY(), 0.914f) << "squeezed while it fades in";
    driver.advance(1.5);
    expectClearOfTheBanner();
    auto* spa = driver.findAs<spa_View>("spa_View");
    ASSERT_NE(spa, nullptr);
    EXPECT_EQ(spa->getPageIndex(), 0);
    driver.tap(centreOf("nextArrow"));
    driver.advance(0.6);
    EXPECT_EQ(spa->getPageIndex(), 1) << "the tray's next arrow is not under the banner";

    // A share takes the squeeze off for the picture and puts it straight back: the same height the
    // scene already stood at, so nothing jumps.
    driver.tap(centreOf("settingItem[0]"));
    driver.advance(0.6);
    driver.tap(centreOf("settingItem[3]"));
    for (int frame = 0; frame < 30; ++frame) {
        driver.step();
        const float scale = driver.runningScene()->getScaleY();
        EXPECT_TRUE(scale == 1.0f || scale == 0.914f) << "frame " << frame << ": " << scale;
    }
    EXPECT_TRUE(driver.logContains(".showLoadingBar()")) << "the share button took the tap";
    EXPECT_FLOAT_EQ(driver.runningScene()->getScaleY(), 0.914f);
    expectClearOfTheBanner();
}

} // namespace
