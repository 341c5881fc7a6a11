// The picture sizes are the game's hit areas. These cases check, from the generated files, the
// layout rules the screens depend on: targets a child can hit, lists that stand on the screen
// and scroll, buttons that do not cover each other, the probe's reach in the spa.

#include "AssetFiles.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using assets_test::AssetFiles;

struct Box {
    double left, bottom, right, top;
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!files.manifestLoaded()) {
            GTEST_FAIL() << "no manifest in " << files.dir();
        }
    }
    double width(const std::string& f) { return files.image(f).width; }
    double height(const std::string& f) { return files.image(f).height; }
    /// The bounding box of `f` placed with its anchor (the centre) at (x, y) and scaled by `s`.
    Box box(const std::string& f, double x, double y, double s = 1.0) {
        const double w = width(f) * s;
        const double h = height(f) * s;
        return {x - w / 2.0, y - h / 2.0, x + w / 2.0, y + h / 2.0};
    }
    AssetFiles files;
};

struct Placed {
    std::string file;
    double x;
    double y;
};

void expectApart(GeometryTest* t, const std::vector<Placed>& items, const std::vector<Box>& boxes) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            EXPECT_FALSE(boxes[i].overlaps(boxes[j]))
                << items[i].file << " at (" << items[i].x << ", " << items[i].y << ") overlaps "
                << items[j].file << " at (" << items[j].x << ", " << items[j].y << ")";
        }
    }
    (void)t;
}

TEST_F(GeometryTest, HomeButtonsAtRestDoNotCoverEachOtherAndStayOnScreen) {
    const std::vector<Placed> items = {{"moreapp.png", 186, 84},
                                       {"sounodn.png", 555, 96},
                                       {"play.png", 385, 100},
                                       {"main_title.png", 377, 900}};
    std::vector<Box> boxes;
    for (const Placed& p : items) {
        boxes.push_back(box(p.file, p.x, p.y));
        EXPECT_GE(boxes.back().left, 0.0) << p.file;
        EXPECT_LE(boxes.back().right, 768.0) << p.file;
        EXPECT_GE(boxes.back().bottom, 0.0) << p.file;
        EXPECT_LE(boxes.back().top, 1024.0) << p.file;
        EXPECT_GE(width(p.file), 60.0) << p.file << " is too small for a child's finger";
    }
    expectApart(this, items, boxes);
    EXPECT_EQ(width("sounodn.png"), width("soundof.png"));
}

TEST_F(GeometryTest, CarouselArrowsHomeButtonAndCardKeepApartAndCardsFitBetweenTheArrows) {
    const std::vector<Placed> items = {{"LevelDone_next.png", 715, 512},
                                       {"LevelDone_next.png", 60, 512},
                                       {"Home.png", 60, 965},
                                       {"Level_1.png", 384, 512}};
    std::vector<Box> boxes;
    for (const Placed& p : items) {
        boxes.push_back(box(p.file, p.x, p.y));
    }
    expectApart(this, items, boxes);
    for (int card = 1; card <= 3; ++card) {
        const std::string a = "Level_" + std::to_string(card) + ".png";
        const std::string b = "Level_" + std::to_string(card) + "_1.png";
        EXPECT_EQ(width(a), width(b));
        EXPECT_EQ(height(a), height(b));
        EXPECT_EQ(width(a), width("Level_1.png"));
    }
    EXPECT_LE(box("Level_1.png", 384, 512).top, 1024.0 - height("Home.png") / 2.0);
}

TEST_F(GeometryTest, SettingsRowOpensWithoutOverlapAndStaysOnScreen) {
    // The row stands at (64, 962); button i moves 1.2 * i widths to the right.
    const double w = width("setting_1.png");
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(width("setting_" + std::to_string(n) + ".png"), w);
    }
    EXPECT_EQ(width("Setting_3_off.png"), w);
    std::vector<Placed> items;
    std::vector<Box> boxes;
    for (int i = 0; i < 4; ++i) {
        const std::string f = "setting_" + std::to_string(i + 1) + ".png";
        items.push_back({f, 64 + 1.2 * i * w, 962});
        boxes.push_back(box(f, items.back().x, items.back().y));
        EXPECT_GE(boxes.back().left, 0.0);
        EXPECT_LE(boxes.back().top, 1024.0);
        // The jelly wobble squeezes to 0.9 of the width: still a comfortable target.
        EXPECT_GE(0.9 * w, 60.0);
    }
    expectApart(this, items, boxes);
}

