// The detail tools: the pimple tool's sweep and its once-only finish, the two eye pads and their
// slots (laid, lifted by the last shower, returned by a page turn, picked up from another page),
// the plucking tool with its lock, falling hair and two-frame picture, and the shadow remover.
#include "SpaTestSupport.hpp"
#include "app/DesignSize.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace {

using spatest::SpaTest;

// Each pimple is removed by a single move, so seven moves finish the sweep. The counter reads 1 to
// 6 after the first six moves and jumps to 8 on the seventh, so 7 is not a value to wait for after
// a move.
TEST_F(SpaTest, ThePimpleSweepTakesEachWithItsOwnPopAndFinishesOnceAtEight) {
    pick(6);
    engine::ParticleSystem* pop = particles("pimpleParticle");
    for (int k = 1; k <= 6; ++k) {
        const std::size_t before = mark();
        work(6, middle(pimple(k)));
        EXPECT_EQ(pimple(k)->getOpacity(), 0) << k;
        EXPECT_EQ(pimple(k)->getTag(), spatest::kTagFinished) << k;
        EXPECT_EQ(spa().getPimplesRemoved(), k);
        EXPECT_EQ(playsSince(spatest::kSparkleSound, before), 1) << k;
        // Tools that finish a job stop the running sounds. A single pimple must not, so the stop
        // count stays at 0 here and reaches at least 1 only with the seventh.
        EXPECT_EQ(stopsSince(before), 0) << "a pimple's pop silences nothing";
        EXPECT_EQ(pop->getPosition(), pimple(k)->getPosition());
        EXPECT_TRUE(pop->isActive());
        EXPECT_EQ(spa().getActiveTool(), 6);
        EXPECT_FALSE(icon(6)->isVisible());
    }
    // The seventh ends the tool with the celebration, the finger still down.
    const std::size_t before = mark();
    work(6, middle(pimple(7)));
    EXPECT_EQ(spa().getPimplesRemoved(), 8);
    EXPECT_EQ(spa().getActiveTool(), 0);
    EXPECT_TRUE(parked(tool(6)));
    EXPECT_TRUE(icon(6)->isVisible());
    EXPECT_EQ(playsSince(spatest::kSparkleSound, before), 2); // the pop and the celebration
    EXPECT_GE(stopsSince(before), 1);
    EXPECT_TRUE(particles("eventParticle")->isActive());
    lift();

    // Picked again: nothing more to take, nothing finishes again.
    driver().advance(2.0);
    // The sweep's done state has to outlive a release and a new pick. The seven moves below must
    // leave the counter at 8, play nothing and keep tool 6 in hand, because the finish that
    // empties the hand does not run twice.
    pick(6);
    const std::size_t again = mark();
    for (int k = 1; k <= 7; ++k) {
        work(6, middle(pimple(k)));
    }
    EXPECT_EQ(spa().getPimplesRemoved(), 8);
    EXPECT_EQ(spa().getActiveTool(), 6);
    EXPECT_EQ(playsSince(spatest::kSparkleSound, again), 0);
    lift();
}

TEST_F(SpaTest, OneMoveTakesEveryPimpleItsProbeMeets) {
    // Three pimples moved onto one spot: a single move takes all three, one pop each.
    const engine::Vec2 spot = pimple(1)->getPosition();
    pimple(2)->setPosition(spot);
    pimple(3)->setPosition(spot);
    pick(6);
    const std::size_t before = mark();
    work(6, middle(pimple(1)));
    // A count of 3 shows that the search goes on after its first hit. If it stopped there, the
    // count would be 1 and two pimples would still be showing.
    EXPECT_EQ(spa().getPimplesRemoved(), 3);
    EXPECT_EQ(playsSince(spatest::kSparkleSound, before), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(pimple(k)->getTag(), spatest::kTagFinished) << k;
    }
    // Pimple 4 was left in its own place, so it shows that the move takes what the probe meets and
    // not simply the next few in number.
    EXPECT_EQ(pimple(4)->getOpacity(), 255);
    lift();
}

