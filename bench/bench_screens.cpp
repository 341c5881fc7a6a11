// Every screen of the game with its own art, each beside a plain SDL program doing the same work:
//   BM_StartUp/game         a director with the SDL software renderer starts, the splash is built
//                           and its first frame drawn, every picture read and decoded (a cold
//                           texture cache);
//   BM_StartUp/plainSdl     a software renderer made, the same pictures read with SDL_image,
//                           turned into textures and drawn once;
//   BM_Build/<screen>/warm  building the screen's scene with every picture already cached;
//   BM_Build/<screen>/cold  the same with the cache emptied first;
//   BM_Load/<screen>/plainSdl  reading and uploading the screen's pictures with SDL_image alone;
//   BM_Frame/<screen>/game  one whole fixed step of the screen at its busiest (touches, actions,
//                           particles, drawing every quad with the software renderer);
//   BM_Frame/<screen>/plainSdl  a plain SDL loop drawing the same sprites: the quads of that
//                           screen's last frame, each with the best SDL call for it.
// Busiest: the home screen and carousel in their endless motion, the spa with a mask being rubbed
// on, makeup and dress-up with a finger swinging a list, the settings panel open over dress-up.

#include "BusiestScreens.hpp"
#include "activities/dressup/Dress_up.hpp"
#include "activities/makeup/Makup_up.hpp"
#include "activities/spa/spa_View.hpp"
#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/backends/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/ui/ScrollView.hpp"
#include "screens/Level_Screen.hpp"
#include "screens/Main_Screen.hpp"
#include "screens/SplashScreen.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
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
            if (SDL_Surface* image = IMG_Load((assetDir() + "/" + picture).c_str())) {
                textures.push_back(SDL_CreateTextureFromSurface(renderer, image));
                SDL_FreeSurface(image);
            }
        }
        SDL_RenderClear(renderer);
        for (SDL_Texture* texture : textures) {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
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
            if (SDL_Surface* image = IMG_Load((assetDir() + "/" + picture).c_str())) {
                textures.push_back(SDL_CreateTextureFromSurface(renderer, image));
                SDL_FreeSurface(image);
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

void BM_FrameGame(benchmark::State& state, const Screen& screen) {
    if (!artPresent(state)) {
        return;
    }
    auto driver = makeDriver(true);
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
        screen.frame(*driver, frame++);
    }
    const auto& stats =
        dynamic_cast<engine::sdl::SdlRenderer&>(driver->director().getRenderer()).lastFrameStats();
    state.counters["quads"] = static_cast<double>(driver->director().lastDrawList().quads.size());
    state.counters["copies"] = stats.copies;
}

// The same sprites drawn by hand: each quad of a frame of the screen, from a texture made once
// in the target's own format, placed with SDL_RenderCopyF (SDL_RenderCopyExF when it turns).
class PlainReplay {
public:
    explicit PlainReplay(const engine::FrameDrawList& list) : list_(list) {
        target_ = makeDesignSurface();
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        for (const engine::DrawQuad& quad : list_.quads) {
            if (quad.texture == nullptr || textures_.count(quad.texture) != 0) {
                continue;
            }
            const engine::Image& image = quad.texture->image();
            SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                                     SDL_TEXTUREACCESS_STATIC, image.width, image.height);
            SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
            // A picture without a single see-through pixel is copied, not blended.
            bool opaque = true;
            for (std::size_t i = 3; i < image.pixels.size() && opaque; i += 4) {
                opaque = image.pixels[i] == 255;
            }
            SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            textures_[quad.texture] = texture;
        }
    }
    ~PlainReplay() {
        for (auto& [key, texture] : textures_) {
            SDL_DestroyTexture(texture);
        }
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    void frame() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const engine::DrawQuad& quad : list_.quads) {
            const engine::AffineTransform& t = quad.transform;
            const float sx = std::hypot(t.a, t.b);
            const float sy = std::hypot(t.c, t.d);
            const engine::Vec2 centre = t.apply({quad.size.width * 0.5f, quad.size.height * 0.5f});
            const float w = quad.size.width * sx;
            const float h = quad.size.height * sy;
            const SDL_FRect dst{centre.x - w * 0.5f, kDesignSize.height - centre.y - h * 0.5f, w, h};
            if (quad.clipped) {
                const SDL_Rect clip{
                    static_cast<int>(quad.clip.origin.x),
                    static_cast<int>(kDesignSize.height - quad.clip.origin.y - quad.clip.size.height),
                    static_cast<int>(quad.clip.size.width), static_cast<int>(quad.clip.size.height)};
                SDL_RenderSetClipRect(renderer_, &clip);
            }
            const auto alpha = static_cast<Uint8>(quad.color.a * 255.0f);
            if (quad.texture == nullptr) {
                SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(quad.color.r * 255.0f),
                                       static_cast<Uint8>(quad.color.g * 255.0f),
                                       static_cast<Uint8>(quad.color.b * 255.0f), alpha);
                SDL_RenderFillRectF(renderer_, &dst);
            } else {
                SDL_Texture* texture = textures_[quad.texture];
                SDL_SetTextureAlphaMod(texture, alpha);
                if (alpha < 255) {
                    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                }
                const SDL_Rect source{
                    static_cast<int>(quad.source.origin.x), static_cast<int>(quad.source.origin.y),
                    static_cast<int>(quad.source.size.width), static_cast<int>(quad.source.size.height)};
                const double degrees =
                    -std::atan2(static_cast<double>(t.b), static_cast<double>(t.a)) * 180.0 / M_PI;
                if (std::fabs(degrees) < 0.01 && !quad.flipX && !quad.flipY) {
                    SDL_RenderCopyF(renderer_, texture, &source, &dst);
                } else {
                    const int flip =
                        (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
                    SDL_RenderCopyExF(renderer_, texture, &source, &dst, degrees, nullptr,
                                      static_cast<SDL_RendererFlip>(flip));
                }
            }
            if (quad.clipped) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
        }
        SDL_RenderFlush(renderer_);
        benchmark::DoNotOptimize(target_->pixels);
    }

private:
    const engine::FrameDrawList& list_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<const engine::Texture*, SDL_Texture*> textures_;
};

void BM_FramePlainSdl(benchmark::State& state, const Screen& screen) {
    if (!artPresent(state)) {
        return;
    }
    auto driver = makeDriver(true);
    driver->runScene(screen.make());
    screen.settle(*driver);
    screen.frame(*driver, 0);
    const engine::FrameDrawList list = driver->director().lastDrawList();
    PlainReplay replay(list);
    for (auto _ : state) {
        replay.frame();
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}

} // namespace

int main(int argc, char** argv) {
    const auto add = [](const std::string& name, std::function<void(benchmark::State&)> run) {
        benchmark::RegisterBenchmark(name.c_str(), std::move(run))->Unit(benchmark::kMillisecond);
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
        add("BM_Frame/" + name + "/game", [&screen](benchmark::State& s) { BM_FrameGame(s, screen); });
        add("BM_Frame/" + name + "/plainSdl",
            [&screen](benchmark::State& s) { BM_FramePlainSdl(s, screen); });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