TEST_F(GeometryTest, EyePadDroppedNearAnEyeLands) {
    // The probe is the arrow at 0.1 scale centred on the finger; a slot is a 10 x 10 area. A pad
    // lands when the two boxes touch, so the reach from the slot's centre is 5 + half the probe.
    const double reachX = 5.0 + 0.05 * width("LevelDone_next.png");
    const double reachY = 5.0 + 0.05 * height("LevelDone_next.png");
    EXPECT_GE(reachX, 11.0);
    EXPECT_LE(reachX, 20.0);
    EXPECT_GE(reachY, 11.0);
    EXPECT_LE(reachY, 20.0);
    // The pads cover the eyes they land on.
    EXPECT_GE(width("use_tool_8.png"), 80.0);
    EXPECT_GE(height("use_tool_8.png"), 56.0);
    EXPECT_EQ(width("use_tool_8.png"), width("use_tool_8_1.png"));
}

TEST_F(GeometryTest, ArrowsOnTheSpaAndMakeupTraysStayClearOfTheIconsAndButtons) {
    const Box next = box("LevelDone_next.png", 708, 60);
    const Box prev = box("LevelDone_next.png", 60, 60);
    struct Icon {
        int tool;
        double x;
        double y;
    };
    const Icon icons[] = {{1, 226, 137}, {2, 516, 116}, {3, 230, 80},  {4, 530, 116},
                          {5, 180, 120}, {6, 504, 60},  {7, 173, 80},  {8, 396, 62},
                          {9, 566, 117}, {10, 250, 76}, {11, 511, 76}, {12, 396, 102}};
    for (const Icon& i : icons) {
        const std::string f = "Spa_penal_tool_1_" + std::to_string(i.tool) + ".png";
        const Box b = box(f, i.x, i.y + 1);
        EXPECT_FALSE(b.overlaps(next)) << f;
        EXPECT_FALSE(b.overlaps(prev)) << f;
        EXPECT_GE(width(f), 60.0) << f;
    }
    const double buttons[11][2] = {{230, 55},  {540, 73},  {270, 65},  {548, 90}, {249, 120}, {509, 110},
                                   {235, 100}, {497, 102}, {202, 105}, {505, 88}, {400, 60}};
    for (int c = 0; c < 11; ++c) {
        const std::string f = "Botam_makup_item_" + std::to_string(c + 1) + ".png";
        const Box b = box(f, buttons[c][0], buttons[c][1] + 1);
        EXPECT_FALSE(b.overlaps(next)) << f;
        EXPECT_FALSE(b.overlaps(prev)) << f;
        EXPECT_GE(width(f), 60.0) << f;
        // The two buttons of a page keep apart, even pulsing at 1.1 times their size.
        if (c % 2 == 0 && c + 1 < 11) {
            const std::string g = "Botam_makup_item_" + std::to_string(c + 2) + ".png";
            EXPECT_FALSE(box(f, buttons[c][0], buttons[c][1], 1.1)
                             .overlaps(box(g, buttons[c + 1][0], buttons[c + 1][1], 1.1)))
                << f << " and " << g;
        }
    }
}

TEST_F(GeometryTest, SpaTrayIconsOfAPageDoNotCoverEachOther) {
    const std::vector<std::vector<Placed>> pages = {
        {{"Spa_penal_tool_1_1.png", 226, 137}, {"Spa_penal_tool_1_2.png", 516, 116}},
        {{"Spa_penal_tool_1_3.png", 230, 80}, {"Spa_penal_tool_1_4.png", 530, 116}},
        {{"Spa_penal_tool_1_5.png", 180, 120}, {"Spa_penal_tool_1_6.png", 504, 60}},
        {{"Spa_penal_tool_1_7.png", 173, 80},
         {"Spa_penal_tool_1_8.png", 396, 62},
         {"Spa_penal_tool_1_9.png", 566, 117}},
        {{"Spa_penal_tool_1_10.png", 250, 76}, {"Spa_penal_tool_1_11.png", 511, 76}},
    };
    for (const auto& page : pages) {
        std::vector<Box> boxes;
        for (const Placed& p : page) {
            boxes.push_back(box(p.file, p.x, p.y));
        }
        expectApart(this, page, boxes);
    }
}