TEST_F(SpaTest, PadsTakeSlotOneFirstAndNeverTwoOnOneSlot) {
    goToPage(3);
    engine::Sprite* first = tool(8);
    engine::Sprite* second = sprite("secondPad");
    // Both targets are computed before any pad is laid, because laying a pad moves its slot far
    // away. Slot 2 at (461, 642) gives the target (466, 647), and the saved points keep naming the
    // eyes afterwards.
    const engine::Vec2 slot1 = spa().getEyeSlot(1) + engine::Vec2(5.0f, 5.0f);
    const engine::Vec2 slot2 = spa().getEyeSlot(2) + engine::Vec2(5.0f, 5.0f);

    driver().touchDown(onScreen(second));
    ASSERT_EQ(spa().getActiveTool(), spatest::kSecondPad);
    const std::size_t before = mark();
    // The second pad is held under its own number, kSecondPad, yet its moves are made with 8, as
    // they are for the first pad.
    work(8, slot1);
    EXPECT_EQ(second->getPosition(), engine::Vec2(262.0f, 642.0f));
    EXPECT_EQ(second->getTag(), spatest::kTagFinished);
    // Opacity 254 goes with a pad that is laid or still sliding home from an eye, and 255 with one
    // back at its tray place. The one step cannot be seen, but the tests rely on it to tell the
    // two apart.
    EXPECT_EQ(second->getOpacity(), 254);
    EXPECT_EQ(spa().getPadsPlaced(), 1);
    EXPECT_EQ(spa().getActiveTool(), 0);
    // A taken slot is moved beyond 9000, where no probe over the face can meet it. That is what
    // keeps a second pad from landing on the same eye.
    EXPECT_GE(spa().getEyeSlot(1).x, 9000.0f);
    EXPECT_EQ(particles("eventParticle")->getPosition(), engine::Vec2(262.0f, 642.0f));
    EXPECT_GE(stopsSince(before), 1);
    EXPECT_EQ(playsSince(spatest::kSparkleSound, before), 1);
    work(8, {600.0f, 600.0f});
    EXPECT_EQ(second->getPosition(), engine::Vec2(262.0f, 642.0f)) << "a laid pad stays on the eye";
    lift();

    // A laid pad cannot be picked up.
    driver().touchDown(onScreen(second));
    // This rules out only the laid pad being in hand. The stricter check, that the hand stays
    // empty, is made in the test that lays both pads.
    EXPECT_NE(spa().getActiveTool(), spatest::kSecondPad);
    lift();

    // The other pad over the taken slot does not land; let go, it slides home in 0.2 s.
    driver().touchDown(onScreen(first));
    ASSERT_EQ(spa().getActiveTool(), 8);
    // The finger is over the first eye again, but its slot is no longer there. The pad count stays
    // at 1 and pad 8 remains in hand, following the finger.
    work(8, slot1);
    EXPECT_EQ(spa().getPadsPlaced(), 1);
    EXPECT_EQ(spa().getActiveTool(), 8);
    EXPECT_NEAR(first->getPositionX(), slot1.x, 0.5f) << "the pad follows the finger";
    EXPECT_EQ(first->getPositionY(), slot1.y);
    driver().touchUp(slot1);
    // The release starts one action, the slide home. Advancing 0.25 s leaves a small margin over
    // its 0.2 s, so the position can then be compared exactly.
    EXPECT_EQ(first->getNumberOfRunningActions(), 1u);
    driver().advance(0.25);
    EXPECT_EQ(first->getPosition(), engine::Vec2(366.0f, 100.0f));

    driver().touchDown(onScreen(first));
    ASSERT_EQ(spa().getActiveTool(), 8);
    work(8, slot2);
    EXPECT_EQ(first->getPosition(), engine::Vec2(461.0f, 642.0f));
    EXPECT_EQ(spa().getPadsPlaced(), 2);
    EXPECT_GE(spa().getEyeSlot(2).x, 9000.0f);
    lift();
}

