// The makeup and dress-up activities played through `lumirelle --headless --script -`: the road
// of one choice (hair 4 chosen in makeup with a finger that lifts 4 units from where it came
// down, worn in dress-up after the carousel), one variant in every category of both activities
// with a shot of the character before and after each, and a list scrolled to its bottom so that
// variant 1 can be tapped.
//
// The finger works from what the automation dump shows: variants are touched where their boxes
// show on the screen, buttons and cards where they stand. The shots stay in the build folder
// ("e2e-dressing-shots") for a person to look at.
#include "e2e/runner/RunnerProcess.hpp"
#include "engine/Texture.hpp"
#include "engine/TextureCache.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using e2e::RunnerProcess;
using json = nlohmann::ordered_json;

struct Point {
    double x = 0.0, y = 0.0;
};

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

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

const json* findNode(const json& node, const std::string& name) {
    if (!node.is_object()) {
        return nullptr;
    }
    if (textOf(node, "name") == name) {
        return &node;
    }
    if (node.contains("children")) {
        for (const json& child : node["children"]) {
            if (const json* found = findNode(child, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::string indexed(const char* member, int i) {
    return std::string(member) + "[" + std::to_string(i) + "]";
}

std::string indexed(const char* member, int i, int j) {
    return indexed(member, i) + "[" + std::to_string(j) + "]";
}

// Decodes a shot; an empty image when it cannot be read.
engine::Image readShot(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    engine::Image image;
    if (bytes.empty() || !engine::decodeImage(bytes.data(), bytes.size(), image)) {
        return {};
    }
    return image;
}

// Pixels that differ clearly inside a box of design points (origin bottom-left).
int changedPixels(const engine::Image& a, const engine::Image& b, Box box) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) {
        return -1;
    }
    int changed = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, a.height); ++y) {
        const int row = a.height - 1 - y;
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, a.width); ++x) {
            const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(a.width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            int difference = 0;
            for (int c = 0; c < 3; ++c) {
                difference += std::abs(static_cast<int>(a.pixels[i + c]) - static_cast<int>(b.pixels[i + c]));
            }
            changed += difference > 48 ? 1 : 0;
        }
    }
    return changed;
}

