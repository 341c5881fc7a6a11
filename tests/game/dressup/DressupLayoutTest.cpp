// Building the dress-up screen: the rows of the layout in their drawing order, the figure wearing
// the shared choices and the fixed starts of the other three, the buttons sliding in one after
// another, the seven lists built as stacks, the tray's entrance and the settings panel.

#include "DressupTestSupport.hpp"
#include "engine/backends/Renderer.hpp"
#include "engine/null/NullRenderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "panel/SettingPanel.hpp"

#include <vector>

namespace {

using dressuptest::DressupTest;
using engine::Vec2;

// The rows at local z-order 0 in the order they draw, before the buttons.
const std::vector<LayoutRow>& layoutRows() {
    // A function-local static is built on the first call and then shared, so the returned
    // reference stays valid for the whole run. Row order is part of the expectation: eventParticle
    // stands fourth here although its global z-order of 2000 makes it draw last.
    static const std::vector<LayoutRow> rows = {
        {"background", "ipad_dreesup_bg.png", {384, 512}, true, 0},
        {"body", "dressup_body_1.png", {401, 487}, true, 0},
        {"", "", {384, 512}, false, 0}, // the background sparkle
        {"eventParticle", "", {384, 512}, false, 2000},
        {"charItem[6]", "P3_char_item_6_1.png", {572, 599}, false, 0},
        {"charItem[7]", "P3_char_item_7_1.png", {328, 171}, false, 0},
        {"charItem[1]", "P3_char_item_1_10.png", {336, 461}, false, 0},
        {"charItem[2]", "P3_char_item_2_1.png", {342, 813}, false, 0},
        {"charItem[3]", "P3_char_item_3_1.png", {346, 926}, false, 0},
        {"charItem[4]", "P3_char_item_4_1.png", {348, 820}, false, 0},
        {"charItem[5]", "P3_char_item_5_1.png", {354, 748}, false, 0},
        {"sidePanel", "dress_Side_panle.png", {1681, 495}, true, 0},
    };
    return rows;
}

// Heights of buttons 0 to 6, top first, in design points. One table serves both start and rest,
// because the slide changes only x.
const float kButtonY[7] = {840, 735, 625, 515, 405, 295, 185};

TEST_F(DressupTest, RowsAreAddedInOrderThenTheButtonsThenTheSettingsPanel) {
    build();
    const std::vector<engine::Node*> children = screen().getSortedChildren();
    const std::vector<LayoutRow>& rows = layoutRows();
    // An ASSERT, because the loop below indexes by position: 12 rows, 7 buttons and 1 panel make
    // 20 children, with button c at index 12 + c and the panel at 19.
    ASSERT_EQ(children.size(), rows.size() + 7 + 1);
    expectRowsInDrawingOrder(children, rows);
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        engine::Node* child = children[rows.size() + static_cast<std::size_t>(c)];
        EXPECT_EQ(child, button(c));
        EXPECT_EQ(child->getLocalZOrder(), 0);
        EXPECT_EQ(button(c)->getName(), "categoryButton[" + std::to_string(c) + "]");
        // Buttons count from 0 but their pictures from 1, so button 0 shows picture 1.
        EXPECT_EQ(button(c)->getFileName(), Dress_up::buttonPicture(c + 1));
        EXPECT_EQ(button(c)->getOpacity(), 255);
        // buttonPosition holds where the button comes to rest; right after building, the button
        // itself still stands at x -370.
        EXPECT_FLOAT_EQ(screen().buttonPosition[c].x, 65.0f);
        EXPECT_FLOAT_EQ(screen().buttonPosition[c].y, kButtonY[c]);
    }
    EXPECT_EQ(children.back(), screen().settingPanel);
    EXPECT_EQ(screen().settingPanel->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(screen().settingPanel->getPositionX(), -320.0f);
    EXPECT_FLOAT_EQ(screen().settingPanel->getPositionY(), 450.0f);
    EXPECT_FALSE(screen().eventParticle->isActive());
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(screen().variantCount[c], 10);
    }
    EXPECT_EQ(screen().variantCount[7], 0) << "room for ten, seven used";
    driver().advance(dressuptest::kAllArrived);
    // front() would be invalid on an empty list, but googletest evaluates the streamed message
    // only when the check fails, and then there is an entry.
    EXPECT_TRUE(rig_->missingAssets().empty()) << rig_->missingAssets().front();
}

