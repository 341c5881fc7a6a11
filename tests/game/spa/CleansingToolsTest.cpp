// The face-cleansing tools: the three mask tools rub their masks on, the three showers wash them
// off (tool 2 with dirt[1], tool 9 with dirt[2]), the steamer and the dryer take the water drops
// away; the order the rules impose, the rubbing sound's pace, the looping shower and the dirt patch
// that must not wrap past zero.
#include "SpaTestSupport.hpp"

#include <vector>

namespace {

using spatest::CallKind;
using spatest::SpaTest;

struct MaskCase {
    int tool;
    const char* picture;
    engine::Vec2 maskPoint;
};

TEST_F(SpaTest, EachMaskToolRubsItsMaskOnInTwoHundredFiftyOneStepsFromZero) {
    const std::vector<MaskCase> cases = {
        {1, "mask_1.png", {371.0f, 605.0f}},
        {3, "mask_2.png", {368.0f, 624.0f}},
        {7, "mask_3.png", {368.0f, 624.0f}},
    };
    engine::Sprite* mask = sprite("faceMask");
    engine::ParticleSystem* burst = particles("eventParticle");
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.tool);
        goToPage(spatest::trayTool(c.tool).page - 1);
        const engine::Vec2 maskBefore = mask->getPosition();
        pick(c.tool);
        // The pick moves the burst to where the mask stood, then swaps the mask at once.
        EXPECT_EQ(burst->getPosition(), maskBefore);
        EXPECT_EQ(mask->getFileName(), c.picture);
        EXPECT_EQ(mask->getPosition(), c.maskPoint);
        EXPECT_EQ(spa().getActiveTool(), c.tool);
        ASSERT_EQ(mask->getOpacity(), 0);

        work(c.tool, middle(mask), 250);
        EXPECT_EQ(mask->getOpacity(), 250);
        EXPECT_NE(mask->getTag(), spatest::kTagFinished);
        EXPECT_EQ(spa().getActiveTool(), c.tool);
        EXPECT_FALSE(parked(tool(c.tool)));
        EXPECT_NE(tool(c.tool)->getPosition(), spatest::trayTool(c.tool).spot);

        const std::size_t before = mark();
        work(c.tool, middle(mask));
        EXPECT_EQ(mask->getOpacity(), 255);
        EXPECT_EQ(mask->getTag(), spatest::kTagFinished);
        EXPECT_EQ(spa().getActiveTool(), 0);
        EXPECT_EQ(tool(c.tool)->getPosition(), spatest::trayTool(c.tool).spot);
        EXPECT_GE(stopsSince(before), 1);
        EXPECT_EQ(playsSince(spatest::kSparkleSound, before), 1);
        EXPECT_TRUE(burst->isActive());
        EXPECT_EQ(burst->getPosition(), maskBefore);

        // The finger is still down but the hand is empty: the tool stays in the tray.
        work(c.tool, middle(mask), 5);
        EXPECT_EQ(tool(c.tool)->getPosition(), spatest::trayTool(c.tool).spot);
        lift();
    }
}

TEST_F(SpaTest, TheRubbingSoundStartsAtMostOncePerHalfSecondAndOnlyOnTheTarget) {
    pick(1);
    engine::Sprite* mask = sprite("faceMask");
    std::vector<int> frames;
    for (int frame = 0; frame < 120; ++frame) {
        const std::size_t before = mark();
        work(1, middle(mask));
        if (playsSince(spatest::kRubSound, before) > 0) {
            frames.push_back(frame);
        }
    }
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames.front(), 0);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const int gap = frames[i] - frames[i - 1];
        EXPECT_GE(gap, 30) << "rub sounds " << gap << " frames apart";
        EXPECT_LE(gap, 31) << "the sound did not start again once the half second was over";
    }
    // Away from the mask: no step, no sound.
    driver().advance(0.6);
    const std::size_t before = mark();
    moveAway();
    moveAway();
    EXPECT_EQ(playsSince(spatest::kRubSound, before), 0);
    EXPECT_FALSE(spa().isRubSoundBusy());
}

struct ShowerCase {
    int tool;
    int maskTool;
    int dirtWashed; // 0: none
};

