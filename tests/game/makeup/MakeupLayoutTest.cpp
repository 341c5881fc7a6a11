// Building the makeup screen: the rows of the layout in their drawing order, the worn layers from
// the item counters, the six pages of buttons, the eleven lists built as stacks, the entrances and
// the settings panel.

#include "MakeupTestSupport.hpp"
#include "engine/backends/Renderer.hpp"
#include "engine/null/NullRenderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Texture.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/TestPictures.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "panel/SettingPanel.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using engine::Vec2;
using makeuptest::MakeupTest;

// The rows at local z-order 0 in the order they draw; the settings panel and the pages come last.
const std::vector<LayoutRow>& layoutRows() {
    // The order is part of what is checked: useItem[3] stands before the character and the other
    // worn layers after it. The last number of a row is the global z-order that the drawing test
    // looks up again, 300 for the arrows and 2000 for the burst. The side panel is listed at x
    // 1670, where it waits, and not at 700, where it comes to rest.
    static const std::vector<LayoutRow> rows = {
        {"background", "makeup_bg.png", {384, 512}, true, 0},
        {"", "", {384, 512}, false, 0}, // the background sparkle
        {"eyeBack", "mack_Eye_Back.png", {362, 605}, true, 0},
        {"nextArrow", "LevelDone_next.png", {708, 60}, false, 300},
        {"eventParticle", "", {384, 512}, false, 2000},
        {"prevArrow", "LevelDone_next.png", {60, 60}, false, 300},
        {"useItem[3]", "makeup_use_item_3_1.png", {362, 600}, false, 0},
        {"character", "macup_char_1.png", {380, 482}, true, 0},
        {"useItem[8]", "makeup_use_item_8_1.png", {364, 622}, false, 0},
        {"useItem[7]", "makeup_use_item_7_1.png", {365, 665}, false, 0},
        {"useItem[5]", "makeup_use_item_5_1.png", {362, 604}, false, 0},
        {"useItem[4]", "makeup_use_item_4_1.png", {362, 613}, false, 0},
        {"useItem[2]", "makeup_use_item_2_1.png", {370, 475}, false, 0},
        {"useItem[6]", "makeup_use_item_6_1.png", {368, 442}, false, 0},
        {"useItem[1]", "makeup_use_item_1_1.png", {344, 400}, false, 0},
        {"useItem[10]", "makeup_use_item_10_1.png", {317, 124}, false, 0},
        {"useItem[9]", "makeup_use_item_9_1.png", {366, 432}, false, 0},
        {"useItem[11]", "makeup_use_item_11_1.png", {353, 885}, false, 0},
        {"bottomPanel", "mackup_Panel.png", {385, 68}, true, 0},
        {"sidePanel", "makeup_side_Panal.png", {1670, 570}, true, 0},
    };
    return rows;
}

// Indexed by category from 0. The points are relative to the button's own page, so even indexes
// lie in the left half of a 768 wide page and odd ones in the right half.
const Vec2 kButtonPoints[11] = {{230, 55},  {540, 73},  {270, 65},  {548, 90}, {249, 120}, {509, 110},
                                {235, 100}, {497, 102}, {202, 105}, {505, 88}, {400, 60}};