// Both ways of sharing the two pads between the two eyes are tried, and each pad is touched in
// each layout. A refusal that worked for one pad number or one slot only would fail in one of the
// four combinations.
TEST_F(SpaTest, NeitherLaidPadCanBePickedUpOrDraggedOffItsEye) {
    struct Layout {
        int onSlot1, onSlot2;
    };
    for (const Layout layout : {Layout{8, spatest::kSecondPad}, Layout{spatest::kSecondPad, 8}}) {
        SCOPED_TRACE(testing::Message() << "pad " << layout.onSlot1 << " on slot 1");
        // Each layout needs a fresh start: the pass before ends with both pads laid and both slots
        // moved away, so layPad would have nothing to pick up and nowhere to put it.
        start();
        goToPage(3);
        // A fatal assertion inside a helper leaves only that helper. The wrapper makes it end the
        // test as well, so the checks below do not run on a pad that was never laid.
        ASSERT_NO_FATAL_FAILURE(layPad(layout.onSlot1, 1));
        ASSERT_NO_FATAL_FAILURE(layPad(layout.onSlot2, 2));
        for (const int padNumber : {layout.onSlot1, layout.onSlot2}) {
            SCOPED_TRACE(testing::Message() << "touching pad " << padNumber);
            engine::Sprite* piece = pad(padNumber);
            engine::Sprite* other = pad(padNumber == 8 ? spatest::kSecondPad : 8);
            const engine::Vec2 laidAt = piece->getPosition();
            ASSERT_EQ(laidAt, padNumber == layout.onSlot1 ? engine::Vec2(262.0f, 642.0f)
                                                          : engine::Vec2(461.0f, 642.0f));
            const engine::Vec2 touch = onScreen(piece);
            ASSERT_TRUE(piece->getBoundingBox().containsPoint(touch));
            // The point must belong to one pad alone. If it lay in both boxes, the checks below
            // could not say which pad had refused the touch.
            ASSERT_FALSE(other->getBoundingBox().containsPoint(touch))
                << "the two laid pads overlap in the art";

            driver().touchDown(touch);
            EXPECT_EQ(spa().getActiveTool(), 0);
            work(8, {600.0f, 600.0f}, 3);
            EXPECT_EQ(piece->getPosition(), laidAt) << "dragged off the eye";
            lift();
            // The wait is longer than the 0.2 s slide home, so a slide wrongly started by the
            // release would have carried the pad off the eye by now.
            driver().advance(0.3);
            EXPECT_EQ(piece->getPosition(), laidAt) << "sent home by the release";
            EXPECT_EQ(piece->getTag(), spatest::kTagFinished);
            EXPECT_EQ(piece->getOpacity(), 254);
            EXPECT_EQ(spa().getPadsPlaced(), 2);
        }
    }
}

// The same point is touched twice, once while the pages move and once after they stop. Only the
// second touch may pick the pad up, so the refusal comes from the slide and not from a badly
// chosen point.
TEST_F(SpaTest, APadIsNotPickedUpWhileThePagesSlide) {
    goToPage(2);
    // The box is in the coordinates of the pad's own page, so it can be read while page 3 is
    // showing. goToPage counts from 0, which makes 2 the page before the pad's.
    const engine::Rect box = sprite("secondPad")->getBoundingBox();
    const engine::Vec2 p{box.getMidX(), box.getMidY()};
    driver().tap(onScreen(node("nextArrow")));
    // Guards the test itself: if the tap had missed the arrow, no slide would be running and the
    // refusal below would prove nothing.
    ASSERT_GT(node("pageContainer")->getNumberOfRunningActions(), 0u);
    driver().touchDown(p);
    EXPECT_EQ(spa().getActiveTool(), 0);
    lift();
    driver().advance(0.6);
    driver().touchDown(p);
    EXPECT_EQ(spa().getActiveTool(), spatest::kSecondPad);
    lift();
}

