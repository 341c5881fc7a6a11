// One frame of a busy scene: 2,000 sprites, each running a never-ending move / scale / fade loop.
// BM_DirectorFrame is the whole fixed step (actions, timers, drawing into the null renderer's
// list, autorelease drain); BM_ActionStep is the action stepping alone.

#include "engine/Actions.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kSprites = 2000;
// A portrait tablet's surface; the sprites below are laid out across it (engine benchmarks see no
// game, so they name their own).
constexpr engine::Size kSurface{768.0f, 1024.0f};

engine::Action* makeLoop(int i) {
    using namespace engine;
    const double d = 0.3 + 0.05 * (i % 7);
    const auto x = static_cast<float>(i % 40) * 19.0f;
    const auto y = static_cast<float>(i / 40) * 20.0f;
    return RepeatForever::create(Sequence::create({
        MoveTo::create(d, {x + 10.0f, y + 5.0f}),
        ScaleTo::create(d, 1.2f, 0.8f),
        FadeTo::create(d, 100),
        MoveTo::create(d, {x, y}),
        ScaleTo::create(d, 1.0f),
        FadeTo::create(d, 255),
    }));
}

std::vector<engine::Sprite*> populate(engine::Scene* scene) {
    std::vector<engine::Sprite*> sprites;
    sprites.reserve(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        // A missing picture shows the placeholder; it is logged once.
        engine::Sprite* sprite = engine::Sprite::create("bench_sprite.png");
        sprite->setPosition(static_cast<float>(i % 40) * 19.0f, static_cast<float>(i / 40) * 20.0f);
        sprite->runAction(makeLoop(i));
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    return sprites;
}

void BM_DirectorFrame(benchmark::State& state) {
    engine::HeadlessDriver driver(engine::HeadlessOptions::onSurface(kSurface));
    engine::Scene* scene = engine::Scene::create();
    populate(scene);
    driver.runScene(scene);
    driver.step(60); // settle: scene entered, loops spread out
    for (auto _ : state) {
        driver.director().mainLoop(engine::HeadlessDriver::kFrame);
    }
    benchmark::DoNotOptimize(scene->getChildren().size());
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_DirectorFrame)->Unit(benchmark::kMicrosecond);

void BM_ActionStep(benchmark::State& state) {
    engine::HeadlessDriver driver(engine::HeadlessOptions::onSurface(kSurface));
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    const std::vector<engine::Sprite*> sprites = populate(scene.get());
    engine::AutoreleasePool::instance().drain();
    for (auto _ : state) {
        for (engine::Sprite* sprite : sprites) {
            sprite->stepActions(engine::HeadlessDriver::kFrame);
        }
    }
    benchmark::DoNotOptimize(sprites.front()->getPosition());
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_ActionStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
