// The makeup and dress-up activities played through `lumirelle --headless --script -`: the road
// of one choice (hair 4 chosen in makeup with a finger that lifts 4 units from where it came
// down, worn in dress-up after the carousel), one variant in every category of both activities
// with a shot of the character before and after each, and a list scrolled to its bottom so that
// variant 1 can be tapped.
//
// The finger works from what the automation dump shows: variants are touched where their boxes
// show on the screen, buttons and cards where they stand. The shots stay in the build folder
// ("e2e-dressing-shots") for a person to look at.
#include "e2e/runner/BuiltGameTest.hpp"
#include "e2e/runner/ShotPicture.hpp"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

using e2e::RunnerSession;
using e2e::ShotPicture;
using json = RunnerSession::json;
using Point = RunnerSession::Point;
using Box = ShotPicture::Area;

// The text under `key`, or "" when there is none.
std::string textOf(const json& node, const char* key) {
    if (!node.is_object()) {
        return {};
    }
    const auto it = node.find(key);
    if (it == node.end() || !it->is_string()) {
        return {};
    }
    return *it->get_ptr<const std::string*>();
}

std::string indexed(const char* member, int i) {
    return std::string(member) + "[" + std::to_string(i) + "]";
}

std::string indexed(const char* member, int i, int j) {
    return indexed(member, i) + "[" + std::to_string(j) + "]";
}

class Dressing : public e2e::BuiltGameTest {
protected:
    Dressing() : BuiltGameTest("e2e-dressing-shots") {}

    static Point boxMiddle(const json& n) { return RunnerSession::boxMiddle(n); }
    static bool boxContains(const json& n, Point p) { return RunnerSession::boxContains(n, p); }
    bool waitFor(const std::string& name, double seconds) { return session_->waitForScreen(name, seconds); }

    static std::string picture(const json& state, const std::string& name) {
        return textOf(node(state, name), "picture");
    }

    static Box boxOf(const json& n) {
        const json& box = n["box"];
        if (!box.is_array()) {
            return {};
        }
        const double x = box[0].get<double>(), y = box[1].get<double>();
        return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + box[2].get<double>()) + 1,
                static_cast<int>(y + box[3].get<double>()) + 1};
    }

    /// Whether one of the log lines of `state` is exactly `line`.
    static bool logHas(const json& state, const std::string& line) {
        const json& log = state["log"];
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    static int effectsPlayed(const json& state, const std::string& file) {
        int count = 0;
        for (const json& effect : state["audio"]["effects"]) {
            count += effect.get<std::string>() == file ? 1 : 0;
        }
        return count;
    }

    static std::string dragLine(Point from, Point to, double seconds) {
        char text[128];
        std::snprintf(text, sizeof text, "drag %.1f %.1f %.1f %.1f %.2f", from.x, from.y, to.x, to.y,
                      seconds);
        return text;
    }

    /// Waits until `name` runs no action (an entrance slide is over).
    void waitSettled(const std::string& name, double seconds) {
        const auto settled = [&name](const json& state) {
            return node(state, name)["actions"].get<int>() == 0;
        };
        if (!session_->playUntil(settled, seconds)) {
            ADD_FAILURE() << name << " never came to rest";
        }
    }

    engine::Image readBack(const std::string& name) { return ShotPicture::read(shotPath(name)); }

    /// Opens card `card` of the carousel (paging it to the middle first) and waits for the
    /// activity layer `layer`. False when it does not open.
    bool openCard(int card, const std::string& layer) {
        ok("wait 2.1"); // the cards have come in
        dismissOverlays();
        const std::string name = indexed("levelCard", card);
        for (int tries = 0; tries < 3 && !boxContains(node(dump(), name), {384.0, 512.0}); ++tries) {
            tap(middleCard(dump()) < card ? "nextArrow" : "prevArrow");
            ok("wait 1.2");
        }
        tap(name);
        session_->waitForNode(layer, 4.75); // the fade's end is waited for next
        return waitFor(layer, 3.0);
    }

    /// The card in the middle of the carousel (0 when none is).
    static int middleCard(const json& state) {
        for (int k = 1; k <= 3; ++k) {
            const json* card = RunnerSession::findIn(state["scene"], indexed("levelCard", k));
            if (card != nullptr && boxContains(*card, {384.0, 512.0})) {
                return k;
            }
        }
        return 0;
    }

    /// Answers what the host may put over the carousel: the rating prompt (later) or an ad (closed).
    void dismissOverlays() {
        const json state = dump();
        if (RunnerSession::findIn(state["scene"], "ratingLater") != nullptr) {
            tap("ratingLater");
        } else if (RunnerSession::findIn(state["scene"], "adClose") != nullptr) {
            tap("adClose");
        }
        ok("wait 0.3");
    }

    /// The settings button, then the level button: back on the carousel.
    void leaveThroughThePanel() {
        tap("settingItem[0]");
        ok("wait 0.7");
        tap("settingItem[1]");
        ok("wait 0.6");
        ASSERT_TRUE(waitFor("Level_Screen", 3.0)) << "the level button did not lead to the carousel";
    }

    /// The makeup buttons' page `pageIndex`, turned to with the arrows.
    void turnMakeupPage(int& pageIndex, int wanted) {
        while (pageIndex < wanted) {
            tap("nextArrow");
            ok("wait 0.6");
            ++pageIndex;
        }
        while (pageIndex > wanted) {
            tap("prevArrow");
            ok("wait 0.6");
            --pageIndex;
        }
    }

    /// Taps variant `v` of list `c` where it shows, then lets the burst play out.
    void tapVariant(int c, int v) {
        ok(at("tap", boxMiddle(node(dump(), indexed("panelItem", c, v)))));
        ok("wait 2.5");
    }

    /// The character changed inside `box` between two shots.
    void expectChanged(const std::string& before, const std::string& after, Box box,
                       const std::string& what) {
        const int changed = ShotPicture::changedPixels(readBack(before), readBack(after), box);
        EXPECT_GT(changed, 40) << what << ": the shots " << before << " and " << after
                               << " hardly differ where the item is worn";
    }
};

