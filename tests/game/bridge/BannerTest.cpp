// The banner squeeze: the running scene shrinks to 0.914 of its height about its top edge in
// 1.0 s while the "home" banner shows, and comes back when it fails.

#include "BridgeFixture.hpp"
#include "app/ScreenFactory.hpp"
#include "engine/actions/Action.hpp"
#include "engine/scene/Layer.hpp"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

/// Where the scene's top-middle and bottom-middle points are drawn.
struct Edges {
    // Points are in the design surface of 768 by 1024, with y growing upwards, so the top edge
    // lies at y = 1024.
    engine::Vec2 top;
    engine::Vec2 bottom;
};

Edges edgesOf(const engine::Scene* scene) {
    const engine::AffineTransform t = scene->getNodeToWorldTransform();
    // 384 is half the design width. An unscaled scene gives back (384, 1024) and (384, 0); one
    // squeezed to 0.914 about its top keeps the first, while the second rises to y = 88.064.
    return {t.apply({384.0f, 1024.0f}), t.apply({384.0f, 0.0f})};
}

// The bridge fixture with the plugins already loaded and the ad calls that loading makes wiped
// from the record.
class Banner : public BridgeTest {
protected:
    void SetUp() override {
        // Must come first: it sets the design size and starts the scene that the squeeze works on.
        BridgeTest::SetUp();
        // Registers the bridge as the ad listener, which the reports sent by these tests rely on.
        bridge().loadPlugins();
        // Loading caches two ads, and those entries would break the exact call lists compared
        // below.
        ads.clearCalls();
    }
};

TEST_F(Banner, ReceivedForHomeShowsItAndSqueezesTheSceneAboutItsTop) {
    ads.receive("home");
    driver.step();
    // No isAvailable entry: a received report leads straight to show, unlike showBannerAd, which
    // asks first.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"show(home)"}));
    // The stored scale jumps to the target at once, while the scene takes a second to get there.
    EXPECT_FLOAT_EQ(storedBannerScale(), 0.914f);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 1u);
    driver.advance(0.5);
    // Half of 0.086 is 0.043, so about 0.957 is expected. The tolerance equals roughly 0.035 s of
    // movement, which leaves room for whole frames.
    EXPECT_NEAR(scene->getScaleY(), 1.0f - 0.086f / 2.0f, 0.003f) << "half way at half time";
    EXPECT_FLOAT_EQ(scene->getScaleX(), 1.0f);
    driver.advance(0.5);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.914f);
    EXPECT_FLOAT_EQ(scene->getScaleX(), 1.0f);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    const Edges edges = edgesOf(scene);
    EXPECT_NEAR(edges.top.y, 1024.0f, 1e-3f) << "stays attached to the top";
    EXPECT_NEAR(edges.top.x, 384.0f, 1e-3f);
    EXPECT_NEAR(edges.bottom.y, 1024.0f * 0.086f, 1e-2f) << "8.6 % freed along the bottom";
}

TEST_F(Banner, FailureAfterAShownBannerBringsTheSceneBack) {
    ads.receive("home");
    // Longer than the 1.0 s squeeze, so it has finished before the failure arrives.
    driver.advance(1.2);
    ASSERT_FLOAT_EQ(scene->getScaleY(), 0.914f);
    ads.clearCalls();
    ads.fail("home", "no fill");
    driver.step();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"hide(home)"}));
    EXPECT_FLOAT_EQ(storedBannerScale(), 1.0f);
    driver.advance(0.5);
    // Only bounds are checked here, because the frame stepped above has already used part of the
    // animation.
    EXPECT_GT(scene->getScaleY(), 0.914f);
    EXPECT_LT(scene->getScaleY(), 1.0f);
    driver.advance(0.5);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
}

// A plain function pointer is enough for the report, since the lambdas in the table capture
// nothing.
struct OtherCase {
    const char* name;
    void (*report)(FakeAdPlugin&);
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const OtherCase& c, std::ostream* os) {
    *os << c.name;
}

// Banner is not a parameterised fixture, so the parameter comes in through WithParamInterface
// beside it.
class OtherEvents : public Banner, public ::testing::WithParamInterface<OtherCase> {};

TEST_P(OtherEvents, ChangeNothing) {
    // Start-up does not run in this fixture, so the scale would read 0.0; storing 1.0 gives the
    // later check something to stay equal to.
    driver.settings().setFloatForKey(settingskey::kAdScaleRatio, 1.0f);
    GetParam().report(ads);
    driver.step();
    // As long as a full squeeze, so one started by mistake would be visible in the scale.
    driver.advance(1.0);
    EXPECT_TRUE(ads.calls.empty());
    EXPECT_FLOAT_EQ(storedBannerScale(), 1.0f);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
}

// Two kinds of near miss: the right event for another name, including "homepage", which merely
// begins with "home", and the right name with an event that must not matter.
INSTANTIATE_TEST_SUITE_P(
    Reports, OtherEvents,
    ::testing::Values(OtherCase{"ReceivedOther", [](FakeAdPlugin& a) { a.receive("gameover"); }},
                      OtherCase{"FailedOther", [](FakeAdPlugin& a) { a.fail("gameover", "x"); }},
                      OtherCase{"ReceivedUnknown", [](FakeAdPlugin& a) { a.receive("homepage"); }},
                      OtherCase{"WillPresent", [](FakeAdPlugin& a) { a.willPresent("home"); }},
                      OtherCase{"DidDismiss", [](FakeAdPlugin& a) { a.didDismiss("home"); }},
                      OtherCase{"WillDismiss", [](FakeAdPlugin& a) { a.willDismiss("home"); }},
                      OtherCase{"WillLeave", [](FakeAdPlugin& a) { a.willLeave("home"); }}),
    [](const ::testing::TestParamInfo<OtherCase>& param) { return std::string(param.param.name); });