TEST_F(MakeupTest, RowsAreAddedInOrderWithTheirPicturesPointsScalesAndZOrders) {
    build();
    std::vector<engine::Node*> children = screen().getSortedChildren();
    const std::vector<LayoutRow>& rows = layoutRows();
    // The two extra children are the page container and the settings panel, which have no row in
    // the table.
    ASSERT_EQ(children.size(), rows.size() + 2);
    // The tray waits off the edge for 2 s.
    expectRowsInDrawingOrder(children, rows, "sidePanel");
    EXPECT_EQ(children[rows.size()], screen().pageContainer);
    EXPECT_EQ(screen().pageContainer->getLocalZOrder(), Makup_up::kPageContainerZ);
    EXPECT_EQ(children[rows.size() + 1], screen().settingPanel);

    // Both arrows use the same picture, so the flip is what makes one of them point back.
    EXPECT_TRUE(screen().prevArrow->isFlippedX());
    EXPECT_FALSE(screen().nextArrow->isFlippedX());
    EXPECT_EQ(screen().nextArrow->getOpacity(), 255);
    // The screen opens on its first page, where there is nothing to go back to, so the back arrow
    // starts dimmed.
    EXPECT_EQ(screen().prevArrow->getOpacity(), 150);
    EXPECT_FALSE(screen().eventParticle->isActive());
    // The entrances run before the check, so a picture first asked for while they play is counted
    // too.
    driver().advance(makeuptest::kTrayArrived);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(rig_->missingAssets().empty()) << rig_->missingAssets().front();
}

