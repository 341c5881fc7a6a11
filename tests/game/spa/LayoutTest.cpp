// The spa screen as it is built: every element's picture, point, scale, z-orders, opacity and
// parent, the drawing order of the layer's children, the six pages and their tools, the state
// right after building, and the parking points drawn from the seeded source.
#include "SpaTestSupport.hpp"
#include "app/DesignSize.hpp"
#include "engine/services/RandomSource.hpp"
#include "panel/SettingPanel.hpp"

#include <vector>

namespace {

using spatest::SpaTest;

// How a row's expected scale follows from the screen ratios. On the landscape screen Ratio gives
// 1.5 by 1.3333, Mean 1.4167 both ways and EightTenthsMean 1.1333 both ways, while One stays at 1
// whatever the screen.
enum class Scale { Ratio, Mean, One, EightTenthsMean };

// One expected element. The table fills these fields by position, so a field added or moved here
// has to be added or moved in the rows as well.
struct Row {
    const char* name;
    const char* picture; // "" for layers and particle systems
    const char* parent;
    float x, y; // design point (unused for parked rows)
    // When set, the point is tested with parked() instead of x and y, because parking points come
    // from random draws and have no fixed design value.
    bool parked;
    Scale scale;
    int localZ;
    float globalZ;
    int opacity;
};

// Every element kept by the screen, as the layout gives it.
const std::vector<Row>& rows() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The names are the keys given to node(), and the parent column is compared with the
    // parent's own name.
    static const std::vector<Row> table = {
        {"background", "spa_bg.png", "spa_View", 384, 512, false, Scale::Ratio, 0, 0, 255},
        {"pageContainer", "", "spa_View", 0, 0, false, Scale::One, 0, 0, 255},
        {"bottomPanel", "Panel.png", "spa_View", 384, -10, false, Scale::Ratio, 0, 20, 255},
        {"character", "spa_char.png", "spa_View", 380, 519, false, Scale::Ratio, 0, 0, 255},
        {"nextArrow", "LevelDone_next.png", "spa_View", 708, 60, false, Scale::Mean, 0, 300, 255},
        {"prevArrow", "LevelDone_next.png", "spa_View", 60, 60, false, Scale::Mean, 0, 300, 150},
        {"pimple[1]", "pimple.png", "spa_View", 295, 583, false, Scale::Ratio, 0, 0, 255},
        {"pimple[2]", "pimple.png", "spa_View", 300, 484, false, Scale::Ratio, 0, 0, 255},
        {"pimple[3]", "pimple.png", "spa_View", 482, 504, false, Scale::Ratio, 0, 0, 255},
        {"pimple[4]", "pimple.png", "spa_View", 492, 585, false, Scale::Ratio, 0, 0, 255},
        {"pimple[5]", "pimple.png", "spa_View", 450, 785, false, Scale::Ratio, 0, 0, 255},
        {"pimple[6]", "pimple.png", "spa_View", 334, 766, false, Scale::Ratio, 0, 0, 255},
        {"pimple[7]", "pimple.png", "spa_View", 410, 443, false, Scale::Ratio, 0, 0, 255},
        {"shadowLeft", "Left_eye_sedow.png", "spa_View", 269, 614, false, Scale::Ratio, 0, 15, 255},
        {"shadowRight", "Rigth_eye_Sedow.png", "spa_View", 455, 613, false, Scale::Ratio, 0, 15, 255},
        {"browLeft", "brow_left.png", "spa_View", 469, 715, false, Scale::Ratio, 0, 15, 255},
        {"browRight", "brow_right.png", "spa_View", 263, 715, false, Scale::Ratio, 0, 15, 255},
        {"faceMask", "mask_1.png", "spa_View", 371, 605, false, Scale::Mean, 0, 30, 0},
        {"towel", "spa_towel.png", "spa_View", 353, 775, false, Scale::Ratio, 35, 0, 255},
        {"waterDrops1", "Water_Drops.png", "spa_View", 371, 605, false, Scale::Mean, 0, -30, 255},
        {"waterDrops2", "Water_Drops.png", "spa_View", 371, 605, false, Scale::Mean, 0, -30, 255},
        {"dirt[1]", "Dirt_1.png", "spa_View", 366, 628, false, Scale::Ratio, 0, 0, 255},
        {"dirt[2]", "Dirt_2.png", "spa_View", 387, 590, false, Scale::Ratio, 0, 0, 255},
        {"eventParticle", "", "spa_View", 371, 605, false, Scale::Mean, 100, 100, 255},
        {"showerParticle", "", "spa_View", 0, 0, true, Scale::One, 0, 49, 255},
        {"steamParticle", "", "spa_View", 0, 0, true, Scale::One, 0, 49, 255},
        {"pimpleParticle", "", "spa_View", 365, 555, false, Scale::Mean, 100, 100, 255},
        {"hitProbe", "LevelDone_next.png", "spa_View", 0, 0, true, Scale::EightTenthsMean, 0, -300, 255},
        {"pluckedHair", "right_hair_1.png", "spa_View", 0, 0, true, Scale::EightTenthsMean, 0, 300, 255},
        {"secondPad", "use_tool_8_1.png", "pageLayer[4]", 430, 100, false, Scale::Mean, 0, 250, 255},
    };
    return table;
}

