// The desktop ad plugin: nothing unless asked; house ads that fill, show and close like a service.

#include "DesktopFixture.hpp"
#include "bridge/plugins/AdPlugin.hpp"
#include "engine/backends/DrawQuad.hpp"
#include "engine/backends/Renderer.hpp"

namespace {

// Switches the ads off through the fixture's hook. HouseAds leaves the hook alone and gets ads
// that fill.
class AdsOff : public DesktopTest {
protected:
    GameHostOptions::Ads adsMode() const override { return GameHostOptions::Ads::Off; }
};

// Three seconds is well past the 0.6 after which a house ad has filled, so a late fill would show.
// The empty report list also rules out failure reports: with ads off the plugin stays silent.
TEST_F(AdsOff, NeverFillsAnyPlacement) {
    RecordingAdListener listener;
    AdPlugin::setListener(&listener);
    AdPlugin::init();
    AdPlugin::cache("gameover");
    AdPlugin::cache("home");
    driver.advance(3.0);
    EXPECT_FALSE(AdPlugin::isAvailable("gameover"));
    EXPECT_FALSE(AdPlugin::isAvailable("home"));
    AdPlugin::show("gameover");
    AdPlugin::show("home");
    driver.step();
    EXPECT_EQ(driver.find("adInterstitial"), nullptr);
    EXPECT_EQ(driver.find("adBanner"), nullptr);
    EXPECT_TRUE(listener.reports.empty());
    // The listener is a local, so the plugin must let go of it before the test returns. The checks
    // above are EXPECTs, which carry on after a failure, so this line is still reached.
    AdPlugin::setListener(nullptr);
}

// An unknown or empty word gives no value instead of Off, so a caller can tell a mistyped option
// from a chosen one.
TEST(GameHostOptionsAds, OffUnlessHouseIsAsked) {
    EXPECT_EQ(GameHostOptions{}.ads, GameHostOptions::Ads::Off);
    EXPECT_EQ(GameHostOptions::parseAds("off"), GameHostOptions::Ads::Off);
    EXPECT_EQ(GameHostOptions::parseAds("house"), GameHostOptions::Ads::House);
    EXPECT_FALSE(GameHostOptions::parseAds("on").has_value());
    EXPECT_FALSE(GameHostOptions::parseAds("").has_value());
}

// The listener is set once the base fixture is up and taken away before it goes down, so the
// plugin holds no pointer to it when the test object is destroyed.
class HouseAds : public DesktopTest {
protected:
    RecordingAdListener listener;
    void SetUp() override {
        DesktopTest::SetUp();
        AdPlugin::setListener(&listener);
    }
    void TearDown() override {
        AdPlugin::setListener(nullptr);
        DesktopTest::TearDown();
    }
};

// Nothing at 0.4 seconds and both at 0.6, so the delay lies between. The reports come in the order
// of the cache calls.
TEST_F(HouseAds, ACachedPlacementIsReceivedAMomentLater) {
    AdPlugin::cache("gameover");
    AdPlugin::cache("home");
    driver.advance(0.4);
    EXPECT_FALSE(AdPlugin::isAvailable("gameover"));
    EXPECT_TRUE(listener.reports.empty());
    driver.advance(0.2);
    EXPECT_TRUE(AdPlugin::isAvailable("gameover"));
    EXPECT_TRUE(AdPlugin::isAvailable("home"));
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"received(gameover)", "received(home)"}));
}

// One step is enough: a failure does not wait out the fill delay.
TEST_F(HouseAds, AnUnknownPlacementFails) {
    AdPlugin::cache("sidebar");
    driver.step();
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"failed(sidebar)"}));
}

TEST_F(HouseAds, InterstitialShowsClosesAndFillsAgain) {
    AdPlugin::cache("gameover");
    driver.advance(0.6);
    // Drops the first received report, so the lists and counts below start at the show. The single
    // received(gameover) counted at the end is then the refill.
    listener.reports.clear();
    AdPlugin::show("gameover");
    driver.step();
    ASSERT_NE(driver.find("adInterstitial"), nullptr);
    ASSERT_NE(driver.find("adClose"), nullptr);
    EXPECT_FALSE(AdPlugin::isAvailable("gameover")) << "a shown ad is spent";
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"willPresent(gameover)"}));
    // Large, near the top-right corner where a child looks for it.
    const engine::Rect close = engine::HeadlessDriver::screenBox(driver.find("adClose"));
    EXPECT_GE(close.size.width, 120.0f);
    // With y growing upwards, the cross's middle must lie right of 576 and above 819.2 points.
    EXPECT_GT(close.getMidX(), 768.0f * 0.75f);
    EXPECT_GT(close.getMidY(), 1024.0f * 0.8f);
    driver.advance(0.6);
    EXPECT_TRUE(AdPlugin::isAvailable("gameover")) << "filled again a moment after the show";
    driver.tap(centreOf("adClose"));
    driver.step();
    EXPECT_EQ(driver.find("adInterstitial"), nullptr);
    EXPECT_EQ(listener.count("willDismiss(gameover)"), 1);
    EXPECT_EQ(listener.count("didDismiss(gameover)"), 1);
    EXPECT_EQ(listener.count("received(gameover)"), 1);
    EXPECT_TRUE(game->touches.empty()) << "the ad took the tap";
}