TEST_F(SpaTest, APadWhoseProbeMeetsBothSlotsTakesSlotOneAndLeavesSlotTwoFree) {
    goToPage(3);
    // The pad is picked up at the normal screen size. Only the one move below runs with the
    // enlarged size, since the ratios are read during the move.
    driver().touchDown(onScreen(sprite("secondPad")));
    ASSERT_EQ(spa().getActiveTool(), spatest::kSecondPad);
    // Ratios read at the moment of use: on a screen twenty times the reference the probe is wide
    // enough to cover both eyes from between them.
    screenSize = {20.0f * kDesignSize.width, 20.0f * kDesignSize.height};
    work(8, {366.0f, 647.0f});
    // The size is set back before the next ASSERT, which can end the test early, so the large
    // value does not stay behind.
    screenSize = kDesignSize;
    // Shows that the probe really reached the second eye too. Without this, a probe that met only
    // slot 1 would give the same result and the choice between the slots would go untested.
    ASSERT_TRUE(node("hitProbe")->getBoundingBox().intersectsRect({{461.0f, 642.0f}, {200.0f, 200.0f}}));
    EXPECT_EQ(sprite("secondPad")->getPosition(), engine::Vec2(262.0f, 642.0f));
    EXPECT_EQ(spa().getPadsPlaced(), 1);
    EXPECT_GE(spa().getEyeSlot(1).x, 9000.0f);
    EXPECT_EQ(spa().getEyeSlot(2), engine::Vec2(461.0f, 642.0f));
    lift();
}

// Follows the pads through the whole lift: both slots return and both tags change in the same
// move, while the pads themselves take time to travel and can be picked up only when they have
// arrived.
TEST_F(SpaTest, TheLastShowerLiftsThePadsWhichCanBePickedUpOnceHome) {
    goToPage(3);
    engine::Sprite* first = tool(8);
    engine::Sprite* second = sprite("secondPad");
    driver().touchDown(onScreen(second));
    work(8, spa().getEyeSlot(1) + engine::Vec2(5.0f, 5.0f));
    lift();
    driver().touchDown(onScreen(first));
    work(8, spa().getEyeSlot(2) + engine::Vec2(5.0f, 5.0f));
    lift();
    ASSERT_EQ(spa().getPadsPlaced(), 2);

    // No mask is on: tool 9 washes nothing but still lifts the pads off.
    pick(9);
    const engine::Sprite* mask = sprite("faceMask");
    work(9, middle(mask));
    EXPECT_EQ(spa().getPadsPlaced(), 0);
    EXPECT_EQ(spa().getEyeSlot(1), engine::Vec2(262.0f, 642.0f));
    EXPECT_EQ(spa().getEyeSlot(2), engine::Vec2(461.0f, 642.0f));
    EXPECT_EQ(mask->getOpacity(), 0);
    EXPECT_EQ(spa().getActiveTool(), 9);
    // The tag is cleared as soon as the lift starts, but the opacity is still 254. Code that asks
    // whether a pad can be picked up must therefore not go by the tag alone.
    for (engine::Sprite* pad : {first, second}) {
        EXPECT_EQ(pad->getTag(), spatest::kTagOff);
        EXPECT_EQ(pad->getOpacity(), 254) << "on its way home";
    }
    lift();

    // Halfway home a pad cannot be picked up; at home it can.
    driver().advance(0.2);
    // The touch point is taken from where the pad is at this moment, so it does lie on the moving
    // pad. The refusal is due to the journey, not to a miss.
    driver().touchDown(onScreen(second));
    EXPECT_EQ(spa().getActiveTool(), 0);
    lift();
    driver().advance(0.4);
    EXPECT_EQ(first->getPosition(), engine::Vec2(366.0f, 100.0f));
    EXPECT_EQ(second->getPosition(), engine::Vec2(430.0f, 100.0f));
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(second->getOpacity(), 255);
    driver().touchDown(onScreen(second));
    EXPECT_EQ(spa().getActiveTool(), spatest::kSecondPad);
    lift();
}

// Only the last shower lifts the pads, only while it is still in hand and only over the face.
enum class MaskBefore { Off, On, OneStepFromOff };