// Expected screen-to-design ratios, worked out by the test itself so that the layout is checked
// against an independent calculation.
struct Ratios {
    float rx, ry, mean;
};

// The design size turns with the screen: 768 by 1024 for portrait, 1024 by 768 otherwise, and a
// square screen counts as landscape. For 1536 by 1024 this gives rx = 1536 / 1024 = 1.5, ry = 1024
// / 768 = 1.3333 and mean = 1.4167.
Ratios ratiosOf(engine::Size screen) {
    const bool portrait = screen.width < screen.height;
    const float rx = screen.width / (portrait ? 768.0f : 1024.0f);
    const float ry = screen.height / (portrait ? 1024.0f : 768.0f);
    return {rx, ry, (rx + ry) / 2.0f};
}

// Turns the row's scale kind into two numbers and compares both axes. The name goes into the
// failure message, since one loop checks many elements.
void expectScale(const engine::Node* n, Scale scale, const Ratios& r, const char* name) {
    // These starting values are already the answer for Scale::One, whose case changes nothing.
    float sx = 1.0f, sy = 1.0f;
    switch (scale) {
    case Scale::Ratio:
        sx = r.rx, sy = r.ry;
        break;
    case Scale::Mean:
        sx = sy = r.mean;
        break;
    case Scale::One:
        break;
    case Scale::EightTenthsMean:
        sx = sy = 0.8f * r.mean;
        break;
    }
    // The float comparison allows a few units in the last place, so a product rounded in another
    // order still matches.
    EXPECT_FLOAT_EQ(n->getScaleX(), sx) << name;
    EXPECT_FLOAT_EQ(n->getScaleY(), sy) << name;
}

// The rows are checked on the reference screen and on a landscape screen where rx, ry and the
// mean ratio all differ, so that a ratio scale, a mean scale and a mapped point cannot stand in
// for one another.
class SpaLayout : public SpaTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    // Starts the screen at the size under test before the test body runs, so the bodies can look
    // up nodes at once and must take their ratios from the same GetParam().
    void SetUp() override { start(GetParam()); }
};

