// The two item activities, with the game's own art:
//   BM_BuildMakeup/BM_BuildDressup   building the whole scene (layout, 110 or 70 list pictures,
//                                    the lists, the settings panel); Warm with every picture
//                                    already in the texture cache, Cold with the cache emptied
//                                    first, so every picture is read and decoded again;
//   BM_MakeupScrollFrame             one whole fixed step of the makeup screen while a finger
//                                    drags the hair list up and down: the touch, the list's
//                                    update, actions, particles and drawing with the SDL software
//                                    renderer.
// Aims: a warm build within one frame (16 ms), a scrolling frame at most 8 ms.

#include "activities/dressup/Dress_up.hpp"
#include "activities/makeup/Makup_up.hpp"
#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/ui/ScrollView.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string assetDir() {
    return std::string(LUMI_BINARY_DIR) + "/resources";
}

bool artPresent(benchmark::State& state) {
    if (std::filesystem::exists(assetDir() + "/manifest.json")) {
        return true;
    }
    state.SkipWithError("the generated art is missing: build the lumirelle_assets target first");
    return false;
}

std::unique_ptr<engine::HeadlessDriver> makeDriver(bool drawPixels) {
    screenSize = kDesignSize;
    engine::HeadlessOptions options;
    options.designSize = kDesignSize;
    options.assetRoot = assetDir();
    if (drawPixels) {
        options.renderer = engine::sdl::SdlRenderer::create(kDesignSize);
    }
    return std::make_unique<engine::HeadlessDriver>(std::move(options));
}

template <engine::Scene* (*Build)()> void buildScene(benchmark::State& state, bool warm) {
    if (!artPresent(state)) {
        return;
    }
    auto driver = makeDriver(false);
    engine::TextureCache& cache = driver->director().getTextureCache();
    // One build fills the cache (and the particle definitions, which stay cached either way).
    benchmark::DoNotOptimize(Build());
    engine::AutoreleasePool::instance().drain();
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            cache.removeAllTextures();
            state.ResumeTiming();
        }
        engine::Scene* scene = Build();
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        engine::AutoreleasePool::instance().drain(); // the scene never ran: this frees it
        state.ResumeTiming();
    }
    state.counters["textures"] = static_cast<double>(cache.textureCount());
}

void BM_BuildMakeupWarm(benchmark::State& state) {
    buildScene<&Makup_up::createScene>(state, true);
}
void BM_BuildMakeupCold(benchmark::State& state) {
    buildScene<&Makup_up::createScene>(state, false);
}
void BM_BuildDressupWarm(benchmark::State& state) {
    buildScene<&Dress_up::createScene>(state, true);
}
void BM_BuildDressupCold(benchmark::State& state) {
    buildScene<&Dress_up::createScene>(state, false);
}
BENCHMARK(BM_BuildMakeupWarm)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BuildMakeupCold)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BuildDressupWarm)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BuildDressupCold)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_MakeupScrollFrame(benchmark::State& state) {
    if (!artPresent(state)) {
        return;
    }
    auto driver = makeDriver(true);
    driver->runScene(Makup_up::createScene());
    driver->advance(3.0); // the tray has arrived, the hair button pulses
    auto* list = driver->findAs<engine::ScrollView>("itemScroll[0]");
    if (list == nullptr) {
        state.SkipWithError("no hair list");
        return;
    }
    const engine::Rect view = list->viewRectInWorld();
    const float x = view.getMidX();
    const float middle = view.getMidY();
    driver->touchDown({x, middle});
    // The finger swings 250 units either way once every two seconds: the list never stops.
    long frame = 0;
    for (auto _ : state) {
        const double t = static_cast<double>(frame++) * engine::kStepSeconds;
        const float y = middle + 250.0f * static_cast<float>(std::sin(t * 3.14159265358979));
        driver->touchMove({x, y});
    }
    driver->touchUp({x, middle});
    const auto& stats =
        dynamic_cast<engine::sdl::SdlRenderer&>(driver->director().getRenderer()).lastFrameStats();
    state.counters["copies"] = stats.copies;
    state.counters["skipped"] = stats.skipped;
}
BENCHMARK(BM_MakeupScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