// One row of the table: which shower is used, what the mask is like before its move, whether that
// move goes over the face, and whether the pads should come off.
struct LiftCase {
    const char* name;
    int shower;
    int maskTool; // the mask tool of the shower's page
    MaskBefore mask;
    bool overTheFace;
    bool lifts;
};

// GoogleTest finds this function through the namespace of LiftCase and prints the case's name in
// failures. Without it the struct would be shown as raw bytes.
void PrintTo(const LiftCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the spa fixture with a LiftCase parameter, so TEST_P bodies can use the usual helpers
// together with GetParam.
class SpaPadLift : public SpaTest, public ::testing::WithParamInterface<LiftCase> {};

// Each case prepares the mask, lays both pads and then makes exactly one move with the shower. The
// mask is checked first, to prove that the move did what the case says, and the pads after it, at
// once and again when any slide is over.
TEST_P(SpaPadLift, ThePadsComeOffOnlyUnderTheLastShowerOverTheFace) {
    const LiftCase& c = GetParam();
    engine::Sprite* mask = sprite("faceMask");
    goToPage(spatest::trayTool(c.shower).page - 1);
    if (c.mask != MaskBefore::Off) {
        rubMaskOn(c.maskTool);
    }
    if (c.mask == MaskBefore::OneStepFromOff) {
        // Washed down to the last step before any pad lies on an eye.
        pick(c.shower);
        // A full mask starts at 255 and loses 1 a step, so 230 steps leave 25. The next step is
        // the 231st and ends the wash.
        work(c.shower, middle(mask), 230);
        ASSERT_EQ(mask->getOpacity(), 25);
        ASSERT_EQ(mask->getTag(), spatest::kTagFinished);
        lift();
    }
    // The pads are picked up inside their boxes in page 4, which works from any page.
    ASSERT_NO_FATAL_FAILURE(layPad(spatest::kSecondPad, 1));
    ASSERT_NO_FATAL_FAILURE(layPad(8, 2));
    // The slots are recorded after laying, when both are far away. In the cases without a lift
    // they must still have exactly these values after the move.
    const engine::Vec2 parkedSlot1 = spa().getEyeSlot(1);
    const engine::Vec2 parkedSlot2 = spa().getEyeSlot(2);
    const std::uint8_t maskBefore = mask->getOpacity();

    pick(c.shower);
    ASSERT_EQ(spa().getActiveTool(), c.shower);
    if (c.overTheFace) {
        work(c.shower, middle(mask));
        // Both branches check the probe against the mask's box. Otherwise a move that missed the
        // face, or one that touched it by accident, could give the expected pad result for the
        // wrong reason.
        ASSERT_TRUE(node("hitProbe")->getBoundingBox().intersectsRect(mask->getBoundingBox()));
    } else {
        moveAway();
        ASSERT_FALSE(node("hitProbe")->getBoundingBox().intersectsRect(mask->getBoundingBox()))
            << "the move away reaches the face";
    }
    switch (c.mask) {
    case MaskBefore::Off:
        EXPECT_EQ(mask->getOpacity(), 0);
        break;
    case MaskBefore::On:
        // The mask was full, so one wash step takes it from 255 to 254. This shows that the first
        // two showers do work on the face in their cases and still leave the pads alone.
        EXPECT_EQ(mask->getOpacity(), maskBefore - 1) << "the shower did not wash";
        break;
    case MaskBefore::OneStepFromOff:
        // The last step does not count on down to 24: from 25 the mask goes straight to 0 and its
        // tag to off.
        EXPECT_EQ(mask->getOpacity(), 0);
        EXPECT_EQ(mask->getTag(), spatest::kTagOff);
        EXPECT_EQ(spa().getActiveTool(), 0) << "the wash ends in this move and empties the hand";
        break;
    }

    engine::Sprite* first = tool(8);
    engine::Sprite* second = sprite("secondPad");
    if (c.lifts) {
        EXPECT_EQ(spa().getPadsPlaced(), 0);
        EXPECT_EQ(spa().getEyeSlot(1), engine::Vec2(262.0f, 642.0f));
        EXPECT_EQ(spa().getEyeSlot(2), engine::Vec2(461.0f, 642.0f));
        EXPECT_EQ(first->getTag(), spatest::kTagOff);
        EXPECT_EQ(second->getTag(), spatest::kTagOff);
    } else {
        EXPECT_EQ(spa().getPadsPlaced(), 2);
        EXPECT_EQ(spa().getEyeSlot(1), parkedSlot1);
        EXPECT_EQ(spa().getEyeSlot(2), parkedSlot2);
        EXPECT_EQ(first->getTag(), spatest::kTagFinished);
        EXPECT_EQ(second->getTag(), spatest::kTagFinished);
    }
    lift();
    // Long enough for lifted pads to be home. In the other cases the same wait shows that no late
    // slide takes a pad off its eye.
    driver().advance(0.6);
    if (c.lifts) {
        EXPECT_EQ(first->getPosition(), engine::Vec2(366.0f, 100.0f));
        EXPECT_EQ(second->getPosition(), engine::Vec2(430.0f, 100.0f));
        EXPECT_EQ(first->getOpacity(), 255);
        EXPECT_EQ(second->getOpacity(), 255);
    } else {
        // Pad 8 was laid on slot 2 and the second pad on slot 1, so the expected places are
        // crossed compared with the pad order.
        EXPECT_EQ(first->getPosition(), engine::Vec2(461.0f, 642.0f));
        EXPECT_EQ(second->getPosition(), engine::Vec2(262.0f, 642.0f));
        EXPECT_EQ(first->getOpacity(), 254);
        EXPECT_EQ(second->getOpacity(), 254);
    }
}

// Each shower is paired with the mask tool of its own page: 9 with 7, 2 with 1 and 4 with 3. The
// name of a case becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Showers, SpaPadLift,
    ::testing::Values(LiftCase{"LastShowerOverABareFace", 9, 7, MaskBefore::Off, true, true},
                      LiftCase{"LastShowerWashingAMask", 9, 7, MaskBefore::On, true, true},
                      LiftCase{"LastShowerWhoseWashEndsInThatMove", 9, 7, MaskBefore::OneStepFromOff, true,
                               false},
                      LiftCase{"LastShowerAwayFromTheFace", 9, 7, MaskBefore::Off, false, false},
                      LiftCase{"FirstShowerOverABareFace", 2, 1, MaskBefore::Off, true, false},
                      LiftCase{"FirstShowerWashingAMask", 2, 1, MaskBefore::On, true, false},
                      LiftCase{"SecondShowerOverABareFace", 4, 3, MaskBefore::Off, true, false},
                      LiftCase{"SecondShowerWashingAMask", 4, 3, MaskBefore::On, true, false}),
    [](const ::testing::TestParamInfo<LiftCase>& c) { return std::string(c.param.name); });

