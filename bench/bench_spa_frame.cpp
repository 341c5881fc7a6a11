// One frame of the spa facial in the middle of a shower wash: the mask fully on and half washed,
// the finger moving the shower over the face so that every frame takes a wash step, the spray
// emitting beside it, all drawn by the SDL software renderer with the game's own art.
//
// BM_SpaWashFrame is the whole fixed step (the touch move, actions and timers, particle update,
// drawing into pixels); BM_SpaWashDrawOnly draws the same tree again without advancing it.

#include "activities/spa/spa_View.hpp"
#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string assetDir() {
    return std::string(LUMI_BINARY_DIR) + "/resources";
}

engine::Vec2 middle(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

// A spa screen with the shower in hand halfway through washing the first page's mask off.
class WashingSpa {
public:
    WashingSpa() {
        screenSize = kDesignSize;
        engine::HeadlessOptions options;
        options.designSize = kDesignSize;
        options.assetRoot = assetDir();
        options.renderer = engine::sdl::SdlRenderer::create(kDesignSize);
        driver_ = std::make_unique<engine::HeadlessDriver>(std::move(options));
        driver_->runScene(spa_View::createScene());
        driver_->step();
        mask_ = driver_->findAs<engine::Sprite>("faceMask");
        spray_ = driver_->findAs<engine::ParticleSystem>("showerParticle");
        engine::Node* rubber = driver_->find("toolIcon[1]");
        engine::Node* shower = driver_->find("toolIcon[2]");
        if (mask_ == nullptr || spray_ == nullptr || rubber == nullptr || shower == nullptr) {
            return;
        }
        // The mask on, then the shower picked and the finger on the face for a second.
        driver_->touchDown(engine::HeadlessDriver::centreOf(rubber));
        for (int i = 0; i < 260 && mask_->getTag() != spa_View::kTagFinished; ++i) {
            driver_->touchMove(middle(mask_) + engine::Vec2(i % 2 == 0 ? 0.0f : 1.0f, 0.0f));
        }
        driver_->touchUp({700.0f, 900.0f});
        driver_->touchDown(engine::HeadlessDriver::centreOf(shower));
        // The spray lands 125 left of the finger.
        finger_ = middle(mask_) + engine::Vec2(125.0f, -1.0f);
        for (int i = 0; i < 60; ++i) {
            step();
        }
        ready_ = mask_->getTag() == spa_View::kTagFinished && spray_->getParticleCount() > 0;
    }

    bool ready() const { return ready_; }

    // One frame: the finger moves a little, the mask loses one step. A mask nearly washed off is
    // put back at 200 so that the wash never ends however long the benchmark runs.
    void step() {
        wiggle_ = !wiggle_;
        driver_->touchMove(finger_ + engine::Vec2(wiggle_ ? 0.5f : -0.5f, 0.0f));
        if (mask_->getOpacity() < 60) {
            mask_->setOpacity(200);
        }
    }

    engine::HeadlessDriver& driver() { return *driver_; }
    const engine::ParticleSystem& spray() const { return *spray_; }
    const engine::Sprite& mask() const { return *mask_; }

private:
    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::Sprite* mask_ = nullptr;
    engine::ParticleSystem* spray_ = nullptr;
    engine::Vec2 finger_;
    bool wiggle_ = false;
    bool ready_ = false;
};

void BM_SpaWashFrame(benchmark::State& state) {
    if (!std::filesystem::exists(assetDir() + "/manifest.json")) {
        state.SkipWithError("the generated art is missing: build lumirelle_assets first");
        return;
    }
    WashingSpa spa;
    if (!spa.ready()) {
        state.SkipWithError("the wash did not start");
        return;
    }
    for (auto _ : state) {
        spa.step();
    }
    state.counters["sprayParticles"] = static_cast<double>(spa.spray().getParticleCount());
    state.counters["quads"] = static_cast<double>(spa.driver().director().lastDrawList().quads.size());
    benchmark::DoNotOptimize(spa.mask().getOpacity());
}
BENCHMARK(BM_SpaWashFrame)->Unit(benchmark::kMillisecond);

void BM_SpaWashDrawOnly(benchmark::State& state) {
    if (!std::filesystem::exists(assetDir() + "/manifest.json")) {
        state.SkipWithError("the generated art is missing: build lumirelle_assets first");
        return;
    }
    WashingSpa spa;
    if (!spa.ready()) {
        state.SkipWithError("the wash did not start");
        return;
    }
    engine::Director& director = spa.driver().director();
    for (auto _ : state) {
        director.getRenderer().redrawWholeNextFrame();
        director.getRenderer().render(director.buildDrawList());
    }
}
BENCHMARK(BM_SpaWashDrawOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