TEST_F(SpaTest, AFullMaskWashesOffInTwoHundredThirtyOneStepsTakingOnlyItsOwnDirt) {
    const std::vector<ShowerCase> cases = {{2, 1, 1}, {4, 3, 0}, {9, 7, 2}};
    engine::Sprite* mask = sprite("faceMask");
    for (const ShowerCase& c : cases) {
        SCOPED_TRACE(c.tool);
        rubMaskOn(c.maskTool);
        const std::uint8_t dirtBefore[3] = {0, dirt(1)->getOpacity(), dirt(2)->getOpacity()};
        const bool parkedBefore[3] = {false, parked(dirt(1)), parked(dirt(2))};

        std::size_t before = mark();
        pick(c.tool);
        // The shower runs from the touch on its icon, before the finger moves.
        EXPECT_EQ(playsSince(spatest::kShowerSound, before), 1);
        ASSERT_FALSE(calls().empty());
        EXPECT_TRUE(calls().back().loop);
        EXPECT_EQ(driver().audio().loopingEffects().size(), 1u);

        const engine::Vec2 target = middle(mask);
        work(c.tool, target, 230);
        EXPECT_EQ(mask->getOpacity(), 25);
        EXPECT_EQ(mask->getTag(), spatest::kTagFinished);
        EXPECT_FALSE(icon(c.tool)->isVisible());
        EXPECT_FLOAT_EQ(tool(c.tool)->getGlobalZOrder(), 300.0f);
        for (int d = 1; d <= 2; ++d) {
            EXPECT_EQ(dirt(d)->getOpacity(), d == c.dirtWashed ? dirtBefore[d] - 230 : dirtBefore[d])
                << "dirt " << d;
        }

        before = mark();
        work(c.tool, target);
        EXPECT_EQ(mask->getOpacity(), 0);
        EXPECT_EQ(mask->getTag(), spatest::kTagOff);
        EXPECT_EQ(spa().getActiveTool(), 0);
        EXPECT_TRUE(parked(tool(c.tool)));
        EXPECT_TRUE(parked(node("showerParticle")));
        EXPECT_TRUE(icon(c.tool)->isVisible());
        EXPECT_GE(stopsSince(before), 1);
        EXPECT_TRUE(driver().audio().loopingEffects().empty()) << "the celebration must silence the shower";
        EXPECT_EQ(playsSince(spatest::kSparkleSound, before), 1);
        for (int d = 1; d <= 2; ++d) {
            EXPECT_EQ(parked(dirt(d)), d == c.dirtWashed || parkedBefore[d]) << "dirt " << d;
        }

        // Finished with the finger still down: further moves change nothing.
        const engine::Vec2 toolAt = tool(c.tool)->getPosition();
        work(c.tool, target, 10);
        EXPECT_EQ(tool(c.tool)->getPosition(), toolAt);
        EXPECT_EQ(mask->getOpacity(), 0);
        lift();
    }
}

TEST_F(SpaTest, OnlyAFullMaskCanBeWashedAndAFullMaskCannotBeRubbed) {
    engine::Sprite* mask = sprite("faceMask");
    // No mask at all: the shower changes nothing.
    pick(2);
    work(2, middle(mask), 50);
    EXPECT_EQ(mask->getOpacity(), 0);
    EXPECT_EQ(dirt(1)->getOpacity(), 255);
    lift();

    // A mask only partly on cannot be washed either.
    pick(1);
    work(1, middle(mask), 100);
    lift();
    ASSERT_EQ(mask->getOpacity(), 100);
    pick(2);
    work(2, middle(mask), 50);
    EXPECT_EQ(mask->getOpacity(), 100);
    EXPECT_EQ(dirt(1)->getOpacity(), 255);
    lift();

    // Rubbing continues from where it stopped.
    pick(1);
    work(1, middle(mask), 150);
    EXPECT_EQ(mask->getOpacity(), 250);
    work(1, middle(mask));
    EXPECT_EQ(mask->getTag(), spatest::kTagFinished);
    lift();

    // Fully on: the mask tool is held but rubs nothing and makes no sound.
    driver().advance(0.6);
    pick(1);
    const std::size_t before = mark();
    work(1, middle(mask), 40);
    EXPECT_EQ(mask->getOpacity(), 255);
    EXPECT_EQ(spa().getActiveTool(), 1);
    EXPECT_EQ(playsSince(spatest::kRubSound, before), 0);
    lift();
}

// A wash broken off by a page turn leaves dirt[1] ahead of its fresh mask. Washed on, it reaches
// 0 while the mask is still on; it must stay at 0 (not wrap to full) until the mask is off.
TEST_F(SpaTest, ADirtPatchWashedPastZeroStaysAtZeroUntilItsMaskIsOff) {
    engine::Sprite* mask = sprite("faceMask");
    rubMaskOn(1);
    pick(2);
    work(2, middle(mask), 200);
    lift();
    ASSERT_EQ(dirt(1)->getOpacity(), 55);

    goToPage(1);
    goToPage(0);
    ASSERT_EQ(mask->getOpacity(), 0);
    rubMaskOn(1);

    pick(2);
    work(2, middle(mask), 55);
    EXPECT_EQ(dirt(1)->getOpacity(), 0);
    EXPECT_EQ(mask->getOpacity(), 200);
    for (int step = 0; step < 174; ++step) {
        work(2, middle(mask));
        ASSERT_EQ(dirt(1)->getOpacity(), 0) << "wrapped after " << step + 1 << " more washes";
        ASSERT_FALSE(parked(dirt(1)));
    }
    EXPECT_EQ(mask->getOpacity(), 26);
    work(2, middle(mask));
    work(2, middle(mask));
    EXPECT_EQ(mask->getTag(), spatest::kTagOff);
    EXPECT_TRUE(parked(dirt(1)));
    EXPECT_EQ(dirt(1)->getOpacity(), 0);
    lift();
}

