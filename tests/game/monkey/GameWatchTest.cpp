// The random player's checks must see the faults they are there for: each case plants one in a
// real screen or in the real settings file and expects the watch to name it, and the same screen
// left alone passes.

#include "GameWatch.hpp"

#include "MonkeyOptions.hpp"
#include "activities/spa/spa_View.hpp"
#include "app/GameState.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "fakes/ScreenRig.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Matches by substring, so a test pins only the part of the message it is about. With no failures
// the answer is false.
bool anyFailureHas(const GameWatch& watch, const std::string& fragment) {
    for (const std::string& failure : watch.failures()) {
        if (failure.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp and the test body is not run, so nothing uses the null rig_.
        if (!rig::assetsPresent()) {
            GTEST_SKIP() << "build the art first (target lumirelle_assets)";
        }
        rig_ = std::make_unique<rig::ScreenRig>();
        // The watch reads the file as start-up leaves it.
        rig_->driver().settings().setBoolForKey("isGameLaunchFirstTime", true);
        // A saved value that disagrees with its switch is itself a failure, so the file has to
        // hold the expected values on disk before a watch looks.
        rig_->driver().settings().setBoolForKey("isMusicOn", true);
        rig_->driver().settings().setBoolForKey("isSoundOn", true);
        rig_->driver().settings().flush();
    }
    void TearDown() override { rig_.reset(); }

    // The name is the key under which measuredVisits counts the screen. The shape is the same on
    // each call, one layer with one sprite, so two visits differ only by what a test adds.
    engine::Scene* sceneWithLayer(const std::string& name) {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        layer->setName(name);
        layer->addChild(engine::Sprite::create("Panel.png"));
        scene->addChild(layer);
        return scene;
    }

    void settle(GameWatch& watch) {
        // The bound is inclusive, so one frame more than kSettleFrames passes: 31 if it were 30.
        for (int i = 0; i <= GameWatch::kSettleFrames; ++i) {
            rig_->driver().step();
            watch.afterFrame();
        }
    }

    std::unique_ptr<rig::ScreenRig> rig_;
};

TEST_F(WatchTest, ABlemishThatDarkensAgainIsAWrappedOpacityAndAFadingOneIsNot) {
    rig_->show(spa_View::createScene());
    GameWatch watch(rig_->driver());
    watch.afterFrame();
    engine::Node* dirt = rig_->driver().find("dirt[1]");
    ASSERT_NE(dirt, nullptr);
    for (int opacity : {200, 120, 3, 0}) {
        dirt->setOpacity(static_cast<std::uint8_t>(opacity));
        watch.afterFrame();
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(watch.failures().empty()) << watch.failures().front();
    // 0 washed once more, had it not saturated.
    dirt->setOpacity(255);
    watch.afterFrame();
    // In eight bits 0 - 1 gives 255, so a wrap shows as a fully washed blemish turning opaque in
    // one frame.
    EXPECT_TRUE(anyFailureHas(watch, "dirt[1] darkened again from 0 to 255"));

    engine::Node* mask = rig_->driver().find("faceMask");
    ASSERT_NE(mask, nullptr);
    mask->setOpacity(250);
    watch.afterFrame();
    EXPECT_TRUE(anyFailureHas(watch, "faceMask jumped from 0 to 250"));
}

TEST_F(WatchTest, ANodeKeptAliveAcrossReplacementsIsALeak) {
    GameWatch watch(rig_->driver());
    rig_->show(sceneWithLayer("probe"));
    settle(watch);
    rig_->show(sceneWithLayer("other"));
    settle(watch);
    rig_->show(sceneWithLayer("probe"));
    settle(watch);
    EXPECT_TRUE(watch.failures().empty()) << watch.failures().front();
    // probe was shown first and third, which makes two visits. Three shows count as two
    // replacements, because the first one is not counted.
    EXPECT_EQ(watch.measuredVisits().at("probe"), 2);
    EXPECT_EQ(watch.replacements(), 2);

    // Something that outlives its screen: a node nobody lets go of, and a listener left behind.
    engine::RefPtr<engine::Node> kept(engine::Node::create());
    // other was measured once before the extra node existed, so this second visit has a count to
    // be compared with. kept stays in scope until the test ends, so its node is alive when the
    // measure is taken.
    rig_->show(sceneWithLayer("other"));
    settle(watch);
    EXPECT_TRUE(anyFailureHas(watch, "visit 2 holds")) << "other: one node more than on its first visit";
}

TEST_F(WatchTest, TheMeasureWaitsForTheScreenToSettleAndTheFingerToLift) {
    GameWatch watch(rig_->driver());
    rig_->show(sceneWithLayer("probe"));
    rig_->driver().touchDown({10.0f, 10.0f});
    // Twenty frames beyond the settling time, so the held finger is the only thing left that can
    // hold the measure back.
    for (int i = 0; i < GameWatch::kSettleFrames + 20; ++i) {
        rig_->driver().step();
        watch.afterFrame();
    }
    EXPECT_TRUE(watch.measuredVisits().empty()) << "a finger is down";
    rig_->driver().touchUp({10.0f, 10.0f});
    watch.afterFrame();
    EXPECT_EQ(watch.measuredVisits().at("probe"), 1);
}

// The pointer lets one test body plant a bad value in different globals. expected is the fragment
// looked for in the failures.
struct GlobalCase {
    const char* name;
    int* global;
    int value;
    const char* expected;
};

class WatchGlobals : public WatchTest, public ::testing::WithParamInterface<GlobalCase> {};

TEST_P(WatchGlobals, AValueOutOfRangeIsNamed) {
    GameWatch watch(rig_->driver());
    // A first look with nothing planted must pass; otherwise a failure already there could be
    // mistaken for the planted one.
    watch.afterStep();
    ASSERT_TRUE(watch.failures().empty()) << watch.failures().front();
    *GetParam().global = GetParam().value;
    watch.afterStep();
    EXPECT_TRUE(anyFailureHas(watch, GetParam().expected));
}

// curr_level_no is tried on both sides, 0 and 4; the other counters get one bad value each. The
// last argument names the cases, so the first runs as
// Ranges/WatchGlobals.AValueOutOfRangeIsNamed/LevelZero.
INSTANTIATE_TEST_SUITE_P(
    Ranges, WatchGlobals,
    ::testing::Values(GlobalCase{"LevelZero", &curr_level_no, 0, "curr_level_no is 0"},
                      GlobalCase{"LevelFour", &curr_level_no, 4, "curr_level_no is 4"},
                      GlobalCase{"HairZero", &Hair_Count, 0, "Hair_Count is 0"},
                      GlobalCase{"HeadEleven", &head_count, 11, "head_count is 11"},
                      GlobalCase{"LipsNegative", &Lip_Count, -1, "Lip_Count is -1"},
                      GlobalCase{"EyeshadowTwenty", &Eyeshdow_count, 20, "Eyeshdow_count is 20"}),
    [](const ::testing::TestParamInfo<GlobalCase>& param) { return std::string(param.param.name); });

TEST_F(WatchTest, TheSettingsFileMustParseAndAgreeWithTheSwitches) {
    GameWatch watch(rig_->driver());
    // Only the switch changes; the file still holds the true that SetUp flushed, hence 1 against
    // 0.
    isMusicOn = false;
    watch.afterStep();
    EXPECT_TRUE(anyFailureHas(watch, "says isMusicOn 1 while the switch is 0"));
    isMusicOn = true;

    const std::string path = rig_->driver().settings().filePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // The text announces two entries and stops with the root element still open. The end of
        // the block closes the stream, so it is on disk before the next watch reads it.
        out << "<?xml version=\"1.0\"?><settings version=\"1\" count=\"2\">";
    }
    GameWatch cut(rig_->driver());
    cut.afterStep();
    EXPECT_TRUE(anyFailureHas(cut, "does not parse"));
}

TEST_F(WatchTest, AMissingPictureIsAFault) {
    GameWatch watch(rig_->driver());
    watch.afterStep();
    ASSERT_TRUE(watch.failures().empty()) << watch.failures().front();
    engine::Sprite::create("no_such_picture.png");
    watch.afterStep();
    EXPECT_TRUE(anyFailureHas(watch, "missing asset: no_such_picture.png"));
}

// minutes, seeds, argsLeft and draw are compared only when ok is true, so rejected rows just fill
// them in. argsLeft counts the program name: 1 means nothing else is left.
struct ArgsCase {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    double minutes;
    std::vector<std::uint64_t> seeds;
    int argsLeft;
    bool draw = false;
};

class MonkeyArguments : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(MonkeyArguments, AreTakenOutOfTheCommandLine) {
    std::vector<std::string> storage{"test_game_monkey"};
    storage.insert(storage.end(), GetParam().args.begin(), GetParam().args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) {
        argv.push_back(s.data());
    }
    // parse ends by writing a null at argv[argc]. When it keeps all arguments, that is the slot
    // after the last one, so the array needs this extra entry, which argc does not count.
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    MonkeyOptions options;
    std::string error;
    ASSERT_EQ(options.parse(argc, argv.data(), error), GetParam().ok) << error;
    if (GetParam().ok) {
        EXPECT_DOUBLE_EQ(options.minutes, GetParam().minutes);
        EXPECT_EQ(options.seeds, GetParam().seeds);
        EXPECT_EQ(argc, GetParam().argsLeft);
        EXPECT_EQ(options.drawPixels, GetParam().draw);
    } else {
        EXPECT_FALSE(error.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, MonkeyArguments,
    ::testing::Values(ArgsCase{"Defaults", {}, true, 3.0, {1, 2, 3, 4}, 1},
                      ArgsCase{"Both", {"--monkey-minutes=30", "--monkey-seeds=7,8"}, true, 30.0, {7, 8}, 1},
                      ArgsCase{
                          "GtestFlagsStay", {"--gtest_filter=X*", "--monkey-seeds=5"}, true, 3.0, {5}, 2},
                      ArgsCase{"Fraction", {"--monkey-minutes=0.25"}, true, 0.25, {1, 2, 3, 4}, 1},
                      ArgsCase{"Draw", {"--monkey-draw", "--monkey-seeds=4"}, true, 3.0, {4}, 1, true},
                      ArgsCase{"ZeroMinutes", {"--monkey-minutes=0"}, false, 0, {}, 0},
                      ArgsCase{"WordMinutes", {"--monkey-minutes=ten"}, false, 0, {}, 0},
                      ArgsCase{"EmptySeed", {"--monkey-seeds=1,,2"}, false, 0, {}, 0},
                      ArgsCase{"NegativeSeed", {"--monkey-seeds=-3"}, false, 0, {}, 0}),
    [](const ::testing::TestParamInfo<ArgsCase>& param) { return std::string(param.param.name); });

} // namespace

namespace {

// The first tool of the tray rubbed over the face: the watch follows the mask it puts on and
// then the shower that washes it off, frame by frame, and finds nothing wrong.
TEST_F(WatchTest, FollowsARealWashOfTheSpaWithoutComplaint) {
    rig_->show(spa_View::createScene());
    GameWatch watch(rig_->driver());
    engine::HeadlessDriver& driver = rig_->driver();
    const auto rub = [&](const std::string& tool, int frames) {
        engine::Node* icon = driver.find(tool);
        ASSERT_NE(icon, nullptr) << tool;
        const engine::Rect face = engine::HeadlessDriver::screenBox(driver.find("faceMask"));
        driver.touchDown(engine::HeadlessDriver::centreOf(icon));
        watch.afterFrame();
        for (int f = 0; f < frames; ++f) {
            // A sweep takes 40 frames and covers 120 units from left to right, alternating between
            // 20 units above and below the middle. At f = 50, t is 0.25, so the finger is 30 left
            // of the middle with y at -20.
            const float t = static_cast<float>(f % 40) / 40.0f;
            driver.touchMove(
                {face.getMidX() - 60.0f + 120.0f * t, face.getMidY() + ((f / 40) % 2 == 0 ? 20.0f : -20.0f)});
            watch.afterFrame();
        }
        driver.touchUp({face.getMidX(), face.getMidY()});
        watch.afterFrame();
    };
    rub("toolIcon[1]", 300);
    EXPECT_EQ(driver.find("faceMask")->getOpacity(), 255) << "the mask is on";
    rub("toolIcon[2]", 300);
    // An empty failure list would also fit a watch that saw no fading; this count shows that it
    // followed the wash.
    EXPECT_GT(watch.blemishFades(), 100) << "the shower washed the mask off frame by frame";
    EXPECT_TRUE(watch.failures().empty()) << watch.failures().front();
}

} // namespace