TEST_F(MakeupTest, TheSettingsPanelIsAddedAtZ100AtItsHostPoint) {
    build();
    ASSERT_NE(screen().settingPanel, nullptr);
    // A direct child of the screen, beside the page container and not inside it.
    EXPECT_EQ(screen().settingPanel->getParent(), &screen());
    EXPECT_EQ(screen().settingPanel->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(screen().settingPanel->getPositionX(), -320.0f);
    EXPECT_FLOAT_EQ(screen().settingPanel->getPositionY(), 450.0f);
}

TEST_F(MakeupTest, TwiceTheScreenDoublesPointsAndScales) {
    // The size has to be set before build(), which lays the screen out for it. 1536 / 768 and 2048
    // / 1024 are both 2, so one factor serves both axes.
    screenSize = engine::Size{1536.0f, 2048.0f};
    build();
    expectRowsDoubled(layoutRows(), "sidePanel");
    for (int c = 0; c < Makup_up::kCategories; ++c) {
        EXPECT_FLOAT_EQ(screen().buttonPosition[c].x, 2.0f * kButtonPoints[c].x);
        EXPECT_FLOAT_EQ(screen().buttonPosition[c].y, 2.0f * kButtonPoints[c].y);
    }
    driver().advance(makeuptest::kTrayArrived);
    // Twice the resting point of the tray at the design size, (700, 570).
    EXPECT_FLOAT_EQ(screen().sidePanel->getPositionX(), 1400.0f);
    EXPECT_FLOAT_EQ(screen().sidePanel->getPositionY(), 1140.0f);
    // An open list is shown at the screen's scale, so here 2 means fully open, as 1 does at the
    // design size.
    EXPECT_FLOAT_EQ(list(0)->getScaleX(), 2.0f);
}

TEST_F(MakeupTest, EveryWornLayerShowsTheVariantItsCounterNames) {
    // Eleven different numbers, one per counter, set before the screen is built.
    for (int c = 0; c < Makup_up::kCategories; ++c) {
        // counterOf gives a reference, so this writes the game's own counter. The formula stays
        // within 1 to 10 and gives neighbours different numbers: category 0 gets 1, category 1
        // gets 4, category 3 gets 10 and category 4 comes round to 3. A layer reading its
        // neighbour's counter would show the wrong picture.
        Makup_up::counterOf(c) = (c * 3) % 10 + 1;
    }
    build();
    for (int n = 1; n <= Makup_up::kCategories; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(worn(n), nullptr);
        // Worn layers count from 1 and counters from 0, hence n - 1 in the same formula.
        EXPECT_EQ(worn(n)->getFileName(), Makup_up::wornPicture(n, ((n - 1) * 3) % 10 + 1));
    }
    // Two names written out in full, so that the check does not rest on wornPicture alone.
    EXPECT_EQ(worn(1)->getFileName(), "makeup_use_item_1_1.png");
    EXPECT_EQ(worn(2)->getFileName(), "makeup_use_item_2_4.png");
}

// The drawn frame: the eyeballs under the portrait, every other worn layer over it, and the
// burst and both arrows over everything, the settings panel included.
TEST_F(MakeupTest, DrawingOrderPutsTheEyeballsUnderAndTheArrowsAndBurstOverTheSettingsPanel) {
    build();
    driver().advance(makeuptest::kTrayArrived);
    // A burst with particles in it, where the panel's button shows.
    screen().eventParticle->setPosition({64.0f, 962.0f});
    // The system is not active after building. It has to be started and given some frames, or
    // there would be no quad at its z-order to find.
    screen().eventParticle->resetSystem();
    driver().advance(0.2);
    // Only the null renderer keeps its last frame to be read. The cast to a reference throws if
    // another renderer is in use.
    auto& renderer = dynamic_cast<engine::NullRenderer&>(rig_->director().getRenderer());
    const std::vector<engine::DrawQuad>& quads = renderer.lastFrame().quads;
    // Quads are listed in the order they are drawn, so a smaller index lies further down. The
    // search gives -1 for a texture that is not in the frame.
    const auto firstOf = [&](const engine::Texture* texture) {
        for (std::size_t i = 0; i < quads.size(); ++i) {
            if (quads[i].texture == texture) {
                return static_cast<long>(i);
            }
        }
        return -1L;
    };
    const long portrait = firstOf(screen().character->getTexture());
    ASSERT_GE(portrait, 0);
    EXPECT_LT(firstOf(worn(3)->getTexture()), portrait);
    // The portrait's index is at least 0, so a layer that was not drawn, with its -1, fails here
    // as well.
    for (int n : {8, 7, 5, 4, 2, 6, 1, 10, 9, 11}) {
        EXPECT_GT(firstOf(worn(n)->getTexture()), portrait) << "useItem[" << n << "]";
    }
    // The panel's settings button, the last of its quads to draw while the row is closed.
    const long panelButton = firstOf(screen().settingPanel->settingItem[0]->getNormalImage()->getTexture());
    ASSERT_GE(panelButton, 0) << "the settings button is not drawn";
    // Exact comparison of floats works here because 300 and 2000 are whole numbers that a float
    // holds exactly.
    const auto firstAtZ = [&](float z) {
        for (std::size_t i = 0; i < quads.size(); ++i) {
            if (quads[i].globalZOrder == z) {
                return static_cast<long>(i);
            }
        }
        return -1L;
    };
    const long arrows = firstAtZ(300.0f);
    const long burst = firstAtZ(2000.0f);
    ASSERT_GE(arrows, 0);
    ASSERT_GE(burst, 0) << "the burst has particles";
    // Both arrows share z-order 300, and the next arrow was added first, so its quad is the first
    // one found there.
    EXPECT_EQ(quads[static_cast<std::size_t>(arrows)].texture, screen().nextArrow->getTexture());
    EXPECT_EQ(quads[static_cast<std::size_t>(burst)].texture, screen().eventParticle->getTexture());
    EXPECT_GT(arrows, panelButton);
    EXPECT_GT(burst, panelButton);
    EXPECT_GT(burst, arrows);
    // The buttons draw over the tray behind them.
    EXPECT_GT(firstOf(button(0)->getTexture()), firstOf(screen().bottomPanel->getTexture()));
}

TEST_F(MakeupTest, SixPagesOneScreenWidthApartHoldTheButtonsTwoToAPage) {
    build();
    ASSERT_NE(screen().pageContainer, nullptr);
    EXPECT_EQ(screen().pageContainer->getChildren().size(), 6u);
    // Pages count from 1 while their offsets count from 0: page 1 stands at x 0, page 2 at 768 and
    // page 6 at 3840.
    for (int p = 1; p <= 6; ++p) {
        SCOPED_TRACE(p);
        engine::Layer* page = screen().pageLayer[p];
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getParent(), screen().pageContainer);
        EXPECT_EQ(page->getName(), "pageLayer[" + std::to_string(p) + "]");
        EXPECT_FLOAT_EQ(page->getPositionX(), 768.0f * static_cast<float>(p - 1));
        EXPECT_FLOAT_EQ(page->getPositionY(), 1.0f);
        EXPECT_FLOAT_EQ(page->getGlobalZOrder(), 30.0f);
    }
    for (int c = 0; c < Makup_up::kCategories; ++c) {
        SCOPED_TRACE(c);
        ASSERT_NE(button(c), nullptr);
        EXPECT_EQ(button(c)->getName(), "categoryButton[" + std::to_string(c) + "]");
        EXPECT_EQ(button(c)->getFileName(), Makup_up::buttonPicture(c + 1));
        // Integer division puts two categories on a page: 0 and 1 on page 1, 2 and 3 on page 2,
        // and 10 alone on page 6.
        EXPECT_EQ(button(c)->getParent(), screen().pageLayer[c / 2 + 1]);
        EXPECT_FLOAT_EQ(button(c)->getPositionX(), kButtonPoints[c].x);
        EXPECT_FLOAT_EQ(button(c)->getPositionY(), kButtonPoints[c].y);
        // Categories 0 and 1 are the buttons of the first page; those on the later pages start one
        // step below full opacity.
        EXPECT_EQ(button(c)->getOpacity(), c < 2 ? 255 : 254);
    }
    EXPECT_EQ(screen().pageLayer[6]->getChildren().size(), 1u);
    // The three members building leaves alone.
    EXPECT_EQ(screen().pageIndex, 0);
    EXPECT_FLOAT_EQ(screen().touchBeganPoint.x, 0.0f);
    EXPECT_FLOAT_EQ(screen().touchBeganPoint.y, 0.0f);
    EXPECT_EQ(screen().variantCount, 10);
}