// Neither of the first two taps is on the cross, so the ad swallows them and stays up. The single
// touch counted at the end is the one made after it closed.
TEST_F(HouseAds, InterstitialTakesEveryTouchAndBackClosesIt) {
    AdPlugin::cache("gameover");
    driver.advance(0.6);
    AdPlugin::show("gameover");
    driver.step();
    driver.tap({100.0f, 100.0f});
    driver.tap({384.0f, 512.0f});
    EXPECT_TRUE(game->touches.empty());
    EXPECT_NE(driver.find("adInterstitial"), nullptr);
    driver.pressKey(engine::KeyCode::Back);
    driver.step();
    EXPECT_EQ(driver.find("adInterstitial"), nullptr);
    EXPECT_EQ(game->backPresses, 0) << "the back key went to the ad";
    driver.tap({100.0f, 100.0f});
    EXPECT_EQ(game->touches.size(), 1u);
}

// The test itself never caches or shows the banner: loading the plugins on the bridge must lead to
// both.
TEST_F(HouseAds, BannerOnTheBridgeSitsInTheFreedStripAndTakesOnlyItsOwnTouches) {
    CommanBridge::getInstance()->loadPlugins();
    driver.advance(0.6);
    ASSERT_NE(driver.find("adBanner"), nullptr) << "received, so the bridge showed it";
    // Gives the scene time to finish shrinking before its scale is read.
    driver.advance(1.1);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.914f);
    const engine::Rect strip = engine::HeadlessDriver::screenBox(driver.find("adBannerPicture"));
    EXPECT_NEAR(strip.getMinY(), 0.0f, 0.01f);
    EXPECT_NEAR(strip.getMaxY(), 88.0f, 0.01f);
    EXPECT_NEAR(strip.size.width, 768.0f, 0.01f);
    // Shrinking to 0.914 frees 1024 x 0.086 = 88.064 points, so a banner 88 points high just fits.
    // A taller one would cover the game.
    EXPECT_LE(strip.getMaxY(), 1024.0f * (1.0f - 0.914f) + 0.1f) << "inside the freed strip";

    driver.tap({384.0f, 40.0f});
    EXPECT_TRUE(game->touches.empty()) << "the banner takes touches on itself";
    driver.tap({384.0f, 600.0f});
    EXPECT_EQ(game->touches.size(), 1u) << "and only those";
    driver.pressKey(engine::KeyCode::Back);
    EXPECT_EQ(game->backPresses, 1) << "a banner takes no keys";
}

TEST_F(HouseAds, OverlaysFollowTheGameToItsNextScene) {
    AdPlugin::cache("home");
    driver.advance(0.6);
    AdPlugin::show("home");
    driver.step();
    engine::Scene* next = engine::Scene::create();
    driver.runScene(next);
    driver.step();
    engine::Node* banner = driver.find("adBanner");
    ASSERT_NE(banner, nullptr);
    // The banner must hang under the new scene; left under the old one it would no longer be
    // drawn. The hide that follows shows that the plugin can still reach it after the move.
    EXPECT_EQ(banner->getParent(), next);
    AdPlugin::hide("home");
    driver.step();
    EXPECT_EQ(driver.find("adBanner"), nullptr);
}

TEST_F(HouseAds, OverlaysStayOutOfScreenCaptures) {
    AdPlugin::cache("home");
    driver.advance(0.6);
    AdPlugin::show("home");
    driver.step();
    // Counts the quads drawn in the overlay's range of global z; those at 1e29 or above are left
    // out.
    const auto overlayQuads = [](const engine::FrameDrawList& list) {
        int n = 0;
        for (const engine::DrawQuad& quad : list.quads) {
            n += quad.globalZOrder >= OverlayStage::kBaseGlobalZ && quad.globalZOrder < 1e29f ? 1 : 0;
        }
        return n;
    };
    // Checked first because the zero below would prove nothing if the banner had not been drawn at
    // all.
    EXPECT_GT(overlayQuads(driver.director().buildDrawList()), 0);
    // The callback is empty because the test looks at the draw list, not at the picture. From this
    // request until the capture is finished, the list must be built without overlays.
    driver.director().captureScreen([](bool, const std::string&) {}, "probe.png");
    EXPECT_EQ(overlayQuads(driver.director().buildDrawList()), 0) << "the frame being captured";
    driver.step();
    driver.director().finishCaptures();
    EXPECT_GT(overlayQuads(driver.director().buildDrawList()), 0) << "back once the capture is taken";
}

} // namespace