TEST_F(DressupTest, TwiceTheScreenDoublesPointsAndScales) {
    // Set before build(), which places the nodes for this size. 1536 is twice the 768-point design
    // width, so button 3 starts at 2 * -370 = -740 and rests at 2 * 65 = 130.
    screenSize = engine::Size{1536.0f, 2048.0f};
    build();
    expectRowsDoubled(layoutRows());
    EXPECT_FLOAT_EQ(button(3)->getPositionX(), -740.0f);
    EXPECT_FLOAT_EQ(button(3)->getPositionY(), 1030.0f);
    driver().advance(dressuptest::kAllArrived);
    EXPECT_FLOAT_EQ(button(3)->getPositionX(), 130.0f);
    EXPECT_FLOAT_EQ(screen().sidePanel->getPositionX(), 1366.0f);
    EXPECT_FLOAT_EQ(screen().sidePanel->getPositionY(), 990.0f);
}

TEST_F(DressupTest, TheFigureWearsTheSharedChoicesTheOutfitTenAndTheOtherTwoOne) {
    // The four shared counters get four different values, so two that were swapped would show up
    // as wrong pictures. Hair_Count feeds item 2, head_count item 3, Earing_count item 4 and
    // Necklace_Count item 5.
    Hair_Count = 6;
    head_count = 2;
    Earing_count = 9;
    Necklace_Count = 3;
    // Counters the dress-up screen does not read.
    Blush_count = 5;
    Lip_Count = 4;
    build();
    EXPECT_EQ(worn(1)->getFileName(), "P3_char_item_1_10.png");
    EXPECT_EQ(worn(2)->getFileName(), "P3_char_item_2_6.png");
    EXPECT_EQ(worn(3)->getFileName(), "P3_char_item_3_2.png");
    EXPECT_EQ(worn(4)->getFileName(), "P3_char_item_4_9.png");
    EXPECT_EQ(worn(5)->getFileName(), "P3_char_item_5_3.png");
    EXPECT_EQ(worn(6)->getFileName(), "P3_char_item_6_1.png");
    EXPECT_EQ(worn(7)->getFileName(), "P3_char_item_7_1.png");
    EXPECT_EQ(Hair_Count, 6) << "building writes nothing";
}

TEST_F(DressupTest, TheButtonsSlideInFromTheLeftEdgeOneAfterAnotherTopFirst) {
    build();
    for (int c = 0; c < 7; ++c) {
        EXPECT_FLOAT_EQ(button(c)->getPositionX(), -370.0f) << c;
        EXPECT_FLOAT_EQ(button(c)->getPositionY(), kButtonY[c]) << c;
    }
    // Button c leaves at 1.0 + 0.2 c s and rests 0.5 s later.
    const double start = driver().director().getTotalTime();
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        const double leaves = 1.0 + 0.2 * c;
        // Each wait is worked out from the absolute target time, so stepping errors do not add up
        // over the loop. Button 3 leaves at 1.6 s: it is checked at 1.55 s, still parked, and at
        // 1.65 s, on its way.
        driver().advance(start + leaves - 0.05 - driver().director().getTotalTime());
        EXPECT_FLOAT_EQ(button(c)->getPositionX(), -370.0f);
        driver().advance(0.1);
        EXPECT_GT(button(c)->getPositionX(), -370.0f);
        EXPECT_LT(button(c)->getPositionX(), 65.0f);
        if (c > 0) {
            // The button above left 0.2 s earlier, so it is 0.25 s into its slide when this one is
            // only 0.05 s in.
            EXPECT_GT(button(c - 1)->getPositionX(), button(c)->getPositionX()) << "the one above leads";
        }
    }
    driver().advance(start + 2.75 - driver().director().getTotalTime());
    for (int c = 0; c < 7; ++c) {
        EXPECT_FLOAT_EQ(button(c)->getPositionX(), 65.0f) << c;
        EXPECT_FLOAT_EQ(button(c)->getPositionY(), kButtonY[c]) << c;
    }
    // Checked on the last button, since button 0 keeps its pulse running after it arrives.
    EXPECT_EQ(button(6)->getNumberOfRunningActions(), 0u);
}