// Picking up goes by the pad's box in its own page, whichever page is showing. The pad can
// therefore be taken, moved and laid unseen, and the next page turn has to undo all of it.
TEST_F(SpaTest, APadIsPickedUpFromAnotherPageAndTheNextTurnBringsItBack) {
    // On page 1 a touch inside the pad's box, taken in page 4, picks it up out of sight.
    engine::Sprite* second = sprite("secondPad");
    const engine::Rect box = second->getBoundingBox();
    const engine::Vec2 p{box.getMidX(), box.getMidY()};
    // An icon of page 1 over the same point could take the touch instead, so the point must be
    // free of both.
    ASSERT_FALSE(icon(1)->getBoundingBox().containsPoint(p) || icon(2)->getBoundingBox().containsPoint(p))
        << "the pad's box lies under a page-1 icon in the art";
    driver().touchDown(p);
    ASSERT_EQ(spa().getActiveTool(), spatest::kSecondPad);
    work(8, {300.0f, 300.0f});
    EXPECT_NEAR(second->getPositionX(), 300.0f, 0.5f);
    EXPECT_EQ(second->getPositionY(), 300.0f);
    // The pad's own x is about 300, but its page stands to the right of the visible one, so its
    // world box begins past 768.
    EXPECT_GT(second->getWorldBoundingBox().getMinX(), 768.0f) << "it moves with page 4, off the screen";
    work(8, spa().getEyeSlot(1) + engine::Vec2(5.0f, 5.0f));
    EXPECT_EQ(spa().getPadsPlaced(), 1);
    lift();
    // Only the last shower lifts pads: the first one passes over the face and leaves it there.
    pick(2);
    work(2, middle(sprite("faceMask")), 5);
    EXPECT_EQ(spa().getPadsPlaced(), 1);
    EXPECT_EQ(second->getTag(), spatest::kTagFinished);
    lift();

    goToPage(1);
    // A page turn resets the place, opacity, tag and count together. If one were left behind, the
    // pad would be at home but still count as laid.
    EXPECT_EQ(second->getPosition(), engine::Vec2(430.0f, 100.0f));
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(second->getTag(), spatest::kTagOff);
    EXPECT_EQ(spa().getPadsPlaced(), 0);
}

