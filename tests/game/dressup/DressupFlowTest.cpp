// The dress-up screen across scenes: leaving through the settings panel and coming back, the
// counters it shares with the makeup screen, and a new process starting every choice at 1.

#include "DressupTestSupport.hpp"
#include "activities/makeup/Makup_up.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "fakes/FreshProcess.hpp"

namespace {

using dressuptest::DressupTest;
using engine::Vec2;

class DressupFlow : public DressupTest {
protected:
    void SetUp() override {
        // Read before the rig puts the game back to its start values.
        for (int c = 0; c < 7; ++c) {
            if (const int* counter = Dress_up::counterOf(c)) {
                atProcessStart_[c] = *counter;
            }
        }
        DressupTest::SetUp();
    }

    int atProcessStart_[7] = {1, 1, 1, 1, 1, 1, 1};
};

TEST_F(DressupFlow, LeavingAndComingBackKeepsTheSharedChoicesAndForgetsTheOtherThree) {
    buildAndSettle();
    tapVariant(6); // outfit 7
    choose(1);
    tapVariant(7); // hair 8
    choose(5);
    tapVariant(8); // beside the figure 9
    choose(6);
    tapVariant(9); // at the feet 10
    ASSERT_EQ(worn(6)->getFileName(), "P3_char_item_6_9.png");

    leaveThroughThePanel();
    buildAndSettle();
    EXPECT_EQ(worn(1)->getFileName(), "P3_char_item_1_10.png");
    EXPECT_EQ(worn(2)->getFileName(), "P3_char_item_2_8.png");
    EXPECT_EQ(worn(6)->getFileName(), "P3_char_item_6_1.png");
    EXPECT_EQ(worn(7)->getFileName(), "P3_char_item_7_1.png");
    EXPECT_EQ(screen().selectedScroll, 0);
    EXPECT_FLOAT_EQ(list(0)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(list(6)->getScaleX(), 0.0f);
}

// Hair, head accessory, earrings and necklace chosen here are worn by the makeup screen built
// afterwards, each in its own makeup category.
TEST_F(DressupFlow, TheFourSharedChoicesAreWornInTheMakeupScreenBuiltAfterwards) {
    buildAndSettle();
    choose(1);
    tapVariant(6); // hair 7
    choose(2);
    tapVariant(7); // head accessory 8
    choose(3);
    tapVariant(8); // earrings 9
    choose(4);
    tapVariant(9); // necklace 10

    leaveThroughThePanel();
    auto* makeup = showOther<Makup_up>("Makup_up");
    ASSERT_NE(makeup, nullptr);
    EXPECT_EQ(makeup->useItem[1]->getFileName(), "makeup_use_item_1_7.png");
    EXPECT_EQ(makeup->useItem[11]->getFileName(), "makeup_use_item_11_8.png");
    EXPECT_EQ(makeup->useItem[9]->getFileName(), "makeup_use_item_9_9.png");
    EXPECT_EQ(makeup->useItem[10]->getFileName(), "makeup_use_item_10_10.png");
    // The face makeup is not the dress-up screen's.
    EXPECT_EQ(makeup->useItem[2]->getFileName(), "makeup_use_item_2_1.png");
    EXPECT_EQ(makeup->useItem[6]->getFileName(), "makeup_use_item_6_1.png");
}

// Back and forth: a choice made in makeup, changed in dress-up, is the one makeup shows next.
TEST_F(DressupFlow, TheLastChoiceInEitherActivityIsTheOneWorn) {
    Necklace_Count = 2; // as if makeup had chosen necklace 2
    buildAndSettle();
    EXPECT_EQ(worn(5)->getFileName(), "P3_char_item_5_2.png");
    choose(4);
    tapVariant(8);
    EXPECT_EQ(Necklace_Count, 9);
    leaveThroughThePanel();
    auto* makeup = showOther<Makup_up>("Makup_up");
    ASSERT_NE(makeup, nullptr);
    EXPECT_EQ(makeup->useItem[10]->getFileName(), "makeup_use_item_10_9.png");
}

TEST_F(DressupFlow, ANewProcessWearsTheStartVariantsInEveryCategory) {
    if (FreshProcess::isChild()) {
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(atProcessStart_[c], 1) << c;
        }
        build();
        for (int n = 1; n <= 7; ++n) {
            EXPECT_EQ(worn(n)->getFileName(), Dress_up::wornPicture(n, n == 1 ? 10 : 1)) << n;
        }
        return;
    }
    buildAndSettle();
    choose(1);
    tapVariant(8);
    choose(4);
    tapVariant(7);
    ASSERT_EQ(Hair_Count, 9);
    ASSERT_EQ(Necklace_Count, 8);
    EXPECT_EQ(FreshProcess::run("DressupFlow.ANewProcessWearsTheStartVariantsInEveryCategory"), 0);
}

} // namespace