TEST_P(SpaLayout, EveryRowHasItsPictureParentPointScaleOrderAndOpacity) {
    const Ratios r = ratiosOf(GetParam());
    for (const Row& row : rows()) {
        engine::Node* n = node(row.name);
        // Passes over a name that yields no node, so nothing null is dereferenced and the later
        // rows are still checked. The ASSERT checks below end the whole test instead.
        if (n == nullptr) {
            continue;
        }
        if (row.picture[0] != '\0') {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            // Must be fatal, because the next line reads the file name through this pointer.
            ASSERT_NE(s, nullptr) << row.name;
            EXPECT_EQ(s->getFileName(), row.picture) << row.name;
        }
        ASSERT_NE(n->getParent(), nullptr) << row.name;
        EXPECT_EQ(n->getParent()->getName(), row.parent) << row.name;
        if (row.parked) {
            EXPECT_TRUE(parked(n)) << row.name << " at " << n->getPositionX() << ", " << n->getPositionY();
        } else {
            // The design point is mapped axis by axis: nextArrow at (708, 60) is expected at
            // (1062, 80) on the landscape screen.
            EXPECT_FLOAT_EQ(n->getPositionX(), r.rx * row.x) << row.name;
            EXPECT_FLOAT_EQ(n->getPositionY(), r.ry * row.y) << row.name;
        }
        expectScale(n, row.scale, r, row.name);
        EXPECT_EQ(n->getLocalZOrder(), row.localZ) << row.name;
        EXPECT_FLOAT_EQ(n->getGlobalZOrder(), row.globalZ) << row.name;
        EXPECT_EQ(n->getOpacity(), row.opacity) << row.name;
        // No row carries a tag, so these elements can be told apart by name but not by tag.
        EXPECT_EQ(n->getTag(), engine::Node::kInvalidTag) << row.name;
    }
    // The panel's position refers to this anchor. A changed anchor would shift the picture while
    // the position checks in the loop still passed.
    EXPECT_EQ(sprite("bottomPanel")->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    // Both arrows share one picture file, so the flip is what makes them point opposite ways.
    EXPECT_TRUE(sprite("prevArrow")->isFlippedX());
    EXPECT_FALSE(sprite("nextArrow")->isFlippedX());
    // The two burst systems are built idle, whereas the shower and the steam already run while
    // they sit at their parking points.
    EXPECT_FALSE(particles("eventParticle")->isActive());
    EXPECT_FALSE(particles("pimpleParticle")->isActive());
    EXPECT_TRUE(particles("showerParticle")->isActive());
    EXPECT_TRUE(particles("steamParticle")->isActive());

    // The panel, as every activity places it.
    engine::Node* panel = node("SettingPanel");
    ASSERT_NE(panel, nullptr);
    // Looking the panel up by name and asking the screen for it must lead to the same object, not
    // to two panels.
    EXPECT_EQ(panel, static_cast<engine::Node*>(spa().getSettingPanel()));
    EXPECT_EQ(panel->getParent(), &spa());
    EXPECT_EQ(panel->getLocalZOrder(), 100);
    // The panel starts left of the screen's origin: (-480, 600) on the landscape screen.
    EXPECT_FLOAT_EQ(panel->getPositionX(), -320.0f * r.rx);
    EXPECT_FLOAT_EQ(panel->getPositionY(), 450.0f * r.ry);
}

TEST_P(SpaLayout, PagesStandOneScreenWidthApartAndHoldTheirToolsInTrayOrder) {
    const Ratios r = ratiosOf(GetParam());
    // Pages are numbered from 1 here, while getPageIndex() counts from 0.
    for (int p = 1; p <= 6; ++p) {
        engine::Layer* layer = page(p);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getParent()->getName(), "pageContainer");
        // The step between pages is 768 design units times rx on both screens, so page 3 stands at
        // 2 * 768 * 1.5 = 2304 on the landscape one.
        EXPECT_FLOAT_EQ(layer->getPositionX(), r.rx * 768.0f * static_cast<float>(p - 1));
        // The design y is 1, not 0, which leaves the bare ratio as the expected value.
        EXPECT_FLOAT_EQ(layer->getPositionY(), r.ry);
        EXPECT_FLOAT_EQ(layer->getScaleX(), r.rx);
        EXPECT_FLOAT_EQ(layer->getScaleY(), r.ry);
        EXPECT_FLOAT_EQ(layer->getGlobalZOrder(), 30.0f);

        // Builds the expected child order from the tray table: ascending tool number, with the
        // icon before its tool picture. Comparing whole lists also catches an extra, missing or
        // doubled child.
        std::vector<std::string> expected;
        for (int n = 1; n <= 12; ++n) {
            if (spatest::trayTool(n).page == p) {
                expected.push_back("toolIcon[" + std::to_string(n) + "]");
                expected.push_back("useTool[" + std::to_string(n) + "]");
            }
        }
        // The second pad has no number of its own in the tray table, so it is added by hand, after
        // the numbered tools of its page.
        if (p == 4) {
            expected.push_back("secondPad");
        }
        std::vector<std::string> actual;
        for (const engine::Node* child : layer->getSortedChildren()) {
            actual.push_back(child->getName());
        }
        EXPECT_EQ(actual, expected) << "page " << p;
    }

    for (int n = 1; n <= 12; ++n) {
        const spatest::TrayTool& t = spatest::trayTool(n);
        engine::Sprite* i = icon(n);
        engine::Sprite* u = tool(n);
        EXPECT_EQ(i->getFileName(), "Spa_penal_tool_1_" + std::to_string(n) + ".png");
        EXPECT_EQ(u->getFileName(), "use_tool_" + std::to_string(n) + ".png");
        // Icon and tool points are local to the page layer, yet they carry the ratios themselves,
        // in addition to the layer's own scale checked above.
        EXPECT_FLOAT_EQ(i->getPositionX(), r.rx * t.icon.x) << n;
        EXPECT_FLOAT_EQ(i->getPositionY(), r.ry * t.icon.y) << n;
        EXPECT_FLOAT_EQ(i->getScaleX(), r.rx);
        EXPECT_FLOAT_EQ(i->getScaleY(), r.ry);
        EXPECT_FLOAT_EQ(u->getScaleX(), r.rx);
        EXPECT_FLOAT_EQ(u->getScaleY(), r.ry);
        EXPECT_FLOAT_EQ(i->getGlobalZOrder(), 250.0f);
        EXPECT_FLOAT_EQ(u->getGlobalZOrder(), 275.0f);
        // Icons on page one are fully opaque and the others one step below. The difference is too
        // small to see, so it has to be compared exactly.
        EXPECT_EQ(i->getOpacity(), t.page == 1 ? 255 : 254) << n;
        EXPECT_TRUE(i->isVisible());
        // Tools that do not rest in the tray have no spot to compare and must lie in the parking
        // range.
        if (t.restsInTray) {
            EXPECT_FLOAT_EQ(u->getPositionX(), r.rx * t.spot.x) << n;
            EXPECT_FLOAT_EQ(u->getPositionY(), r.ry * t.spot.y) << n;
        } else {
            EXPECT_TRUE(parked(u)) << "useTool[" << n << "]";
        }
    }
}

