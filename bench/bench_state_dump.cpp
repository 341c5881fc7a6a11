// What `dump -` costs with a big settings store: BM_StateDump is the runner's dump (every section,
// UTF-8 repair included) taken and written as text, the way the runner answers it;
// BM_PlainJsonStore is the floor, the same entries put into an nlohmann::json object and written,
// with nothing else. Both should grow in proportion to the number of keys; the ratio between
// them is what the dump's own work (the other sections, the repair walk) adds.
//
//   bench_state_dump --benchmark_repetitions=5
#include "app/DesignSize.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/SettingsStore.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "platform/script/StateDump.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// A settings store as a game that kept many keys would leave it: all three types, keys of the
// length the game's own keys have.
void fillStore(engine::SettingsStore& settings, long keys) {
    for (long i = 0; i < keys; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "level%07ld_state", i);
        switch (i % 3) {
        case 0:
            settings.setIntegerForKey(key, static_cast<int>(i));
            break;
        case 1:
            settings.setBoolForKey(key, i % 2 == 0);
            break;
        default:
            settings.setFloatForKey(key, static_cast<float>(i) * 0.25f);
            break;
        }
    }
}

void BM_StateDump(benchmark::State& state) {
    engine::HeadlessDriver driver(engine::HeadlessOptions::onSurface(kDesignSize));
    driver.runScene(engine::Scene::create());
    fillStore(driver.settings(), state.range(0));
    runner::StateDump dump;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = dump.take(driver.director()).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["keys"] = static_cast<double>(state.range(0));
    state.counters["bytes"] = static_cast<double>(bytes);
    engine::Log::clear();
}
BENCHMARK(BM_StateDump)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PlainJsonStore(benchmark::State& state) {
    engine::HeadlessDriver driver(engine::HeadlessOptions::onSurface(kDesignSize));
    fillStore(driver.settings(), state.range(0));
    const auto& entries = driver.settings().entries();
    std::size_t bytes = 0;
    for (auto _ : state) {
        nlohmann::json store = nlohmann::json::object();
        for (const auto& entry : entries) {
            // clang 14 (the browser build's) cannot capture a structured binding in a lambda.
            std::visit([&](const auto& v) { store.emplace(entry.first, v); }, entry.second);
        }
        const std::string text = store.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["keys"] = static_cast<double>(state.range(0));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlainJsonStore)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