TEST_F(SpaTest, TouchingToolEightsIconMovesTheBurstToTheMaskButPutsNothingInHand) {
    // Tool 3's pick stands the mask at (368, 624) after the burst has gone to where it was.
    pick(3);
    lift();
    ASSERT_EQ(particles("eventParticle")->getPosition(), engine::Vec2(371.0f, 605.0f));
    goToPage(3);
    // A point of icon 8 that lies on neither pad nor another icon.
    const engine::Rect box = icon(8)->getBoundingBox();
    engine::Vec2 spot{-1.0f, -1.0f};
    for (float y = box.getMinY() + 2.0f; y < box.getMaxY() && spot.x < 0.0f; y += 2.0f) {
        for (float x = box.getMinX() + 2.0f; x < box.getMaxX(); x += 2.0f) {
            const engine::Vec2 p{x, y};
            if (!tool(8)->getBoundingBox().containsPoint(p) &&
                !sprite("secondPad")->getBoundingBox().containsPoint(p) &&
                !icon(7)->getBoundingBox().containsPoint(p) && !icon(9)->getBoundingBox().containsPoint(p)) {
                spot = p;
                break;
            }
        }
    }
    ASSERT_GE(spot.x, 0.0f) << "icon 8 lies wholly under the pads";
    driver().touchDown(spot);
    EXPECT_EQ(spa().getActiveTool(), 0);
    EXPECT_EQ(particles("eventParticle")->getPosition(), engine::Vec2(368.0f, 624.0f));
    lift();
}

struct WaterCase {
    int tool;
    const char* target;
    const char* other;
};

TEST_F(SpaTest, SteamerAndDryerTakeTheirWaterDropsInTwoHundredThirtyOneSteps) {
    const std::vector<WaterCase> cases = {{5, "waterDrops1", "waterDrops2"},
                                          {12, "waterDrops2", "waterDrops1"}};
    for (const WaterCase& c : cases) {
        SCOPED_TRACE(c.tool);
        engine::Sprite* drops = sprite(c.target);
        const std::uint8_t otherBefore = sprite(c.other)->getOpacity();
        pick(c.tool);
        ASSERT_EQ(spa().getActiveTool(), c.tool);
        const engine::Vec2 target = middle(drops);
        work(c.tool, target);
        const engine::Vec2 finger = tool(c.tool)->getPosition();
        EXPECT_EQ(node("hitProbe")->getPosition(), finger - spatest::probeToFinger(c.tool));
        if (c.tool == 5) {
            EXPECT_FALSE(icon(5)->isVisible());
            EXPECT_FLOAT_EQ(tool(5)->getGlobalZOrder(), 300.0f);
            EXPECT_EQ(node("steamParticle")->getPosition(), finger + engine::Vec2(-20.0f, 175.0f));
        }
        work(c.tool, target, 229);
        EXPECT_EQ(drops->getOpacity(), 25);
        const std::size_t before = mark();
        work(c.tool, target);
        EXPECT_EQ(drops->getOpacity(), 0);
        EXPECT_EQ(drops->getTag(), spatest::kTagFinished);
        EXPECT_EQ(sprite(c.other)->getOpacity(), otherBefore);
        EXPECT_EQ(spa().getActiveTool(), 0);
        EXPECT_TRUE(icon(c.tool)->isVisible());
        EXPECT_GE(stopsSince(before), 1);
        EXPECT_EQ(playsSince(spatest::kSparkleSound, before), 1);
        if (c.tool == 5) {
            EXPECT_TRUE(parked(tool(5)));
            EXPECT_TRUE(parked(node("steamParticle")));
        } else {
            EXPECT_EQ(tool(12)->getPosition(), engine::Vec2(491.0f, 83.0f));
        }
        lift();
        // Finished for good: picked again, the tool steps nothing.
        pick(c.tool);
        work(c.tool, target, 3);
        EXPECT_EQ(drops->getOpacity(), 0);
        EXPECT_EQ(spa().getActiveTool(), c.tool);
        lift();
    }
}

} // namespace