// Runs the SpaLayout tests once per screen size.
INSTANTIATE_TEST_SUITE_P(Screens, SpaLayout, ::testing::Values(kDesignSize, engine::Size{1536.0f, 1024.0f}),
                         [](const ::testing::TestParamInfo<engine::Size>& screen) {
                             // Test names within a suite must be unique. A third size would also
                             // be called Landscape here, so adding one means extending this
                             // choice.
                             return screen.param == kDesignSize ? std::string("Reference")
                                                                : std::string("Landscape");
                         });

TEST_F(SpaTest, LayerChildrenAreDrawnInTheLayoutOrder) {
    std::vector<std::string> names;
    for (const engine::Node* child : spa().getSortedChildren()) {
        names.push_back(child->getName());
    }
    // Local z-order 0 in building order, then the towel (35), then the two bursts and the panel
    // (100). The background sparkle is kept by no member and has no name.
    const std::vector<std::string> expected = {"background",    "",
                                               "pageContainer", "bottomPanel",
                                               "character",     "nextArrow",
                                               "prevArrow",     "pimple[1]",
                                               "pimple[2]",     "pimple[3]",
                                               "pimple[4]",     "pimple[5]",
                                               "pimple[6]",     "pimple[7]",
                                               "shadowLeft",    "shadowRight",
                                               "browLeft",      "browRight",
                                               "faceMask",      "waterDrops1",
                                               "waterDrops2",   "dirt[1]",
                                               "dirt[2]",       "showerParticle",
                                               "steamParticle", "hitProbe",
                                               "pluckedHair",   "towel",
                                               "eventParticle", "pimpleParticle",
                                               "SettingPanel"};
    EXPECT_EQ(names, expected);
    // The sparkle has no name to look up, so it is reached by its place in the drawing order,
    // right after the background.
    auto* sparkle = dynamic_cast<engine::ParticleSystem*>(spa().getSortedChildren()[1]);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getPosition(), engine::Vec2(384.0f, 512.0f));
    EXPECT_TRUE(sparkle->isActive());
    // The scene holds a single child, so the elements above hang below the screen's layer and not
    // beside it.
    ASSERT_EQ(driver().runningScene()->getChildren().size(), 1u);
}

