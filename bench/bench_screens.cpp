// Every screen of the game with its own art, each beside a plain SDL program doing the same work:
//   BM_StartUp/game         a director with the game's renderer (the compositor, one pixel a
//                           point) starts, the splash is built and its first frame drawn, every
//                           picture read and decoded (a cold texture cache);
//   BM_StartUp/plainSdl     a software renderer made, the same pictures read with SDL_image,
//                           converted to the target's format, turned into textures and drawn once;
//   BM_Build/<screen>/warm  building the screen's scene with every picture already cached;
//   BM_Build/<screen>/cold  the same with the cache emptied first;
//   BM_Load/<screen>/plainSdl  reading, converting and uploading the screen's pictures with
//                           SDL_image and SDL alone;
//   BM_Frame/<screen>/game  one whole fixed step of the screen at its busiest (touches, actions,
//                           particles, every quad drawn by the compositor at 768 x 1024);
//   BM_Frame/<screen>/plainSdl  a plain SDL loop drawing the same sprites: the quads of that
//                           screen's last frame, drawn as a careful SDL programmer would
//                           (PlainSdlReplay.hpp), at 768 x 1024;
//   BM_Frame/<screen>/game@2x, .../plainSdl@2x  the same at 1536 x 2048 with the pictures of
//                           density 2.
// Busiest: the home screen and carousel in their endless motion, the spa with a mask being rubbed
// on, makeup and dress-up with a finger swinging a list, the settings panel open over dress-up.
//
// Each case runs 5 repetitions unless told (--benchmark_repetitions=N), the repetitions of every
// case interleaved in a random order (--benchmark_enable_random_interleaving) so a slow stretch of
// the machine falls on a case and its baseline alike; each reports the median of its repetitions,
// with the fastest and slowest ("min", "max") as its spread.

#include "BusiestScreens.hpp"
#include "PlainSdlReplay.hpp"
#include "activities/dressup/Dress_up.hpp"
#include "activities/makeup/Makup_up.hpp"
#include "activities/spa/spa_View.hpp"
#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/backends/Renderer.hpp"
#include "engine/compositor/CompositorRenderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/ui/ScrollView.hpp"
#include "screens/Level_Screen.hpp"
#include "screens/Main_Screen.hpp"
#include "screens/SplashScreen.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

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

/// A plain SDL target of the game's design size, a pixel a point, as the engine's own renderer draws.
SDL_Surface* makeDesignSurface() {
    return SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kDesignSize.width),
                                          static_cast<int>(kDesignSize.height), 32, SDL_PIXELFORMAT_ARGB8888);
}

/// A headless game; with `drawPixels`, drawing every frame with the game's renderer at `density`
/// pixels a point, from the pictures made for that density.
std::unique_ptr<engine::HeadlessDriver> makeDriver(bool drawPixels, float density = 1.0f) {
    screenSize = kDesignSize;
    engine::HeadlessOptions options;
    options.designSize = kDesignSize;
    options.assetRoot = assetDir();
    if (drawPixels) {
        options.renderer = engine::compositor::CompositorRenderer::create(kDesignSize, density);
    }
    auto driver = std::make_unique<engine::HeadlessDriver>(std::move(options));
    driver->director().getTextureCache().setDensity(density);
    return driver;
}

