// The makeup screen across scenes: leaving through the settings panel and coming back, the
// counters it shares with the dress-up screen, and a new process starting every choice at 1.

#include "MakeupTestSupport.hpp"
#include "activities/dressup/Dress_up.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "fakes/FreshProcess.hpp"

namespace {

using engine::Vec2;
using makeuptest::MakeupTest;

class MakeupFlow : public MakeupTest {
protected:
    void SetUp() override {
        // Read before the rig puts the game back to its start values.
        for (int c = 0; c < Makup_up::kCategories; ++c) {
            atProcessStart_[c] = Makup_up::counterOf(c);
        }
        MakeupTest::SetUp();
    }

    /// Where the carousel's makeup card leads, once its fade is over.
    void comeBack() {
        build();
        driver().advance(makeuptest::kTrayArrived);
    }

    int atProcessStart_[Makup_up::kCategories] = {};
};

TEST_F(MakeupFlow, LeavingAndComingBackKeepsTheChoicesAndStartsOnHairAndPageOneAgain) {
    buildAndSettle();
    tapVariant(9);
    ASSERT_EQ(Hair_Count, 10);
    choose(5);
    tapVariant(6);
    ASSERT_EQ(Lip_Count, 7);
    goToPage(3);
    ASSERT_EQ(screen().pageIndex, 3);

    leaveThroughThePanel();
    comeBack();
    EXPECT_EQ(worn(1)->getFileName(), "makeup_use_item_1_10.png");
    EXPECT_EQ(worn(6)->getFileName(), "makeup_use_item_6_7.png");
    EXPECT_EQ(worn(2)->getFileName(), "makeup_use_item_2_1.png");
    EXPECT_EQ(screen().selectedScroll, 0);
    EXPECT_EQ(screen().pageIndex, 0);
    EXPECT_FLOAT_EQ(screen().pageContainer->getPositionX(), 0.0f);
    EXPECT_EQ(button(0)->getOpacity(), 255);
    EXPECT_EQ(button(6)->getOpacity(), 254);
    EXPECT_FLOAT_EQ(list(0)->getScaleX(), 1.0f);
    for (int c = 1; c < Makup_up::kCategories; ++c) {
        EXPECT_FLOAT_EQ(list(c)->getScaleX(), 0.0f) << c;
    }
    EXPECT_EQ(button(0)->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(button(5)->getNumberOfRunningActions(), 0u);
}

// Hair, head accessory, earrings and necklace are worn in the dress-up screen built afterwards;
// the face makeup stays in the makeup activity.
TEST_F(MakeupFlow, TheFourSharedChoicesAreWornInTheDressUpScreenBuiltAfterwards) {
    buildAndSettle();
    tapVariant(8); // hair 9
    choose(8);
    tapVariant(6); // earrings 7
    choose(9);
    tapVariant(7); // necklace 8
    choose(10);
    tapVariant(9); // head accessory 10
    choose(1);
    tapVariant(6); // blush 7

    leaveThroughThePanel();
    auto* dress = showOther<Dress_up>("Dress_up");
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->charItem[2]->getFileName(), "P3_char_item_2_9.png");
    EXPECT_EQ(dress->charItem[4]->getFileName(), "P3_char_item_4_7.png");
    EXPECT_EQ(dress->charItem[5]->getFileName(), "P3_char_item_5_8.png");
    EXPECT_EQ(dress->charItem[3]->getFileName(), "P3_char_item_3_10.png");
    EXPECT_EQ(dress->charItem[1]->getFileName(), "P3_char_item_1_10.png");
    EXPECT_EQ(Blush_count, 7);
}

// The road of one choice, in the makeup half: the hair list pushed up to show variant 4, a touch
// that lifts 4 units from where it came down, and the dress-up figure wearing hair 4.
TEST_F(MakeupFlow, HairFourChosenWithAFingerThatMovesFourUnitsIsWornInDressUp) {
    buildAndSettle();
    const Vec2 from = onScreen(item(0, 6));
    driver().drag(from, {from.x, from.y + 450.0f}, 1.0);
    driver().advance(3.0); // coasting and any bounce are over
    ASSERT_FALSE(list(0)->isMoving());
    const Vec2 fourth = onScreen(item(0, 3));
    ASSERT_TRUE(list(0)->viewRectInWorld().containsPoint(fourth));
    const std::size_t mark = effectMark();
    driver().touchDown(fourth);
    driver().touchMove({fourth.x, fourth.y - 2.0f});
    driver().touchUp({fourth.x, fourth.y - 4.0f});
    EXPECT_EQ(Hair_Count, 4);
    EXPECT_EQ(played("particle_sparkle.mp3", mark), 1);
    EXPECT_TRUE(screen().eventParticle->isActive());
    EXPECT_EQ(screen().eventParticle->getPosition(), worn(1)->getPosition());
    EXPECT_EQ(worn(1)->getFileName(), "makeup_use_item_1_4.png");

    leaveThroughThePanel();
    auto* dress = showOther<Dress_up>("Dress_up");
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->charItem[2]->getFileName(), "P3_char_item_2_4.png");
}

// A restart brings every choice back to 1: the case runs again in a new process, which reads the
// counters as that process found them and builds the makeup screen before touching anything.
TEST_F(MakeupFlow, ANewProcessWearsVariantOneInEveryCategory) {
    if (FreshProcess::isChild()) {
        build();
        for (int n = 1; n <= Makup_up::kCategories; ++n) {
            EXPECT_EQ(atProcessStart_[n - 1], 1) << n;
            EXPECT_EQ(worn(n)->getFileName(), Makup_up::wornPicture(n, 1)) << n;
        }
        return;
    }
    buildAndSettle();
    tapVariant(8);
    choose(5);
    tapVariant(7);
    ASSERT_EQ(Hair_Count, 9);
    ASSERT_EQ(Lip_Count, 8);
    EXPECT_EQ(FreshProcess::run("MakeupFlow.ANewProcessWearsVariantOneInEveryCategory"), 0);
}

} // namespace