// Getters and dumped fields are both checked, as they are two separate ways of reading the same
// state.
TEST_F(SpaTest, StartsWithAnEmptyHandPageOneAndEveryBlemishInPlace) {
    EXPECT_EQ(spa().getActiveTool(), 0);
    EXPECT_EQ(spa().getPageIndex(), 0);
    EXPECT_EQ(spa().getPimplesRemoved(), 0);
    EXPECT_EQ(spa().getBrowProgress(), 0);
    EXPECT_EQ(spa().getPadsPlaced(), 0);
    EXPECT_FALSE(spa().isRubSoundBusy());
    EXPECT_FALSE(spa().isPluckBusy());
    EXPECT_EQ(spa().getEyeSlot(1), engine::Vec2(262.0f, 642.0f));
    EXPECT_EQ(spa().getEyeSlot(2), engine::Vec2(461.0f, 642.0f));
    EXPECT_NE(spa().getSettingPanel(), nullptr);
    EXPECT_EQ(node("pageContainer")->getPosition(), engine::Vec2(0.0f, 0.0f));
    const auto fields = spa().dumpFields();
    const std::vector<std::string> names = {"activeTool", "pageIndex",    "pimplesRemoved", "browProgress",
                                            "padsPlaced", "rubSoundBusy", "pluckBusy"};
    // Fatal because the loop below indexes fields by the length of names. Order counts too: the
    // dump must list the fields in exactly this sequence, with the two busy flags reading as 0.
    ASSERT_EQ(fields.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(fields[i].first, names[i]);
        EXPECT_EQ(fields[i].second, 0) << names[i];
    }
    // Nothing was played while building.
    EXPECT_EQ(fakes::RecordingAudioBackend::count(calls(), spatest::CallKind::PlayEffect), 0);
}

// The parked points are pairs of consecutive draws of the engine's seeded source, x first, each
// 9000 + (value mod 1000); the tools parked again after building come in tray order.
TEST_F(SpaTest, ParkingDrawsConsecutivePairsFromTheSeededSourceXFirst) {
    // Has to be the seed the screen under test was started with, otherwise no pair of draws will
    // match.
    engine::RandomSource source(7);
    std::vector<engine::Vec2> pairs;
    std::vector<std::uint32_t> values;
    for (int i = 0; i < 200; ++i) {
        values.push_back(source.nextU32());
    }
    // Reads draws i and i + 1, so i must stay below the last index. A draw of 123456 leaves 456
    // and gives the coordinate 9456; results run from 9000 to 9999, whole numbers a float holds
    // exactly.
    auto pairAt = [&](std::size_t i) {
        return engine::Vec2(9000.0f + static_cast<float>(values[i] % 1000u),
                            9000.0f + static_cast<float>(values[i + 1] % 1000u));
    };
    const std::vector<int> parkedTools = {2, 4, 5, 6, 9, 10, 11};
    // The size of the list stands for "not found" until the search succeeds.
    std::size_t first = values.size();
    // Moves on by one draw, not two, because the number of draws used before useTool[2] was parked
    // is not assumed to be even.
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        if (pairAt(i) == tool(parkedTools[0])->getPosition()) {
            first = i;
            break;
        }
    }
    ASSERT_LT(first, values.size()) << "useTool[2] is not parked at a pair of draws of the seeded source";
    // With the first tool located, the others must follow without a gap, two draws apiece. The
    // seventh reads draws first + 12 and first + 13, so the list has to be long enough to reach
    // them.
    for (std::size_t k = 0; k < parkedTools.size(); ++k) {
        EXPECT_EQ(tool(parkedTools[k])->getPosition(), pairAt(first + 2 * k))
            << "useTool[" << parkedTools[k] << "]";
    }

    // The same seed parks everything at the same points; another seed elsewhere.
    std::vector<engine::Vec2> firstRun;
    for (const char* name :
         {"useTool[2]", "useTool[11]", "showerParticle", "steamParticle", "hitProbe", "pluckedHair"}) {
        // Keeps the points and not the nodes, because start() below builds the screen anew.
        firstRun.push_back(node(name)->getPosition());
    }
    start(kDesignSize, 7);
    std::vector<engine::Vec2> again;
    for (const char* name :
         {"useTool[2]", "useTool[11]", "showerParticle", "steamParticle", "hitProbe", "pluckedHair"}) {
        again.push_back(node(name)->getPosition());
    }
    EXPECT_EQ(again, firstRun);
    start(kDesignSize, 8);
    // One tool is enough to show that the seed matters; the full sequence was checked above.
    EXPECT_NE(node("useTool[2]")->getPosition(), firstRun[0]);
}

} // namespace