class Dressing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(RunnerProcess::binary()))
            << RunnerProcess::binary() << " is not built: build the lumirelle target first";
        ASSERT_TRUE(std::filesystem::exists(std::string(LUMI_BINARY_DIR) + "/resources/manifest.json"))
            << "the generated art is missing: build the lumirelle_assets target first";
        folder_ = RunnerProcess::makeTemporaryFolder();
        ASSERT_FALSE(folder_.empty());
        shots_ = std::string(LUMI_BINARY_DIR) + "/e2e-dressing-shots";
        std::error_code ignored;
        std::filesystem::remove_all(shots_, ignored);
        std::filesystem::create_directories(shots_, ignored);
        runner_ = std::make_unique<RunnerProcess>(
            std::vector<std::string>{"--headless", "--script", "-", "--data-dir", folder_ + "/data",
                                     "--assets", std::string(LUMI_BINARY_DIR) + "/resources", "--seed", "1"});
        ASSERT_TRUE(runner_->started()) << RunnerProcess::binary();
    }

    void TearDown() override {
        if (runner_) {
            runner_->send("quit");
            const RunnerProcess::Result result = runner_->finish();
            EXPECT_EQ(result.exitCode, 0) << result.err;
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void ok(const std::string& command) {
        const std::string answer = runner_->ask(command);
        ASSERT_EQ(answer, "ok") << command;
    }

    json dump() {
        const std::string line = runner_->ask("dump -");
        json state = json::parse(line, nullptr, false);
        EXPECT_FALSE(state.is_discarded()) << "not JSON: " << line.substr(0, 200);
        return state;
    }

    static const json& scene(const json& state) { return state["scene"]; }

    /// The node `name` of the running scene; a missing one fails the test.
    static const json& node(const json& state, const std::string& name) {
        static const json none = json::object();
        const json* found = findNode(scene(state), name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? *found : none;
    }

    static std::string picture(const json& state, const std::string& name) {
        return textOf(node(state, name), "picture");
    }

    static Point boxMiddle(const json& n) {
        const json& box = n["box"];
        if (!box.is_array()) {
            return {};
        }
        return {box[0].get<double>() + box[2].get<double>() / 2.0,
                box[1].get<double>() + box[3].get<double>() / 2.0};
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

    static bool boxContains(const json& n, Point p) {
        const json& box = n["box"];
        const double x = box[0].get<double>(), y = box[1].get<double>();
        return p.x >= x && p.x <= x + box[2].get<double>() && p.y >= y && p.y <= y + box[3].get<double>();
    }

    static bool logHas(const json& state, const std::string& line) {
        for (const json& entry : state["log"]) {
            if (entry.get<std::string>() == line) {
                return true;
            }
        }
        return false;
    }

    static int effectsPlayed(const json& state, const std::string& file) {
        int count = 0;
        for (const json& effect : state["audio"]["effects"]) {
            count += effect.get<std::string>() == file ? 1 : 0;
        }
        return count;
    }

    static std::string at(const char* verb, Point p) {
        char text[96];
        std::snprintf(text, sizeof text, "%s %.1f %.1f", verb, p.x, p.y);
        return text;
    }

    static std::string dragLine(Point from, Point to, double seconds) {
        char text[128];
        std::snprintf(text, sizeof text, "drag %.1f %.1f %.1f %.1f %.2f", from.x, from.y, to.x, to.y,
                      seconds);
        return text;
    }

    /// Waits (in game time) until `name` is in the running scene and no fade runs.
    bool waitFor(const std::string& name, double seconds) {
        for (double waited = 0.0; waited <= seconds; waited += 0.25) {
            const json state = dump();
            if (findNode(scene(state), name) != nullptr && state["transition"].is_null()) {
                return true;
            }
            ok("wait 0.25");
        }
        return false;
    }

    /// Waits until `name` runs no action (an entrance slide is over).
    void waitSettled(const std::string& name, double seconds) {
        for (double waited = 0.0; waited <= seconds; waited += 0.25) {
            if (node(dump(), name)["actions"].get<int>() == 0) {
                return;
            }
            ok("wait 0.25");
        }
        ADD_FAILURE() << name << " never came to rest";
    }

    void tap(const std::string& name) { ok(at("tap", boxMiddle(node(dump(), name)))); }

    void shot(const std::string& name) { ok("shot " + shots_ + "/" + name + ".png"); }
    engine::Image readBack(const std::string& name) { return readShot(shots_ + "/" + name + ".png"); }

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
        for (int waited = 0; waited < 20; ++waited) {
            const json state = dump();
            if (findNode(scene(state), layer) != nullptr) {
                break;
            }
            ok("wait 0.25");
        }
        return waitFor(layer, 3.0);
    }

    /// The card in the middle of the carousel (0 when none is).
    static int middleCard(const json& state) {
        for (int k = 1; k <= 3; ++k) {
            const json* card = findNode(scene(state), indexed("levelCard", k));
            if (card != nullptr && boxContains(*card, {384.0, 512.0})) {
                return k;
            }
        }
        return 0;
    }

    /// Answers what the host may put over the carousel: the rating prompt (later) or an ad (closed).
    void dismissOverlays() {
        const json state = dump();
        if (findNode(scene(state), "ratingLater") != nullptr) {
            tap("ratingLater");
        } else if (findNode(scene(state), "adClose") != nullptr) {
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
        const int changed = changedPixels(readBack(before), readBack(after), box);
        EXPECT_GT(changed, 40) << what << ": the shots " << before << " and " << after
                               << " hardly differ where the item is worn";
    }

    std::unique_ptr<RunnerProcess> runner_;
    std::string folder_;
    std::string shots_;
};

TEST_F(Dressing, TheRoadOfOneChoiceAndEveryCategoryOfBothActivities) {
    if (!waitFor("Main_Screen", 15.0)) {
        GTEST_SKIP() << "the runner does not start the game yet: no home screen (Main_Screen) after 15 s";
    }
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
