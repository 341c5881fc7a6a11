// The settings row turned round mid-move: however often the child taps the settings button, and
// wherever the buttons stand when the row is reopened, they come to rest on the same three spots
// as after a plain open, at the speed of a plain open.

#include "engine/ui/MenuItemSprite.hpp"
#include "fakes/ActivityStandIn.hpp"
#include "fakes/ScreenRig.hpp"
#include "panel/SettingPanel.hpp"

#include <gtest/gtest.h>

namespace {

const engine::Vec2 kSettingSpot{64.0f, 962.0f};

class RowReversal : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig::assetsPresent()) << "the generated art is missing from " << rig::assetDir();
        rig_.show(ActivityStandIn::scene(1));
        panel_ = rig_.screen<SettingPanel>("SettingPanel");
        ASSERT_NE(panel_, nullptr);
        // The spots below follow from the generated buttons, 90 units wide: 384 + 1.2 x 90 x i.
        for (int i = 1; i <= 3; ++i) {
            ASSERT_FLOAT_EQ(item(i)->getContentSize().width, 90.0f) << "button " << i;
        }
    }

    engine::HeadlessDriver& driver() { return rig_.driver(); }
    engine::MenuItemSprite* item(int i) { return panel_->settingItem[i]; }
    void tapSettings() { driver().tap(kSettingSpot); }

    void expectAtRest() {
        const float spots[] = {492.0f, 600.0f, 708.0f};
        for (int i = 1; i <= 3; ++i) {
            EXPECT_FLOAT_EQ(item(i)->getPositionX(), spots[i - 1]) << "button " << i;
            EXPECT_FLOAT_EQ(item(i)->getPositionY(), 512.0f) << "button " << i;
            EXPECT_TRUE(item(i)->isVisible()) << "button " << i;
        }
    }

    rig::ScreenRig rig_;
    SettingPanel* panel_ = nullptr;
};

TEST_F(RowReversal, APlainOpenRestsOnTheThreeSpots) {
    tapSettings();
    driver().advance(0.5);
    expectAtRest();
}

// Reopened this long into a close.
TEST_P(RowReversal, ReopeningDuringACloseEndsOnThePlainSpots) {
    tapSettings();
    driver().advance(0.6);
    tapSettings();
    driver().advance(GetParam());
    tapSettings();
    ASSERT_EQ(panel_->isOpen, 1);
    driver().advance(0.5);
    expectAtRest();
    // And it stays a row that closes and opens as ever.
    tapSettings();
    driver().advance(0.5);
    tapSettings();
    driver().advance(0.5);
    expectAtRest();
}

INSTANTIATE_TEST_SUITE_P(SecondsIntoTheClose, RowReversal, ::testing::Values(0.05, 0.1, 0.2));

TEST_F(RowReversal, ABackAndForthFlurryNeverSpreadsTheRow) {
    for (int tap = 0; tap < 10; ++tap) {
        tapSettings();
        driver().advance(0.05 + 0.03 * tap);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_LE(item(i)->getPositionX(), 708.0f) << "tap " << tap << ", button " << i;
        }
    }
    tapSettings(); // the eleventh tap opens
    ASSERT_EQ(panel_->isOpen, 1);
    driver().advance(0.5);
    expectAtRest();
}

TEST_F(RowReversal, AButtonCaughtHalfWayArrivesAtThePlainSpeed) {
    tapSettings();
    driver().advance(0.6);
    tapSettings();
    // 0.15 s into its 0.3 s close the share button stands half way home (546 units out of 708 - 384);
    // the plain open covers the whole 324 units in 0.3 s, so the remaining 162 take 0.15 s.
    driver().advance(0.15);
    tapSettings();
    const float caught = item(3)->getPositionX();
    ASSERT_GT(caught, 500.0f);
    ASSERT_LT(caught, 600.0f);
    driver().advance(0.3 * (708.0 - static_cast<double>(caught)) / 324.0 +
                     2 * engine::HeadlessDriver::kFrame);
    EXPECT_FLOAT_EQ(item(3)->getPositionX(), 708.0f);
}

} // namespace
