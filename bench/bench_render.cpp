// One frame of 1,000 moving, alpha-blended sprites (a quarter of them turning) at 768 x 1024,
// three ways in one program:
//   BM_EngineFrame/compositor  the engine's whole fixed step (node updates, visit, draw list) drawn
//                              by its own CompositorRenderer;
//   BM_EngineFrame/sdl         the same drawn by its SdlRenderer (SDL's software renderer);
//   BM_PlainSdlFrame           a hand-written SDL loop moving the same sprites and drawing each with
//                              SDL's software renderer and the best SDL call (SDL_RenderCopyF, or
//                              SDL_RenderCopyExF for the turning ones), the picture in the target's
//                              own format.
// The figures are the interleaved ones printed at the end: 7 rounds, each of 60 frames of every side
// taken in turns; a side's figure is the median of its rounds' medians, its spread the fastest and
// slowest round, and the ratio engine / plain SDL is taken round by round.
#include "engine/compositor/CompositorRenderer.hpp"
#include "engine/null/HeadlessPlatform.hpp"
#include "engine/null/SilentAudioBackend.hpp"
#include "engine/pictures/PngTiffCodec.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/View.hpp"
#include "engine/sdl/SdlRenderer.hpp"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSprites = 1000;
constexpr int kSpriteSize = 48;
// An engine benchmark knows nothing of the game: its surface is its own, a portrait screen of the
// size a tablet game draws on.
constexpr engine::Size kSurface{768.0f, 1024.0f};
constexpr float kWidth = kSurface.width;
constexpr float kHeight = kSurface.height;
constexpr double kFrame = engine::kStepSeconds;

// A white disc with a soft rim: every sprite blends.
engine::Image discImage() {
    engine::Image image;
    image.width = kSpriteSize;
    image.height = kSpriteSize;
    image.pixels.resize(static_cast<std::size_t>(kSpriteSize * kSpriteSize * 4));
    const float r = kSpriteSize * 0.5f;
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            const float alpha = std::fmin(std::fmax((1.0f - d) * 3.0f, 0.0f), 1.0f);
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y * kSpriteSize + x) * 4];
            p[0] = static_cast<std::uint8_t>(120 + (x * 2));
            p[1] = static_cast<std::uint8_t>(200 - y);
            p[2] = 230;
            p[3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    }
    return image;
}

// Where sprite `i` is at time `t`: each drifts on its own small ellipse; every fourth one turns.
struct Pose {
    float x, y, degrees;
};
Pose poseAt(int i, double t) {
    const double phase = i * 0.61;
    const double speed = 0.5 + (i % 13) * 0.1;
    const float cx = 40.0f + static_cast<float>((i * 37) % 688);
    const float cy = 40.0f + static_cast<float>((i * 53) % 944);
    const float x = cx + 30.0f * static_cast<float>(std::cos(phase + speed * t));
    const float y = cy + 20.0f * static_cast<float>(std::sin(phase + speed * t));
    const float degrees = i % 4 == 0 ? static_cast<float>(std::fmod(i * 7.0 + 90.0 * t, 360.0)) : 0.0f;
    return {x, y, degrees};
}

// A sprite that moves itself along its pose every frame.
class DriftingSprite : public engine::Sprite {
public:
    static DriftingSprite* create(engine::Texture* texture, int index) {
        auto* sprite = new DriftingSprite();
        sprite->initWithTexture(texture);
        sprite->autorelease();
        sprite->index_ = index;
        sprite->scheduleUpdate();
        return sprite;
    }
    void update(float dt) override {
        time_ += static_cast<double>(dt);
        const Pose pose = poseAt(index_, time_);
        setPosition(pose.x, pose.y);
        setRotation(pose.degrees);
    }

private:
    int index_ = 0;
    double time_ = 0.0;
};

enum class EngineRenderer { Compositor, Sdl };

// The engine side: a director with one of its renderers running a scene of drifting sprites.
struct EngineSide {
    explicit EngineSide(EngineRenderer kind) {
        engine::EngineServices services;
        services.platform = std::make_unique<engine::HeadlessPlatform>(".", ".");
        if (kind == EngineRenderer::Compositor) {
            services.renderer = engine::compositor::CompositorRenderer::create({kWidth, kHeight});
        } else {
            services.renderer = engine::sdl::SdlRenderer::create({kWidth, kHeight});
        }
        services.audio = std::make_unique<engine::SilentAudioBackend>();
        services.pictures = std::make_unique<engine::PngTiffCodec>();
        director = engine::Director::start(std::move(services));
        director->setOpenGLView(engine::View::create("bench", kSurface));
        engine::Scene* scene = engine::Scene::create();
        engine::Texture* texture = engine::Texture::createFromImage(discImage(), "bench:disc", false);
        for (int i = 0; i < kSprites; ++i) {
            scene->addChild(DriftingSprite::create(texture, i));
        }
        director->runWithScene(scene);
        director->mainLoop(kFrame); // uploads the texture
    }
    ~EngineSide() { engine::Director::destroyInstance(); }
    void frame() {
        // Drawn whole, as the plain loop draws: a thousand moving sprites change nearly every
        // tile anyway, and the comparison must not hinge on the ones they leave.
        director->getRenderer().redrawWholeNextFrame();
        director->mainLoop(kFrame);
    }

    engine::Director* director = nullptr;
};

