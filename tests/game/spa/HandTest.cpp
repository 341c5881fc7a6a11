// What every tool does with the finger: where its picture, its hit probe and its particles go on a
// move (offsets mapped by the ratios, the touch point not; the pimple and plucking probes' y scaled
// and then moved unscaled), and what letting go does for each tool.
#include "SpaTestSupport.hpp"
#include "app/DesignSize.hpp"

#include <vector>

namespace {

using spatest::SpaTest;

enum class Rest { Tray, Parked, SlideHome };

struct ReleaseCase {
    int tool; // 100: the second pad
    Rest rest;
    bool stopsSounds;
};

TEST_F(SpaTest, LettingGoPutsEachToolBackAsTheReleaseTableSays) {
    const std::vector<ReleaseCase> cases = {
        {1, Rest::Tray, true},   {2, Rest::Parked, true},     {3, Rest::Tray, true},
        {4, Rest::Parked, true}, {5, Rest::Parked, true},     {6, Rest::Parked, false},
        {7, Rest::Tray, true},   {8, Rest::SlideHome, false}, {100, Rest::SlideHome, false},
        {9, Rest::Parked, true}, {10, Rest::Parked, true},    {11, Rest::Parked, true},
        {12, Rest::Tray, false},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.tool);
        const bool pad = c.tool == 8 || c.tool == 100;
        engine::Sprite* piece = c.tool == 100 ? sprite("secondPad") : tool(c.tool);
        if (pad) {
            goToPage(3);
            driver().touchDown(onScreen(piece));
        } else {
            pick(c.tool);
        }
        ASSERT_EQ(spa().getActiveTool(), c.tool);
        moveAway();
        ASSERT_EQ(spa().getActiveTool(), c.tool) << "the move away met something";
        const std::size_t before = mark();
        lift();
        EXPECT_EQ(spa().getActiveTool(), 0);
        EXPECT_EQ(stopsSince(before) > 0, c.stopsSounds);
        if (!pad) {
            EXPECT_TRUE(icon(c.tool)->isVisible());
        }
        switch (c.rest) {
        case Rest::Tray:
            EXPECT_EQ(piece->getPosition(), spatest::trayTool(c.tool).spot);
            EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
            break;
        case Rest::Parked:
            EXPECT_TRUE(parked(piece));
            break;
        case Rest::SlideHome: {
            const engine::Vec2 home =
                c.tool == 8 ? engine::Vec2(366.0f, 100.0f) : engine::Vec2(430.0f, 100.0f);
            EXPECT_NE(piece->getPosition(), home);
            driver().advance(0.1);
            EXPECT_NE(piece->getPosition(), home) << "it slides, it does not jump";
            driver().advance(0.15);
            EXPECT_EQ(piece->getPosition(), home);
            break;
        }
        }
        if ((c.tool == 2 || c.tool == 4 || c.tool == 9) && !pad) {
            EXPECT_TRUE(parked(node("showerParticle")));
            EXPECT_TRUE(driver().audio().loopingEffects().empty());
        }
        if (c.tool == 5) {
            EXPECT_TRUE(parked(node("steamParticle")));
        }
    }
}

TEST_F(SpaTest, AMoveWithAnEmptyHandOnlyWritesTheDebugLine) {
    driver().touchDown({700.0f, 900.0f});
    const engine::Vec2 probe = node("hitProbe")->getPosition();
    driver().touchMove({412.0f, 333.0f});
    EXPECT_EQ(node("hitProbe")->getPosition(), probe);
    EXPECT_TRUE(driver().logContains("x=412,y=333"));
    lift();
}

struct HandCase {
    int tool;
    engine::Vec2 pictureOffset; // the tool picture at p + offset
    bool probeYScaledThenMoved; // the probe's y is ry * p.y + probeOffset.y
    engine::Vec2 probeOffset;
    float probeFraction;  // of the mean ratio
    const char* particle; // follows the finger, or nullptr
    engine::Vec2 particleOffset;
};

// The ratios are read at the moment of use: the screen is built at the reference size, then the
// screen size changes to a landscape one whose rx (1.5) and ry (4/3) differ, and every offset of
// the next move must follow them.
TEST_F(SpaTest, EveryToolMapsItsOffsetsByTheRatiosAndNotTheTouchPoint) {
    const std::vector<HandCase> cases = {
        {1, {0, 0}, false, {0, 0}, 0.2f, nullptr, {}},
        {2, {-40, 50}, false, {-125, 1}, 0.5f, "showerParticle", {-60, 110}},
        {5, {0, 0}, false, {-1, 150}, 0.2f, "steamParticle", {-20, 175}},
        {6, {0, 0}, true, {-105, -8}, 0.1f, nullptr, {}},
        {8, {0, 0}, false, {0, 0}, 0.1f, nullptr, {}},
        {9, {-40, 50}, false, {-125, 1}, 0.5f, "showerParticle", {-60, 110}},
        {10, {40, 1}, true, {120, 5}, 0.1f, nullptr, {}},
        {11, {0, 0}, false, {-90, 10}, 0.1f, nullptr, {}},
        {12, {0, 0}, false, {0, 0}, 0.2f, nullptr, {}},
    };
    const engine::Vec2 p{333.0f, 222.0f};
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.tool);
        if (c.tool == 8) {
            goToPage(3);
            driver().touchDown(onScreen(tool(8)));
        } else {
            pick(c.tool);
        }
        ASSERT_EQ(spa().getActiveTool(), c.tool);
        screenSize = {1536.0f, 1024.0f};
        const float rx = 1.5f, ry = 1024.0f / 768.0f, mean = (rx + ry) / 2.0f;
        driver().touchMove(p);

        const engine::Node* probe = node("hitProbe");
        EXPECT_FLOAT_EQ(probe->getScaleX(), c.probeFraction * mean);
        EXPECT_FLOAT_EQ(probe->getScaleY(), c.probeFraction * mean);
        EXPECT_FLOAT_EQ(probe->getPositionX(), p.x + rx * c.probeOffset.x);
        if (c.probeYScaledThenMoved) {
            EXPECT_FLOAT_EQ(probe->getPositionY(), ry * p.y + c.probeOffset.y);
        } else {
            EXPECT_FLOAT_EQ(probe->getPositionY(), p.y + ry * c.probeOffset.y);
        }
        const engine::Node* picture = tool(c.tool);
        EXPECT_FLOAT_EQ(picture->getPositionX(), p.x + rx * c.pictureOffset.x);
        EXPECT_FLOAT_EQ(picture->getPositionY(), p.y + ry * c.pictureOffset.y);
        if (c.tool != 1 && c.tool != 12) {
            EXPECT_FLOAT_EQ(picture->getGlobalZOrder(), 300.0f);
        }
        if (c.particle != nullptr) {
            const engine::Node* spray = node(c.particle);
            EXPECT_FLOAT_EQ(spray->getPositionX(), p.x + rx * c.particleOffset.x);
            EXPECT_FLOAT_EQ(spray->getPositionY(), p.y + ry * c.particleOffset.y);
        }
        screenSize = kDesignSize;
        lift();
    }
}

} // namespace
