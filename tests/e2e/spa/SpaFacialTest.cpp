// The whole spa facial played through `lumirelle --headless --script -`, the way a child plays it:
// from the home screen to the carousel's spa card, then every treatment on its page (the three
// masks on and off, the dirt with them, the steam, the seven pimples, both eyebrows, both shadows,
// the drying, both eye pads), with a shot before, one after each group of steps and one at the end.
//
// The finger works from what the automation dump shows: icons and pads are touched where they
// show on the screen, and each tool is held so that its working end lies on the target. The shots
// stay in the build folder ("e2e-spa-shots") for a person to look at.
#include "e2e/runner/BuiltGameTest.hpp"
#include "e2e/runner/ShotPicture.hpp"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using e2e::RunnerSession;
using e2e::ShotPicture;
using json = RunnerSession::json;
using Point = RunnerSession::Point;

// How far the finger stands from where a tool works (its hit probe), at ratio 1.
Point probeToFinger(int tool) {
    switch (tool) {
    case 2:
    case 4:
    case 9:
        return {125.0, -1.0};
    case 5:
        return {1.0, -150.0};
    case 6:
        return {105.0, 8.0};
    case 10:
        return {-120.0, -5.0};
    case 11:
        return {90.0, -10.0};
    default:
        return {0.0, 0.0};
    }
}

bool parkedAt(const json& node) {
    return node["x"].get<double>() >= 9000.0 && node["y"].get<double>() >= 9000.0;
}

class SpaFacial : public e2e::BuiltGameTest {
protected:
    SpaFacial() : BuiltGameTest("e2e-spa-shots") {}

    /// A point of the spa layer on the screen. The scene may be squeezed for the banner about the
    /// middle of its top edge; the layer stands at the scene's origin.
    static Point toScreen(const json& state, Point layer) {
        const json& s = state["scene"];
        const double sx = s["scaleX"].get<double>(), sy = s["scaleY"].get<double>();
        return {s["x"].get<double>() + 384.0 + sx * (layer.x - 384.0),
                s["y"].get<double>() + 1024.0 + sy * (layer.y - 1024.0)};
    }

    void turnPages(int count) {
        const char* arrow = count > 0 ? "nextArrow" : "prevArrow";
        for (int i = 0; i < std::abs(count); ++i) {
            tap(arrow);
            ok("wait 0.6");
        }
    }

    /// Touches where `name` shows (an icon or a pad) and keeps the finger down.
    void pickUp(const std::string& name) { ok(at("down", RunnerSession::boxMiddle(node(dump(), name)))); }

    /// Moves the held tool, its working end on the middle of `target`, until `done` holds; moves
    /// come in batches between dumps. Returns the moves made, or -1 when `limit` ran out.
    int workUntil(int tool, const std::string& target, const std::function<bool(const json&)>& done,
                  int batch, int limit) {
        json state = dump();
        const json& t = node(state, target);
        const Point d = probeToFinger(tool);
        const Point finger = toScreen(state, {t["x"].get<double>() + d.x, t["y"].get<double>() + d.y});
        int moves = 0;
        bool wiggle = false;
        while (!done(state)) {
            if (moves >= limit) {
                return -1;
            }
            for (int i = 0; i < batch; ++i) {
                wiggle = !wiggle;
                const std::string line = at("move", {finger.x + (wiggle ? 0.5 : 0.0), finger.y});
                if (!session_->command(line)) {
                    ADD_FAILURE() << line;
                    return -1;
                }
            }
            moves += batch;
            state = dump();
        }
        return moves;
    }

    void release() { ok("up 700 900"); }

    static std::function<bool(const json&)> tagIs(const std::string& name, int tag) {
        return [name, tag](const json& state) { return node(state, name)["tag"].get<int>() == tag; };
    }

    /// Mask tool `on` rubs its mask on, shower `off` washes it off.
    void maskOnAndOff(int on, int off) {
        pickUp("toolIcon[" + std::to_string(on) + "]");
        EXPECT_GE(workUntil(on, "faceMask", tagIs("faceMask", 10), 50, 400), 251) << "mask tool " << on;
        release();
        shot("mask_" + std::to_string(on) + "_on");
        pickUp("toolIcon[" + std::to_string(off) + "]");
        // Halfway, with the shower and its spray in hand.
        const auto halfWashed = [](const json& state) {
            return node(state, "faceMask")["opacity"].get<int>() <= 130;
        };
        EXPECT_GE(workUntil(off, "faceMask", halfWashed, 25, 200), 125) << "shower " << off;
        shot("mask_" + std::to_string(on) + "_washing");
        EXPECT_GE(workUntil(off, "faceMask", tagIs("faceMask", 100), 50, 400), 100) << "shower " << off;
        release();
    }
};