TEST_F(Banner, ShowAndHideOnlyWhenTheBannerIsAvailable) {
    bridge().showBannerAd();
    bridge().hideBannerAd();
    // Each call asks once and stops there, so nothing is shown, hidden or animated.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"isAvailable(home)", "isAvailable(home)"}));
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);

    // From here on the fake reports the banner as available, so the same two calls go through.
    ads.available.insert("home");
    ads.clearCalls();
    bridge().showBannerAd();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"isAvailable(home)", "show(home)"}));
    EXPECT_FLOAT_EQ(storedBannerScale(), 0.914f);
    driver.advance(1.0);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.914f);
    ads.clearCalls();
    bridge().hideBannerAd();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"isAvailable(home)", "hide(home)"}));
    EXPECT_FLOAT_EQ(storedBannerScale(), 1.0f);
    driver.advance(1.0);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
}

/// The least a screen can be: a layer made by the game's factories.
class PlainScreen : public engine::Layer {
public:
    static PlainScreen* create() { return ScreenFactory::create<PlainScreen>(); }
};

TEST_F(Banner, AScreenMadeWhileTheBannerShowsStandsSqueezedFromItsFirstFrame) {
    ads.receive("home");
    driver.advance(1.1);
    engine::Scene* later = ScreenFactory::scene<PlainScreen>();
    ASSERT_NE(later, nullptr);
    // The factory applies the stored scale while building the scene, so there is no full-size
    // frame before the squeeze.
    EXPECT_FLOAT_EQ(later->getScaleY(), 0.914f) << "before it is even shown";
    EXPECT_FLOAT_EQ(later->getScaleX(), 1.0f);
    driver.director().replaceSceneWithFade(later, 1.0);
    driver.step();
    EXPECT_FLOAT_EQ(later->getScaleY(), 0.914f) << "during the fade that brings it in";
    driver.advance(1.0);
    EXPECT_FLOAT_EQ(later->getScaleY(), 0.914f);
    // The scale was set directly, not through an action.
    EXPECT_EQ(later->getNumberOfRunningActions(), 0u) << "nothing to animate";
    const Edges edges = edgesOf(later);
    EXPECT_NEAR(edges.top.y, 1024.0f, 1e-3f);
    EXPECT_NEAR(edges.bottom.y, 88.064f, 1e-2f);

    // The banner goes away: the scene running then grows back, and later ones start whole.
    ads.fail("home", "gone");
    // The failure acts on whichever scene is running now, which is the later one and not the
    // fixture's.
    driver.advance(1.0);
    EXPECT_FLOAT_EQ(later->getScaleY(), 1.0f);
    engine::Scene* afterwards = ScreenFactory::scene<PlainScreen>();
    ASSERT_NE(afterwards, nullptr);
    EXPECT_FLOAT_EQ(afterwards->getScaleY(), 1.0f);
}

TEST_F(Banner, AScreenMadeMidSqueezeTakesTheStoredScaleNotTheHalfWayOne) {
    ads.receive("home");
    driver.advance(0.5);
    // Makes sure the squeeze is still under way; otherwise the stored and the current scale would
    // be equal and the test would prove nothing.
    ASSERT_GT(scene->getScaleY(), 0.914f);
    engine::Scene* later = ScreenFactory::scene<PlainScreen>();
    ASSERT_NE(later, nullptr);
    EXPECT_FLOAT_EQ(later->getScaleY(), 0.914f);
}

TEST_F(Banner, AStoreThatNeverHeldABannerScaleMakesWholeScreens) {
    // Before start-up has normalised the store, the scale reads 0.0: no banner, not a flat scene.
    engine::Scene* made = ScreenFactory::scene<PlainScreen>();
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->getScaleY(), 1.0f);
}

TEST_F(Banner, ALaterEventTakesOverFromTheSqueezeInProgress) {
    ads.receive("home");
    driver.advance(0.5);
    ads.fail("home", "gone");
    driver.step();
    // The second animation has to replace the first, as two of them would both write the vertical
    // scale in each frame.
    EXPECT_EQ(scene->getNumberOfRunningActions(), 1u) << "one squeeze at a time";
    driver.advance(1.0);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
}

TEST_F(Banner, ResetWithoutARunningSceneDoesNothing) {
    // Drops the fixture's director, so the new driver begins with no running scene.
    engine::Director::destroyInstance();
    engine::HeadlessDriver bare{rig::gameDriverOptions()};
    driver.settings().setFloatForKey(settingskey::kAdScaleRatio, 0.914f);
    bridge().resetViewScale();
    // Made directly and not by ScreenFactory, which would apply a stored scale itself and hide
    // what is tested here.
    engine::Scene* first = engine::Scene::create();
    bare.runScene(first);
    bare.advance(1.0);
    // A reset held back until a scene ran would have shrunk this one to 0.914 by now.
    EXPECT_FLOAT_EQ(first->getScaleY(), 1.0f) << "nothing was waiting for a scene";
}

} // namespace