// A pluck takes 10 from the opacity, so 25 plucks bring 255 down to 5. The 26th finishes the
// eyebrow and leaves the 5 as it is.
TEST_F(SpaTest, EachEyebrowTakesTwentySixPlucksAtLeastFourTenthsOfASecondApart) {
    pick(10);
    engine::Sprite* plucker = tool(10);
    engine::Sprite* hair = sprite("pluckedHair");
    int sparkles = 0;
    for (engine::Sprite* brow : {sprite("browLeft"), sprite("browRight")}) {
        SCOPED_TRACE(brow->getName());
        std::vector<int> plucks;
        const engine::Vec2 target = middle(brow);
        // One pass is one move and one frame. The limit of 20 s ends the loop if an eyebrow never
        // finishes; 26 plucks at 24 frames apart need about 600 frames, roughly 10 s.
        for (int frame = 0; frame < engine::kStepsPerSecond * 20 && brow->getTag() != spatest::kTagFinished;
             ++frame) {
            const std::uint8_t before = brow->getOpacity();
            const std::size_t soundMark = mark();
            work(10, target);
            sparkles += playsSince(spatest::kSparkleSound, soundMark);
            // The tag has to be asked as well, because the last pluck changes only the tag. By
            // opacity alone the test would count 25.
            if (brow->getOpacity() != before || brow->getTag() == spatest::kTagFinished) {
                plucks.push_back(frame);
                if (plucks.size() == 1) {
                    // Right after a pluck: the closed picture, the hair at the probe; the open picture
                    // is back 0.2 s later and the hair has fallen 100 and gone after 0.5 s.
                    EXPECT_EQ(plucker->getFileName(), "use_tool_10_1.png");
                    const engine::Vec2 from = node("hitProbe")->getPosition();
                    EXPECT_EQ(hair->getPositionX(), from.x);
                    // The hair falls 100 in 0.5 s, which is 30 frames, or about 3.33 a frame. It
                    // may already have fallen for one frame when it is looked at, hence the
                    // tolerance.
                    EXPECT_NEAR(hair->getPositionY(), from.y, 100.0f / 30.0f + 0.01f);
                    EXPECT_TRUE(hair->isVisible());
                    // At 60 frames a second the three waits end 6, 14 and 32 frames after the
                    // pluck. The picture opens again at 12 and the hair is gone at 30, so each
                    // check stands clear of the change it looks for.
                    driver().step(6);
                    EXPECT_EQ(plucker->getFileName(), "use_tool_10_1.png");
                    driver().step(8);
                    EXPECT_EQ(plucker->getFileName(), "use_tool_10.png");
                    driver().step(18);
                    EXPECT_EQ(hair->getPosition(), from - engine::Vec2(0.0f, 100.0f));
                    EXPECT_FALSE(hair->isVisible());
                    // The waits above moved the game on by 6 + 8 + 18 frames without passing
                    // through the loop. Without adding them, the gap to the second pluck would be
                    // measured 32 frames too short.
                    frame += 32;
                }
            }
        }
        ASSERT_EQ(plucks.size(), 26u);
        for (std::size_t i = 1; i < plucks.size(); ++i) {
            // 24 frames are 0.4 s. Only the lower bound is checked, so the longer gap after the
            // first pluck does no harm.
            EXPECT_GE(plucks[i] - plucks[i - 1], 24) << "plucks " << i - 1 << " and " << i;
        }
        EXPECT_EQ(brow->getOpacity(), 5);
        EXPECT_EQ(particles("eventParticle")->getPosition(), brow->getPosition());
    }
    EXPECT_EQ(sparkles, 2) << "one celebration per eyebrow and none for the tool";
    // The progress reads 5 when the left eyebrow is done and 11 when both are; the second finish
    // also empties the hand.
    EXPECT_EQ(spa().getBrowProgress(), 11);
    EXPECT_EQ(spa().getActiveTool(), 0);
    EXPECT_TRUE(parked(plucker));
    EXPECT_TRUE(icon(10)->isVisible());
    lift();
}