TEST_F(MakeupTest, EveryListIsAStackOfItsTenVariantsStartingAtItsTopAndHidden) {
    build();
    expectListsBuiltAsStacks({Makup_up::kCategories, 680.0f, 0.05f});
    for (int c = 0; c < Makup_up::kCategories; ++c) {
        // Items are indexed from 0, so variant 10 is item 9 and slot 10 has to stay empty.
        EXPECT_EQ(item(c, 10), nullptr) << c;
    }
    driver().advance(makeuptest::kTrayArrived);
    // Taken once the tray is at rest, because the list rides on it and its place in the world
    // moves until then.
    const engine::Rect hairView = list(0)->viewRectInWorld();
    const engine::Rect top = item(0, 9)->getWorldBoundingBox();
    // The stack ends with the gap above variant 10, so the top of the view shows that gap.
    EXPECT_FLOAT_EQ(top.getMaxY(), hairView.getMaxY() - 50.0f);
    // Variant 10 is at the top of the stack and variant 1 at the bottom. Starting at the top
    // therefore shows variant 7 and leaves variant 1 out of view until the list is pushed up.
    EXPECT_TRUE(hairView.containsPoint(onScreen(item(0, 6))));
    EXPECT_FALSE(hairView.containsPoint(onScreen(item(0, 0))));
}