TEST_F(SpaFacial, TheWholeFacialPlaysToItsEnd) {
    // Splash, home (everything slides in), play: 0.8 s and a 1.0 s fade to the carousel, whose
    // cards take 2 s to come in with the spa's in the middle.
    ASSERT_TRUE(session_->waitForScreen("Main_Screen", 15.0))
        << "no home screen (Main_Screen) 15 s of game time after the start; log:\n"
        << session_->logText();
    ok("wait 5.0");
    tap("playButton");
    ASSERT_TRUE(session_->waitForScreen("Level_Screen", 5.0))
        << "the play button did not open the activity carousel";
    ok("wait 2.1");
    ASSERT_TRUE(RunnerSession::boxContains(node(dump(), "levelCard[1]"), {384.0, 512.0}))
        << "the spa card is not in the middle";
    tap("levelCard[1]");
    session_->waitForNode("spa_View", 4.75); // the fade's end is waited for next
    ASSERT_TRUE(session_->waitForScreen("spa_View", 3.0)) << "the spa card did not open the spa";
    shot("00_before");
    const std::string before = shotPath("00_before");

    // Page 1: mask 1 on, the shower takes it off and dirt[1] with it.
    maskOnAndOff(1, 2);
    EXPECT_TRUE(parkedAt(node(dump(), "dirt[1]"))) << "dirt[1] went with the first mask";
    shot("01_dirt_1_washed");

    // Page 2: mask 2 on and off; no dirt goes with it.
    turnPages(1);
    maskOnAndOff(3, 4);
    EXPECT_FALSE(parkedAt(node(dump(), "dirt[2]")));

    // Page 3: the steam, then the pimples one by one.
    turnPages(1);
    pickUp("toolIcon[5]");
    EXPECT_GE(workUntil(5, "waterDrops1", tagIs("waterDrops1", 10), 50, 400), 231);
    release();
    shot("02_steamed");
    pickUp("toolIcon[6]");
    for (int k = 1; k <= 7; ++k) {
        const std::string name = "pimple[" + std::to_string(k) + "]";
        EXPECT_GE(workUntil(6, name, tagIs(name, 10), 1, 3), 1) << name << " did not come off";
    }
    release();
    shot("03_pimples_off");

    // Page 5: both eyebrows plucked clean, both shadows taken off.
    turnPages(2);
    pickUp("toolIcon[10]");
    EXPECT_GE(workUntil(10, "browLeft", tagIs("browLeft", 10), 30, 1500), 26 * 24);
    EXPECT_GE(workUntil(10, "browRight", tagIs("browRight", 10), 30, 1500), 26 * 24);
    release();
    shot("04_brows_plucked");
    pickUp("toolIcon[11]");
    EXPECT_GE(workUntil(11, "shadowLeft", tagIs("shadowLeft", 10), 50, 400), 231);
    EXPECT_GE(workUntil(11, "shadowRight", tagIs("shadowRight", 10), 50, 400), 231);
    release();
    shot("05_shadows_off");

    // Page 6: the dryer takes the second water drops.
    turnPages(1);
    pickUp("toolIcon[12]");
    EXPECT_GE(workUntil(12, "waterDrops2", tagIs("waterDrops2", 10), 50, 400), 231);
    release();

    // Page 4 last, so that no page turn takes the pads off again: mask 3 on, the last shower
    // takes it off with dirt[2], then a pad on each eye.
    turnPages(-2);
    maskOnAndOff(7, 9);
    EXPECT_TRUE(parkedAt(node(dump(), "dirt[2]"))) << "dirt[2] went with the third mask";
    pickUp("secondPad");
    ok(at("move", toScreen(dump(), {267.0, 647.0})));
    release();
    pickUp("useTool[8]");
    ok(at("move", toScreen(dump(), {466.0, 647.0})));
    release();
    ok("wait 1.0");
    shot("06_after");

    // The end state: every blemish gone, both pads on the eyes, the hand empty.
    const json state = dump();
    for (int k = 1; k <= 7; ++k) {
        const json& p = node(state, "pimple[" + std::to_string(k) + "]");
        EXPECT_EQ(p["tag"], 10) << k;
        EXPECT_EQ(p["opacity"], 0) << k;
    }
    for (const char* brow : {"browLeft", "browRight"}) {
        EXPECT_EQ(node(state, brow)["tag"], 10) << brow;
        EXPECT_EQ(node(state, brow)["opacity"], 5) << brow;
    }
    for (const char* gone : {"shadowLeft", "shadowRight", "waterDrops1", "waterDrops2"}) {
        EXPECT_EQ(node(state, gone)["tag"], 10) << gone;
        EXPECT_EQ(node(state, gone)["opacity"], 0) << gone;
    }
    EXPECT_TRUE(parkedAt(node(state, "dirt[1]")));
    EXPECT_TRUE(parkedAt(node(state, "dirt[2]")));
    EXPECT_EQ(node(state, "faceMask")["tag"], 100);
    EXPECT_EQ(node(state, "faceMask")["opacity"], 0);
    const json& second = node(state, "secondPad");
    const json& first = node(state, "useTool[8]");
    EXPECT_EQ(second["tag"], 10);
    EXPECT_EQ(first["tag"], 10);
    EXPECT_EQ(second["x"], 262.0);
    EXPECT_EQ(second["y"], 642.0);
    EXPECT_EQ(first["x"], 461.0);
    EXPECT_EQ(first["y"], 642.0);
    // The spa's own counters, each of which the dump must carry.
    const json& spa = node(state, "spa_View");
    const std::pair<const char*, int> counters[] = {
        {"activeTool", 0}, {"pimplesRemoved", 8}, {"browProgress", 11}, {"padsPlaced", 2}};
    for (const auto& [field, expected] : counters) {
        ASSERT_TRUE(spa.contains(field)) << "the spa's dump has no " << field;
        EXPECT_EQ(spa[field], expected) << field;
    }

    // The shots show it: the face before and after differ where the blemishes were.
    const engine::Image start = ShotPicture::read(before);
    const engine::Image end = ShotPicture::read(shotPath("06_after"));
    ASSERT_EQ(start.width, 768);
    ASSERT_EQ(start.height, 1024);
    ASSERT_EQ(end.width, 768);
    ASSERT_EQ(end.height, 1024);
    EXPECT_GT(ShotPicture::changedPixels(start, end, {240, 420, 520, 800}), 2000)
        << "the face looks the same after the facial";
}

} // namespace