TEST_F(SpaTest, ThePluckerStaysInHandAfterTheFirstEyebrow) {
    pick(10);
    engine::Sprite* left = sprite("browLeft");
    // workUntil stops at the condition or at the step limit, whichever comes first, so the tag is
    // asserted again afterwards.
    workUntil(
        10, middle(left), [&] { return left->getTag() == spatest::kTagFinished; },
        engine::kStepsPerSecond * 20);
    ASSERT_EQ(left->getTag(), spatest::kTagFinished);
    EXPECT_EQ(spa().getBrowProgress(), 5);
    EXPECT_EQ(spa().getActiveTool(), 10);
    EXPECT_FALSE(icon(10)->isVisible());
    // The lock from the last pluck outlives a release; a new pick while it holds plucks nothing.
    lift();
    pick(10);
    engine::Sprite* right = sprite("browRight");
    EXPECT_TRUE(spa().isPluckBusy());
    work(10, middle(right));
    EXPECT_EQ(right->getOpacity(), 255);
    // Half a second outlasts the 0.4 s lock. The same move that did nothing before now plucks
    // once, from 255 to 245.
    driver().advance(0.5);
    work(10, middle(right));
    EXPECT_EQ(right->getOpacity(), 245);
    lift();
}

// Each shadow loses 1 a step down to 25 and goes to 0 on the 231st step. The tool stays in hand
// until the second shadow is gone.
TEST_F(SpaTest, EachShadowFadesInTwoHundredThirtyOneStepsAndBothEndTheTool) {
    pick(11);
    for (engine::Sprite* shadow : {sprite("shadowLeft"), sprite("shadowRight")}) {
        SCOPED_TRACE(shadow->getName());
        work(11, middle(shadow), 230);
        EXPECT_EQ(shadow->getOpacity(), 25);
        EXPECT_EQ(spa().getActiveTool(), 11);
        const std::size_t before = mark();
        work(11, middle(shadow));
        EXPECT_EQ(shadow->getOpacity(), 0);
        EXPECT_EQ(shadow->getTag(), spatest::kTagFinished);
        EXPECT_EQ(particles("eventParticle")->getPosition(), shadow->getPosition());
        EXPECT_GE(stopsSince(before), 1);
        // The second shadow also ends the tool, yet one sparkle is still expected: emptying the
        // hand adds no celebration of its own.
        EXPECT_EQ(playsSince(spatest::kSparkleSound, before), 1);
    }
    EXPECT_EQ(spa().getActiveTool(), 0);
    EXPECT_TRUE(icon(11)->isVisible());
    EXPECT_TRUE(parked(tool(11)));
    lift();

    // With both gone, the remover leaves the hand on the first move after it is picked.
    pick(11);
    ASSERT_EQ(spa().getActiveTool(), 11);
    // The move goes nowhere near a shadow, so the check for both being gone runs on any move. The
    // pimple tool differs: picked again after its sweep, it stays in hand.
    moveAway();
    EXPECT_EQ(spa().getActiveTool(), 0);
    EXPECT_TRUE(parked(tool(11)));
    lift();
}

} // namespace
