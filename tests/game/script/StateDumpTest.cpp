// The state dump the runner answers `dump` with: whatever bytes the game's names, the log or the
// application's sections hold, the dump is written as UTF-8 JSON (broken parts as U+FFFD), and a
// settings store of hundreds of thousands of keys is dumped in time that grows with its size.
#include "platform/script/StateDump.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/services/Log.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "fakes/GameDriverOptions.hpp"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using runner::StateDump;
using Json = StateDump::Json;

const std::string R = "\xEF\xBF\xBD"; // U+FFFD

class StateDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = engine::Scene::create();
        scene_->setName("scene");
        driver_.runScene(scene_);
        driver_.step();
        dump_.take(driver_.director()); // the start-up lines are behind the mark
    }

    /// A dump as the runner writes it, read back by a strict JSON reader.
    Json writtenAndReadBack() {
        std::string text;
        EXPECT_NO_THROW(text = dump_.take(driver_.director()).dump()) << "the JSON writer refused the dump";
        const Json read = Json::parse(text, nullptr, false);
        EXPECT_FALSE(read.is_discarded()) << text.substr(0, 200);
        return read;
    }

    engine::HeadlessDriver driver_{rig::gameDriverOptions()};
    engine::Scene* scene_ = nullptr;
    StateDump dump_;
};

TEST_F(StateDumpTest, BytesThatAreNotUtf8ComeOutAsReplacementCharacters) {
    engine::Node* node = engine::Node::create();
    node->setName("caf\xe9");
    scene_->addChild(node);
    engine::log("data folder /tmp/caf\xe9/lumirelle");
    dump_.addSection("game", [] {
        Json section = Json::object();
        section["title\xff"] = "na\xefve";
        section["list"] = Json::array({"ok", "\xC0\xAF"});
        return section;
    });

    const Json state = writtenAndReadBack();
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["scene"]["children"][0]["name"], "caf" + R);
    ASSERT_FALSE(state["log"].empty());
    EXPECT_EQ(state["log"].back(), "data folder /tmp/caf" + R + "/lumirelle");
    EXPECT_EQ(state["game"]["title" + R], "na" + R + "ve");
    EXPECT_EQ(state["game"]["list"], Json::array({"ok", R + R}));
    // The order of keys is kept through the repair.
    EXPECT_EQ(state["game"].begin().key(), "title" + R);
}

TEST_F(StateDumpTest, KeysThatRepairToTheSameTextAreKeptOnce) {
    dump_.addSection("game", [] {
        Json section = Json::object();
        section["a\xff"] = 1;
        section["a\xfe"] = 2;
        section["b"] = 3;
        return section;
    });
    const Json state = writtenAndReadBack();
    EXPECT_EQ(state["game"], Json({{"a" + R, 1}, {"b", 3}}));
}

TEST_F(StateDumpTest, AStoreOfThreeHundredThousandKeysIsDumpedWellWithinTwentySeconds) {
    // Looking each key up among those before it took 12 s for 100,000 keys on the machine this
    // was written on and grows with the square: 300,000 take about two minutes that way, while
    // a dump that grows with its size takes a fraction of a second. The bound is wall-clock and
    // generous, so a loaded machine does not fail it; only the square does.
    constexpr int kKeys = 300000;
    engine::SettingsStore& settings = driver_.settings();
    for (int i = 0; i < kKeys; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "key%07d", i);
        settings.setIntegerForKey(key, i);
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string text = dump_.take(driver_.director()).dump();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 20.0);

    // Read back into sorted maps: an order-keeping reader looks up every key it reads among
    // those before it, the very cost the dump no longer has.
    const nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(state.is_object());
    const nlohmann::json& store = state["store"];
    ASSERT_EQ(store.size(), 300000u);
    EXPECT_EQ(store.begin().key(), "key0000000");
    EXPECT_EQ(store["key0123456"], 123456);
    EXPECT_EQ((--store.end()).key(), "key0299999");
}

TEST_F(StateDumpTest, StoreValuesKeepTheirTypes) {
    engine::SettingsStore& settings = driver_.settings();
    settings.setBoolForKey("isMusicOn", true);
    settings.setIntegerForKey("isReviewCancle", 2);
    settings.setFloatForKey("AdScaleRatio", 0.914f);
    const Json state = writtenAndReadBack();
    EXPECT_EQ(state["store"], Json({{"AdScaleRatio", 0.914}, {"isMusicOn", true}, {"isReviewCancle", 2}}));
}

} // namespace