// The plain side: the same sprites moved by hand and drawn with the best SDL call for each.
struct PlainSide {
    PlainSide() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kWidth), static_cast<int>(kHeight), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        // The texture in the surface's own format, the fastest blit SDL has.
        const engine::Image image = discImage();
        std::vector<std::uint8_t> converted(image.pixels.size());
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_ABGR8888, image.pixels.data(),
                          image.width * 4, SDL_PIXELFORMAT_ARGB8888, converted.data(), image.width * 4);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width,
                                    image.height);
        SDL_UpdateTexture(texture, nullptr, converted.data(), image.width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        poses.resize(kSprites);
    }
    ~PlainSide() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void frame() {
        time += kFrame;
        for (int i = 0; i < kSprites; ++i) {
            poses[static_cast<std::size_t>(i)] = poseAt(i, time);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Pose& pose : poses) {
            const SDL_FRect dst{std::round(pose.x - kSpriteSize * 0.5f),
                                std::round(kHeight - pose.y - kSpriteSize * 0.5f),
                                static_cast<float>(kSpriteSize), static_cast<float>(kSpriteSize)};
            if (pose.degrees == 0.0f) {
                SDL_RenderCopyF(renderer, texture, nullptr, &dst);
            } else {
                SDL_RenderCopyExF(renderer, texture, nullptr, &dst, static_cast<double>(pose.degrees),
                                  nullptr, SDL_FLIP_NONE);
            }
        }
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<Pose> poses;
    double time = 0.0;
};

void BM_EngineFrame(benchmark::State& state, EngineRenderer kind) {
    EngineSide side(kind);
    for (auto _ : state) {
        side.frame();
    }
    if (const auto* sdl = dynamic_cast<engine::sdl::SdlRenderer*>(&side.director->getRenderer())) {
        state.counters["copies"] = sdl->lastFrameStats().copies;
        state.counters["rotated"] = sdl->lastFrameStats().copiesEx;
        state.counters["triangles"] = sdl->lastFrameStats().geometry;
    }
}
BENCHMARK_CAPTURE(BM_EngineFrame, compositor, EngineRenderer::Compositor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_EngineFrame, sdl, EngineRenderer::Sdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainSdlFrame(benchmark::State& state) {
    PlainSide side;
    for (auto _ : state) {
        side.frame();
    }
}
BENCHMARK(BM_PlainSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

/// A figure's median over the rounds and its spread (the fastest and slowest round).
struct Spread {
    double median = 0.0;
    double low = 0.0;
    double high = 0.0;
};
Spread spreadOf(const std::vector<double>& rounds) {
    return {medianOf(rounds), *std::min_element(rounds.begin(), rounds.end()),
            *std::max_element(rounds.begin(), rounds.end())};
}

// The three frames taken in turns, so a busy machine slows all alike: in each round, the median of
// its frames for every side.
void interleaved(int rounds, int framesARound) {
    EngineSide compositorSide(EngineRenderer::Compositor);
    EngineSide sdlSide(EngineRenderer::Sdl);
    PlainSide plainSide;
    std::vector<double> compositorRounds, sdlRounds, plainRounds, compositorRatios, sdlRatios;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> compositorTimes, sdlTimes, plainTimes;
        for (int i = 0; i < framesARound; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            compositorSide.frame();
            const auto t1 = std::chrono::steady_clock::now();
            sdlSide.frame();
            const auto t2 = std::chrono::steady_clock::now();
            plainSide.frame();
            const auto t3 = std::chrono::steady_clock::now();
            compositorTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            sdlTimes.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            plainTimes.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        }
        compositorRounds.push_back(medianOf(compositorTimes));
        sdlRounds.push_back(medianOf(sdlTimes));
        plainRounds.push_back(medianOf(plainTimes));
        compositorRatios.push_back(compositorRounds.back() / plainRounds.back());
        sdlRatios.push_back(sdlRounds.back() / plainRounds.back());
    }
    std::printf(
        "interleaved, %d rounds of %d frames each side; median of the rounds (fastest - slowest round):\n",
        rounds, framesARound);
    const auto line = [](const char* what, const Spread& s, const char* unit) {
        std::printf("  %-32s %8.3f %s (%.3f - %.3f)\n", what, s.median, unit, s.low, s.high);
    };
    line("engine, compositor", spreadOf(compositorRounds), "ms");
    line("engine, SdlRenderer", spreadOf(sdlRounds), "ms");
    line("plain SDL", spreadOf(plainRounds), "ms");
    line("engine compositor / plain SDL", spreadOf(compositorRatios), "x");
    line("engine SdlRenderer / plain SDL", spreadOf(sdlRatios), "x");
}

// Remembers each benchmark's time per iteration to print the ratio after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                seconds[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    int rounds = 7;
    // The rounds of the interleaved figures, at least 5: --rounds=N, before benchmark's own flags.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--rounds=")) {
            rounds = std::max(5, std::atoi(argv[i] + 9));
        } else {
            arguments.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto plain = reporter.seconds.find("BM_PlainSdlFrame");
    for (const char* engineSide : {"BM_EngineFrame/compositor", "BM_EngineFrame/sdl"}) {
        const auto engine = reporter.seconds.find(engineSide);
        if (engine != reporter.seconds.end() && plain != reporter.seconds.end() && plain->second > 0.0) {
            std::printf("%s / plain SDL, separate runs: %.3f\n", engineSide, engine->second / plain->second);
        }
    }
    interleaved(rounds, 60);
    benchmark::Shutdown();
    return 0;
}