struct TrayCase {
    const char* tray;
    double x;
    double y;
    double listX; ///< fraction of the tray's width
    double listY; ///< fraction of the tray's height
    double viewHeight;
    const char* variants; ///< prefix of the variant pictures
    int categories;
};

TEST_F(GeometryTest, EachScrollListStandsOnTheScreenInsideItsTrayAndScrolls) {
    const TrayCase trays[] = {
        {"makeup_side_Panal.png", 700, 570, 0.7, 0.05, 680.0, "makup_panel_", 11},
        {"dress_Side_panle.png", 683, 495, 0.7, 0.1, 630.0, "P3_panel_", 7},
    };
    for (const TrayCase& t : trays) {
        const double tw = width(t.tray);
        const double th = height(t.tray);
        const double trayLeft = t.x - tw / 2.0;
        const double trayBottom = t.y - th / 2.0;
        for (int n = 1; n <= t.categories; ++n) {
            const std::string prefix = std::string(t.variants) + std::to_string(n) + "_";
            const double vw = width(prefix + "2.png") + 30.0;
            const double listLeft = trayLeft + t.listX * tw - 0.5 * vw;
            const double listBottom = trayBottom + t.listY * th;
            EXPECT_GE(listLeft, 0.0) << prefix;
            EXPECT_LE(listLeft + vw, 768.0) << prefix << ": the list's view runs off the right edge";
            EXPECT_GE(listBottom, 0.0) << prefix;
            EXPECT_LE(listBottom + t.viewHeight, 1024.0) << prefix << ": the list's view runs off the top";
            double stack = 0.0;
            for (int v = 1; v <= 10; ++v) {
                const std::string f = prefix + std::to_string(v) + ".png";
                EXPECT_GE(width(f), 60.0) << f << " is too narrow for a child's finger";
                EXPECT_GE(height(f), 60.0) << f;
                // The pictures stand at the view's left edge: they must lie on the tray.
                EXPECT_GE(listLeft, trayLeft) << f;
                EXPECT_LE(listLeft + width(f), trayLeft + tw) << f << " sticks out of its tray";
                stack += height(f) + 50.0;
            }
            EXPECT_GT(stack, t.viewHeight)
                << prefix << ": ten variants must be taller than the view so the list scrolls";
        }
    }
}

TEST_F(GeometryTest, DressUpCategoryButtonsStackWithoutOverlapEvenWhilePulsing) {
    // One button at a time pulses to 1.1 times its size: the chosen one.
    const double ys[] = {840, 735, 625, 515, 405, 295, 185};
    for (int i = 0; i + 1 < 7; ++i) {
        const std::string a = "down_penal_tool_" + std::to_string(i + 1) + ".png";
        const std::string b = "down_penal_tool_" + std::to_string(i + 2) + ".png";
        EXPECT_FALSE(box(a, 65, ys[i], 1.1).overlaps(box(b, 65, ys[i + 1]))) << a << " and " << b;
        EXPECT_FALSE(box(a, 65, ys[i]).overlaps(box(b, 65, ys[i + 1], 1.1))) << a << " and " << b;
        EXPECT_GE(width(a), 60.0) << a;
    }
    // The top button keeps clear of the settings button at (64, 962).
    EXPECT_FALSE(box("down_penal_tool_1.png", 65, 840, 1.1).overlaps(box("setting_1.png", 64, 962)));
    // The item beside the figure keeps clear of the tray once it has slid in.
    const Box tray = box("dress_Side_panle.png", 683, 495);
    for (int v = 1; v <= 10; ++v) {
        const std::string f = "P3_char_item_6_" + std::to_string(v) + ".png";
        EXPECT_FALSE(box(f, 572, 599).overlaps(tray)) << f;
    }
}

} // namespace