/// A picture read with SDL_image as a careful SDL program loads it: converted once to the
/// target's own format and copied, not blended, when it has no see-through pixel.
SDL_Texture* loadPlain(SDL_Renderer* renderer, const std::string& picture) {
    SDL_Surface* image = IMG_Load((assetDir() + "/" + picture).c_str());
    if (image == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(image);
    if (converted == nullptr) {
        return nullptr;
    }
    bool opaque = true;
    for (int y = 0; y < converted->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(converted->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * converted->pitch);
        opaque = std::all_of(row, row + converted->w, [](Uint32 pixel) { return (pixel >> 24) == 0xffu; });
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted);
    SDL_FreeSurface(converted);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    return texture;
}

using busiest::SceneMaker;
using busiest::Screen;
using busiest::screens;

// The pictures a screen's build puts in the cache, by their names in the manifest.
std::vector<std::string> picturesOf(SceneMaker make) {
    auto driver = makeDriver(false);
    engine::TextureCache& cache = driver->director().getTextureCache();
    cache.removeAllTextures();
    benchmark::DoNotOptimize(make());
    std::ifstream in(assetDir() + "/manifest.json");
    const auto manifest = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (manifest.is_object() && manifest.contains("assets")) {
        for (const auto& asset : manifest["assets"]) {
            const std::string file = asset.value("file", "");
            if (!file.empty() && cache.getTextureForKey(file) != nullptr) {
                names.push_back(file);
            }
        }
    }
    engine::AutoreleasePool::instance().drain();
    return names;
}

// --- start-up --------------------------------------------------------------------------------

void BM_StartUpGame(benchmark::State& state) {
    if (!artPresent(state)) {
        return;
    }
    for (auto _ : state) {
        auto driver = makeDriver(true);
        driver->runScene(SplashScreen::scene());
        driver->step();
        benchmark::DoNotOptimize(driver->director().lastDrawList().quads.size());
        state.PauseTiming();
        driver.reset();
        state.ResumeTiming();
    }
}

void BM_StartUpPlainSdl(benchmark::State& state) {
    if (!artPresent(state)) {
        return;
    }
    const std::vector<std::string> pictures = picturesOf(&SplashScreen::scene);
    for (auto _ : state) {
        SDL_Surface* target = makeDesignSurface();
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        std::vector<SDL_Texture*> textures;
        for (const std::string& picture : pictures) {
            if (SDL_Texture* texture = loadPlain(renderer, picture)) {
                textures.push_back(texture);
            }
        }
        SDL_RenderClear(renderer);
        // Each picture at its own size, as the splash draws its pictures.
        for (SDL_Texture* texture : textures) {
            SDL_Rect place{0, 0, 0, 0};
            SDL_QueryTexture(texture, nullptr, nullptr, &place.w, &place.h);
            SDL_RenderCopy(renderer, texture, nullptr, &place);
        }
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(target->pixels);
        state.PauseTiming();
        for (SDL_Texture* texture : textures) {
            SDL_DestroyTexture(texture);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        state.ResumeTiming();
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
}

// --- building --------------------------------------------------------------------------------

void BM_Build(benchmark::State& state, const Screen& screen, bool warm) {
    if (!artPresent(state)) {
        return;
    }
    auto driver = makeDriver(false);
    engine::TextureCache& cache = driver->director().getTextureCache();
    benchmark::DoNotOptimize(screen.make());
    engine::AutoreleasePool::instance().drain();
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            cache.removeAllTextures();
            state.ResumeTiming();
        }
        engine::Scene* scene = screen.make();
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        engine::AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    state.counters["textures"] = static_cast<double>(cache.textureCount());
}

void BM_LoadPlainSdl(benchmark::State& state, const Screen& screen) {
    if (!artPresent(state)) {
        return;
    }
    const std::vector<std::string> pictures = picturesOf(screen.make);
    SDL_Surface* target = makeDesignSurface();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    std::vector<SDL_Texture*> textures;
    for (auto _ : state) {
        for (const std::string& picture : pictures) {
            if (SDL_Texture* texture = loadPlain(renderer, picture)) {
                textures.push_back(texture);
            }
        }
        state.PauseTiming();
        for (SDL_Texture* texture : textures) {
            SDL_DestroyTexture(texture);
        }
        textures.clear();
        state.ResumeTiming();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    state.counters["textures"] = static_cast<double>(pictures.size());
}

// --- one frame -------------------------------------------------------------------------------

void BM_FrameGame(benchmark::State& state, const Screen& screen, float density) {
    if (!artPresent(state)) {
        return;
    }
    auto driver = makeDriver(true, density);
    driver->runScene(screen.make());
    screen.settle(*driver);
    long frame = 0;
    for (auto _ : state) {
        if (screen.rebuildEvery > 0 && frame > 0 && frame % screen.rebuildEvery == 0) {
            state.PauseTiming();
            driver->runScene(screen.make());
            screen.settle(*driver);
            state.ResumeTiming();
        }
        // The busiest frame drawn whole, as a screen's first frame is (the compositor otherwise
        // draws again only the tiles that change).
        driver->director().getRenderer().redrawWholeNextFrame();
        screen.frame(*driver, frame++);
    }
    const auto& stats =
        dynamic_cast<engine::compositor::CompositorRenderer&>(driver->director().getRenderer())
            .lastFrameStats();
    state.counters["quads"] = static_cast<double>(driver->director().lastDrawList().quads.size());
    state.counters["oneToOne"] = stats.oneToOne;
    state.counters["sampled"] = stats.sampled;
}

void BM_FramePlainSdl(benchmark::State& state, const Screen& screen, float density) {
    if (!artPresent(state)) {
        return;
    }
    auto driver = makeDriver(false, density);
    driver->runScene(screen.make());
    screen.settle(*driver);
    screen.frame(*driver, 0);
    const engine::FrameDrawList list = driver->director().lastDrawList();
    PlainSdlReplay replay(list, density);
    if (!replay.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        replay.frame();
        benchmark::DoNotOptimize(replay.target()->pixels);
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    state.counters["copied"] = replay.counts().copied;
    state.counters["blended"] = replay.counts().blended;
}

double minimumOf(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}
double maximumOf(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char** argv) {
    const auto add = [](const std::string& name, std::function<void(benchmark::State&)> run) {
        benchmark::RegisterBenchmark(name.c_str(), std::move(run))
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ComputeStatistics("min", minimumOf)
            ->ComputeStatistics("max", maximumOf);
    };
    add("BM_StartUp/game", BM_StartUpGame);
    add("BM_StartUp/plainSdl", BM_StartUpPlainSdl);
    for (const Screen& screen : screens()) {
        const std::string name = screen.name;
        // The settings panel opens over dress-up: its build is dress-up's.
        if (name != "settings") {
            add("BM_Build/" + name + "/warm", [&screen](benchmark::State& s) { BM_Build(s, screen, true); });
            add("BM_Build/" + name + "/cold", [&screen](benchmark::State& s) { BM_Build(s, screen, false); });
            add("BM_Load/" + name + "/plainSdl",
                [&screen](benchmark::State& s) { BM_LoadPlainSdl(s, screen); });
        }
        for (const auto& [suffix, density] : {std::pair{"", 1.0f}, std::pair{"@2x", 2.0f}}) {
            const float d = density;
            add("BM_Frame/" + name + "/game" + suffix,
                [&screen, d](benchmark::State& s) { BM_FrameGame(s, screen, d); });
            add("BM_Frame/" + name + "/plainSdl" + suffix,
                [&screen, d](benchmark::State& s) { BM_FramePlainSdl(s, screen, d); });
        }
    }
    // Interleaved unless the command line says otherwise: benchmark would run the repetitions of
    // one case back to back, so a slow minute of the machine would land on one case only.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    const bool chosen = std::any_of(argv, argv + argc, [](const char* argument) {
        return std::string_view(argument).starts_with("--benchmark_enable_random_interleaving");
    });
    // Built front to back: inserting into the copied list makes GCC 12 at -O2 see a null source
    // in the move it inlines (-Wnull-dereference), though argv always holds the program's name.
    std::vector<char*> arguments;
    arguments.reserve(static_cast<std::size_t>(argc) + 1);
    arguments.push_back(argv[0]);
    if (!chosen) {
        arguments.push_back(interleave);
    }
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