// Writes a plain picture of `width` x `height` and loads it into the texture cache under `name`.
void plantPicture(engine::HeadlessDriver& driver, const std::string& name, int width, int height) {
    engine::Image image;
    image.width = width;
    image.height = height;
    // Four bytes to a pixel, all of the same value: only the size of the picture matters to the
    // test.
    image.pixels.assign(static_cast<std::size_t>(width * height * 4), 200);
    const std::string path = driver.writableDirectory() + "/" + name;
    // A failed ASSERT returns from this helper only; the test that called it goes on.
    ASSERT_TRUE(engine::writePng(engine::testPictures(), image, path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first iterator keep the line from being read as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // Stored under the bare file name, the key the screen asks for, so the planted picture is
    // found in place of the game's own.
    ASSERT_NE(driver.director().getTextureCache().addImageFromMemory(name, bytes.data(), bytes.size()),
              nullptr);
}

TEST_F(MakeupTest, AListIsAsWideAsItsSecondPictureWhateverTheOthersMeasure) {
    // All three are planted before build(), since the lists are measured while the screen is
    // built. Their widths differ, so the result tells which one was used: 40 for the first, 90 for
    // the second, 70 for the seventh.
    plantPicture(driver(), "makup_panel_5_1.png", 40, 96);
    plantPicture(driver(), "makup_panel_5_2.png", 90, 96);
    plantPicture(driver(), "makup_panel_5_7.png", 70, 96);
    build();
    // Lists count from 0, so list 4 holds the makup_panel_5 pictures.
    engine::ScrollView* scroll = list(4);
    EXPECT_FLOAT_EQ(scroll->getViewSize().width, 120.0f);
    EXPECT_FLOAT_EQ(scroll->getContentSize().width, 360.0f);
    // 60 is half of the view's 120, which sets the list about the line at 0.7 of the tray's width.
    EXPECT_FLOAT_EQ(scroll->getPositionX(), 0.7f * screen().sidePanel->getContentSize().width - 60.0f);
    // Each picture still stands on its own middle.
    EXPECT_FLOAT_EQ(item(4, 0)->getPositionX(), 20.0f);
    // Half of each picture's own width: 40 / 2 = 20 above and 70 / 2 = 35 here, whatever the width
    // of the list.
    EXPECT_FLOAT_EQ(item(4, 6)->getPositionX(), 35.0f);
}

TEST_F(MakeupTest, TheHairListShowsAtOnceItsButtonPulsesFrom1_5sAndTheTrayArrivesAt2_6s) {
    build(); // one frame has run
    EXPECT_EQ(screen().selectedScroll, 0);
    EXPECT_FLOAT_EQ(list(0)->getScaleX(), 1.0f);
    EXPECT_EQ(button(0)->getNumberOfRunningActions(), 1u);

    // With the frame that build() ran, this stops just short of 1.5 s.
    driver().advance(1.45);
    EXPECT_FLOAT_EQ(button(0)->getScaleX(), 1.0f) << "no pulse before 1.5 s";
    driver().advance(0.3);
    EXPECT_GT(button(0)->getScaleX(), 1.0f);
    // At about 1.75 s the button is somewhere within its first pulse, so the check gives a range
    // and not one value.
    EXPECT_LE(button(0)->getScaleX(), 1.1f);

    // The tray waits off the right edge, pulls back a little, then lands at (700, 570).
    EXPECT_FLOAT_EQ(screen().sidePanel->getPositionX(), 1670.0f);
    // The slide starts at 2.0 s and takes 0.6 s, so this is 0.25 s into it, while the tray is
    // still further out than where it waited.
    driver().advance(0.5); // 2.25 s: back-in pulls away from the screen first
    EXPECT_GT(screen().sidePanel->getPositionX(), 1670.0f);
    driver().advance(0.3); // 2.55 s
    EXPECT_LT(screen().sidePanel->getPositionX(), 1670.0f);
    EXPECT_GT(screen().sidePanel->getPositionX(), 700.0f);
    // About 2.65 s, just past the end of the slide at 2.6 s, so the tray has to stand exactly on
    // its point.
    driver().advance(0.1);
    EXPECT_FLOAT_EQ(screen().sidePanel->getPositionX(), 700.0f);
    EXPECT_FLOAT_EQ(screen().sidePanel->getPositionY(), 570.0f);
    EXPECT_EQ(screen().sidePanel->getNumberOfRunningActions(), 0u);
    // The pulse goes on and on.
    driver().advance(30.0);
    // Still one action and not several: the pulse repeats itself and no further ones pile up on
    // the button.
    EXPECT_EQ(button(0)->getNumberOfRunningActions(), 1u);
}

} // namespace