TEST_F(Dressing, TheRoadOfOneChoiceAndEveryCategoryOfBothActivities) {
    ASSERT_TRUE(waitFor("Main_Screen", 15.0)) << "no home screen (Main_Screen) after 15 s";
    ok("wait 5.0"); // everything of the home screen has slid in
    tap("playButton");
    ASSERT_TRUE(waitFor("Level_Screen", 5.0)) << "the play button did not open the activity carousel";
    ASSERT_TRUE(openCard(2, "Makup_up")) << "the makeup card did not open the makeup activity";
    waitSettled("sidePanel", 4.0);
    ok("wait 0.5");
    shot("makeup_00_before");

    // The road of one choice: the hair list pushed up until variant 4 shows, then a touch that
    // lifts 4 units from where it came down.
    {
        const Point low = boxMiddle(node(dump(), "panelItem[0][6]"));
        ok(dragLine(low, {low.x, low.y + 450.0}, 1.0));
        ok("wait 3.0");
        const json state = dump();
        const Point fourth = boxMiddle(node(state, "panelItem[0][3]"));
        ASSERT_TRUE(boxContains(node(state, "itemScroll[0]"), fourth)) << "variant 4 does not show";
        ok(at("down", fourth));
        ok(at("up", {fourth.x, fourth.y - 4.0}));
        const json after = dump();
        EXPECT_TRUE(logHas(after, "Touch=3"));
        EXPECT_EQ(effectsPlayed(after, "particle_sparkle.mp3"), 1);
        EXPECT_EQ(picture(after, "useItem[1]"), "makeup_use_item_1_4.png");
        EXPECT_TRUE(node(after, "eventParticle")["active"].get<bool>());
        ok("wait 2.5");
        shot("makeup_01_hair");
        expectChanged("makeup_00_before", "makeup_01_hair", boxOf(node(dump(), "useItem[1]")), "hair");
    }

    // One variant in every other category, each on its page.
    int pageIndex = 0;
    std::string previous = "makeup_01_hair";
    for (int c = 1; c < 11; ++c) {
        SCOPED_TRACE(c);
        turnMakeupPage(pageIndex, c / 2);
        tap(indexed("categoryButton", c));
        ok("wait 0.8");
        const int v = 6 + c % 4;
        tapVariant(c, v);
        const json state = dump();
        const std::string worn = indexed("useItem", c + 1);
        EXPECT_EQ(picture(state, worn),
                  "makeup_use_item_" + std::to_string(c + 1) + "_" + std::to_string(v + 1) + ".png");
        const std::string name =
            "makeup_" + std::string(c + 1 < 10 ? "0" : "") + std::to_string(c + 1) + "_category";
        shot(name);
        expectChanged(previous, name, boxOf(node(state, worn)), worn);
        previous = name;
    }

    // The head accessory's list pushed up to the bottom of its stack, then variant 1 tapped.
    ok("drag 715 250 715 880 0.4");
    ok("wait 0.3");
    ok("drag 715 250 715 880 0.4");
    ok("wait 2.5");
    {
        const json state = dump();
        EXPECT_NEAR(node(state, "itemScroll[10]")["offset"][1].get<double>(), 0.0, 0.01)
            << "the list shows the bottom of its stack";
        ASSERT_TRUE(boxContains(node(state, "itemScroll[10]"), boxMiddle(node(state, "panelItem[10][0]"))));
    }
    tapVariant(10, 0);
    EXPECT_EQ(picture(dump(), "useItem[11]"), "makeup_use_item_11_1.png");
    shot("makeup_12_after");
    expectChanged(previous, "makeup_12_after", boxOf(node(dump(), "useItem[11]")), "head accessory 1");
    expectChanged("makeup_00_before", "makeup_12_after", {150, 100, 600, 1000}, "the whole makeup");

    // Out through the settings panel, on to the dress-up card.
    leaveThroughThePanel();
    ASSERT_TRUE(openCard(3, "Dress_up")) << "the dress-up card did not open the dress-up activity";
    {
        // The figure wears the makeup's hair 4, earrings 7, necklace 8 and head accessory 1.
        const json state = dump();
        EXPECT_EQ(picture(state, "charItem[2]"), "P3_char_item_2_4.png") << "the road of one choice";
        EXPECT_EQ(picture(state, "charItem[4]"), "P3_char_item_4_7.png");
        EXPECT_EQ(picture(state, "charItem[5]"), "P3_char_item_5_8.png");
        EXPECT_EQ(picture(state, "charItem[3]"), "P3_char_item_3_1.png");
        EXPECT_EQ(picture(state, "charItem[1]"), "P3_char_item_1_10.png");
    }
    waitSettled("categoryButton[6]", 4.0);
    waitSettled("sidePanel", 2.0);
    ok("wait 0.5");
    shot("dress_00_before");
    previous = "dress_00_before";
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        if (c != 0) {
            tap(indexed("categoryButton", c));
            ok("wait 0.8");
        }
        const int v = c == 1 ? 8 : 6 + c % 4; // hair 9 this time
        tapVariant(c, v);
        const json state = dump();
        const std::string worn = indexed("charItem", c + 1);
        EXPECT_EQ(picture(state, worn),
                  "P3_char_item_" + std::to_string(c + 1) + "_" + std::to_string(v + 1) + ".png");
        const std::string name = "dress_0" + std::to_string(c + 1) + "_category";
        shot(name);
        expectChanged(previous, name, boxOf(node(state, worn)), worn);
        previous = name;
    }
    expectChanged("dress_00_before", previous, {150, 50, 700, 1000}, "the whole figure");

    // And back: the makeup screen wears the dress-up's hair 9.
    leaveThroughThePanel();
    ASSERT_TRUE(openCard(2, "Makup_up")) << "the makeup card did not open the makeup activity again";
    EXPECT_EQ(picture(dump(), "useItem[1]"), "makeup_use_item_1_9.png");
}

} // namespace
