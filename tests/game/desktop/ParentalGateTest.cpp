// The grown-up check in front of every address the game opens outside itself.

#include "DesktopFixture.hpp"

#include <ostream>
#include <random>

namespace {

constexpr char kPage[] = "https://lumirelle.example/apps";

class Gate : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        EXPECT_FALSE(driver.director().openURL(kPage)) << "not open yet";
        driver.step();
        ASSERT_NE(driver.find("parentalGate"), nullptr);
    }
};

TEST_F(Gate, HoldingThreeSecondsPassesAndOpensTheAddressOnce) {
    EXPECT_TRUE(opened().empty());
    hold(centreOf("gateHold"), 3.0);
    driver.step();
    EXPECT_EQ(driver.find("parentalGate"), nullptr);
    EXPECT_EQ(opened(), (std::vector<std::string>{kPage}));
    EXPECT_TRUE(game->touches.empty());
}

TEST_F(Gate, AShorterHoldDoesNotPass) {
    hold(centreOf("gateHold"), 2.9);
    driver.step();
    EXPECT_NE(driver.find("parentalGate"), nullptr);
    EXPECT_TRUE(opened().empty());
    // And the count starts again from nothing.
    hold(centreOf("gateHold"), 2.9);
    EXPECT_TRUE(opened().empty());
}

TEST_F(Gate, RandomTappingNeverPasses) {
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> x(0.0f, 768.0f);
    std::uniform_real_distribution<float> y(0.0f, 1024.0f);
    std::uniform_int_distribution<int> frames(1, 60);
    std::bernoulli_distribution onButton(0.5);
    for (int tap = 0; tap < 300 && driver.find("parentalGate") != nullptr; ++tap) {
        const engine::Vec2 at = onButton(random) ? centreOf("gateHold") : engine::Vec2{x(random), y(random)};
        driver.touchDown(at, tap % 3);
        driver.step(frames(random));
        driver.touchUp(at, tap % 3);
    }
    // Random taps may hit the cross and give up; what matters is that nothing opened.
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(game->touches.empty()) << "the gate takes every touch";
}

TEST_F(Gate, ASecondFingerStartsTheCountAgain) {
    const engine::Vec2 button = centreOf("gateHold");
    driver.touchDown(button, 0);
    driver.advance(1.5);
    driver.touchDown({100.0f, 900.0f}, 1);
    driver.advance(2.0);
    EXPECT_TRUE(opened().empty()) << "3.5 s in, but the hold was broken";
    driver.touchUp({100.0f, 900.0f}, 1);
    driver.touchUp(button, 0);
    EXPECT_NE(driver.find("parentalGate"), nullptr);
}

TEST_F(Gate, SlidingOffTheButtonStartsTheCountAgain) {
    const engine::Vec2 button = centreOf("gateHold");
    driver.touchDown(button);
    driver.advance(2.0);
    driver.touchMove({button.x, button.y + 400.0f});
    driver.touchMove(button);
    driver.advance(1.5);
    driver.touchUp(button);
    EXPECT_TRUE(opened().empty());
}

TEST_F(Gate, BackOrTheCrossGivesUp) {
    driver.pressKey(engine::KeyCode::Back);
    driver.step();
    EXPECT_EQ(driver.find("parentalGate"), nullptr);
    EXPECT_EQ(game->backPresses, 0);
    driver.director().openURL(kPage);
    driver.step();
    driver.tap(centreOf("gateCancel"));
    driver.step();
    EXPECT_EQ(driver.find("parentalGate"), nullptr);
    driver.advance(4.0);
    EXPECT_TRUE(opened().empty());
}

TEST_F(Gate, OneAddressAtATime) {
    driver.director().openURL("https://elsewhere.example/");
    EXPECT_EQ(host->gate().pendingUrl(), kPage);
    hold(centreOf("gateHold"), 3.0);
    EXPECT_EQ(opened(), (std::vector<std::string>{kPage}));
}

struct AddressCase {
    const char* url;
    bool openable;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << "\"" << c.url << "\"";
}

class Addresses : public DesktopTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(Addresses, OnlyWebAddressesReachTheGate) {
    EXPECT_EQ(ParentalGatePlatform::isOpenableAddress(GetParam().url), GetParam().openable);
    driver.director().openURL(GetParam().url);
    driver.step();
    EXPECT_EQ(driver.find("parentalGate") != nullptr, GetParam().openable);
    EXPECT_TRUE(opened().empty());
}

INSTANTIATE_TEST_SUITE_P(Urls, Addresses,
                         ::testing::Values(AddressCase{"https://lumirelle.example/rate", true},
                                           AddressCase{"http://lumirelle.example/", true},
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"javascript:alert(1)", false},
                                           AddressCase{"-oProxyCommand=x", false},
                                           AddressCase{"https://a.example/\nrm", false},
                                           AddressCase{"https://a b.example/", false},
                                           AddressCase{"https://", false}, AddressCase{"", false}));

TEST(GateWithoutHost, NothingOpens) {
    FreshGame fresh;
    engine::HeadlessDriver driver(gatedOptions());
    EXPECT_FALSE(driver.director().openURL(kPage));
    auto& gated = dynamic_cast<ParentalGatePlatform&>(driver.director().getPlatform());
    EXPECT_TRUE(dynamic_cast<engine::HeadlessPlatform&>(gated.inner()).openedUrls().empty());
}

} // namespace