TEST_F(DressupTest, TheFirstButtonPulsesFrom1_5sAndTheTrayArrivesAt2_6s) {
    build();
    EXPECT_EQ(screen().selectedScroll, 0);
    EXPECT_FLOAT_EQ(list(0)->getScaleX(), 1.0f);
    // The waits add up to checks at 1.45, 1.75, 2.25 and 2.65 s: before the pulse, during it,
    // during the tray's pull-back and just after its arrival.
    driver().advance(1.45);
    EXPECT_FLOAT_EQ(button(0)->getScaleX(), 1.0f);
    driver().advance(0.3);
    EXPECT_GT(button(0)->getScaleX(), 1.0f);
    EXPECT_LE(button(0)->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(screen().sidePanel->getPositionX(), 1681.0f);
    driver().advance(0.5);
    EXPECT_GT(screen().sidePanel->getPositionX(), 1681.0f) << "back-in pulls away first";
    driver().advance(0.4);
    EXPECT_FLOAT_EQ(screen().sidePanel->getPositionX(), 683.0f);
    EXPECT_FLOAT_EQ(screen().sidePanel->getPositionY(), 495.0f);
    // A long wait shows that the pulse goes on as a single action and never spreads to the other
    // buttons.
    driver().advance(20.0);
    EXPECT_EQ(button(0)->getNumberOfRunningActions(), 1u);
    for (int c = 1; c < 7; ++c) {
        EXPECT_FLOAT_EQ(button(c)->getScaleX(), 1.0f) << c;
    }
}

TEST_F(DressupTest, EveryListIsAStackOfItsTenVariantsStartingAtItsTopAndHidden) {
    build();
    expectListsBuiltAsStacks({7, 630.0f, 0.1f});
    driver().advance(dressuptest::kAllArrived);
    const engine::Rect view = list(0)->viewRectInWorld();
    // Item 9, the last of the ten, lies at the top of the stack, its upper edge 50 points below
    // that of the view.
    EXPECT_FLOAT_EQ(item(0, 9)->getWorldBoundingBox().getMaxY(), view.getMaxY() - 50.0f);
    EXPECT_LE(view.getMaxX(), 768.0f) << "the list fits the screen";
}

TEST_F(DressupTest, TheBurstDrawsOverEverythingTheSettingsPanelIncluded) {
    buildAndSettle();
    screen().eventParticle->setPosition({64.0f, 962.0f});
    // The emitter is inactive after building, so it has to be started, then given 0.2 s to put
    // particles into the last frame.
    screen().eventParticle->resetSystem();
    driver().advance(0.2);
    const auto& quads = dynamic_cast<engine::NullRenderer&>(rig_->director().getRenderer()).lastFrame().quads;
    long panelButton = -1;
    long burst = -1;
    const engine::Texture* settings = screen().settingPanel->settingItem[0]->getNormalImage()->getTexture();
    for (std::size_t i = 0; i < quads.size(); ++i) {
        // Overwritten on every match, so this ends as the panel button's last quad, while burst
        // keeps its first. Comparing those two proves the order for all the quads between them.
        if (quads[i].texture == settings) {
            panelButton = static_cast<long>(i);
        }
        if (burst < 0 && quads[i].globalZOrder == 2000.0f) {
            burst = static_cast<long>(i);
        }
    }
    ASSERT_GE(panelButton, 0);
    // Needed before the cast below: a burst of -1 would become a huge index, and the loop would
    // pass without checking anything.
    ASSERT_GE(burst, 0);
    EXPECT_GT(burst, panelButton);
    // Every quad after the first one of the burst is the burst's.
    for (std::size_t i = static_cast<std::size_t>(burst); i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].texture, screen().eventParticle->getTexture());
    }
}

} // namespace
