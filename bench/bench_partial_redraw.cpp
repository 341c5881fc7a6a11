// What drawing only the changed tiles costs against drawing the frame whole, on the game's own
// screens: each screen is played headless at rest (nothing touched) and during a drag (a finger
// moving over it), 120 consecutive frames of each kept as draw lists with their pictures, at one
// and two pixels a point. Each case draws its frames in order, forth and back (0, 1, ..., 119,
// 118, ..., 1, then 0 again), so every frame follows the frame the game drew before it:
//   <screen>/<state>/d<N>/partial  the frames as the game draws them, only the changed tiles
//   <screen>/<state>/d<N>/whole    the same frames, each drawn whole: the baseline
// The cases run in rounds, shuffled within each round; a figure is the median of the rounds with
// the fastest and slowest round as its spread, and the ratio partial / whole is taken round by
// round. Before the timing every frame of the partial run is held to the same frame drawn whole,
// byte for byte, and the pixels that really changed between frames are counted beside the share
// of the canvas drawn again (median and mean over the frames), with the tiles drawn again though
// not one of their pixels changed (median).
//
//   bench_partial_redraw [--rounds=N] [--seconds=S] [--only=TEXT]
// (7 rounds of at least 0.1 s a case unless told, never fewer than 5; --only keeps the screens and
// states whose names, such as spa/drag/d2, hold TEXT)

#include "BusiestScreens.hpp"
#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/compositor/CompositorRenderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 120;

std::string assetDir() {
    return std::string(LUMI_BINARY_DIR) + "/resources";
}

using busiest::Screen;
using busiest::screens;

/// Consecutive frames of one screen in one state, with their pictures held so they outlive it.
struct Recording {
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::vector<engine::FrameDrawList> lists;
    std::vector<engine::RefPtr<engine::Texture>> pictures;
};

bool drivesItsOwnDrag(const Screen& screen) {
    // These screens' busiest frames are a finger at work already: the mask rubbed on, a list
    // swung.
    const std::string name = screen.name;
    return name == "spa" || name == "makeup" || name == "dressup";
}

Recording record(const Screen& screen, bool drag, float density) {
    Recording out;
    screenSize = kDesignSize;
    engine::HeadlessOptions options;
    options.designSize = kDesignSize;
    options.assetRoot = assetDir();
    out.driver = std::make_unique<engine::HeadlessDriver>(std::move(options));
    out.driver->director().getTextureCache().setDensity(density);
    out.driver->runScene(screen.make());
    engine::HeadlessDriver& d = *out.driver;
    std::function<void(long)> frame;
    if (!drag) {
        // At rest: the screen settled (the splash before it hands over), then left alone.
        if (std::string(screen.name) == "splash") {
            d.advance(0.5);
        } else if (std::string(screen.name) == "settings") {
            screen.settle(d);
        } else {
            d.advance(6.0);
        }
        frame = [&d](long) { d.step(); };
    } else if (drivesItsOwnDrag(screen)) {
        screen.settle(d);
        frame = [&d, &screen](long f) { screen.frame(d, f); };
    } else {
        // A finger going round a circle of 150 points in the middle of the screen, a turn every
        // two seconds.
        screen.settle(d);
        const engine::Vec2 centre{kDesignSize.width / 2.0f, kDesignSize.height / 2.0f};
        d.touchDown({centre.x + 150.0f, centre.y});
        frame = [&d, centre](long f) {
            const double angle = static_cast<double>(f) * engine::kStepSeconds * 3.14159265;
            d.touchMove({centre.x + 150.0f * static_cast<float>(std::cos(angle)),
                         centre.y + 150.0f * static_cast<float>(std::sin(angle))});
        };
    }
    for (long f = 0; f < kFrames; ++f) {
        frame(f);
        out.lists.push_back(d.director().lastDrawList());
        for (const engine::DrawQuad& quad : out.lists.back().quads) {
            if (quad.texture != nullptr) {
                out.pictures.emplace_back(const_cast<engine::Texture*>(quad.texture));
            }
        }
    }
    return out;
}

/// Frame indices forth and back: each follows one the game drew just before or just after it.
std::vector<std::size_t> forthAndBack(std::size_t count) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < count; ++i) {
        order.push_back(i);
    }
    for (std::size_t i = count - 2; i >= 1; --i) {
        order.push_back(i);
    }
    return order;
}

struct Case {
    std::string name;
    std::function<void()> run;
    std::vector<double> milliseconds; ///< one a round: the mean time of one frame in that round
};

double timeRound(const std::function<void()>& run, double seconds, double framesARun) {
    using Clock = std::chrono::steady_clock;
    long runs = 0;
    const Clock::time_point start = Clock::now();
    Clock::time_point now = start;
    while (std::chrono::duration<double>(now - start).count() < seconds || runs < 2) {
        run();
        ++runs;
        now = Clock::now();
    }
    return std::chrono::duration<double, std::milli>(now - start).count() /
           (static_cast<double>(runs) * framesARun);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

double mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double value : values) {
        sum += value;
    }
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

std::vector<std::uint8_t> canvasBytes(engine::compositor::CompositorRenderer& renderer) {
    const std::span<const std::uint8_t> bytes = renderer.pixels();
    return {bytes.begin(), bytes.end()};
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 7;
    double seconds = 0.1;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--rounds=", 0) == 0) {
            rounds = std::max(5, std::stoi(argument.substr(9)));
        } else if (argument.rfind("--seconds=", 0) == 0) {
            seconds = std::stod(argument.substr(10));
        } else if (argument.rfind("--only=", 0) == 0) {
            only = argument.substr(7);
        } else {
            std::fprintf(stderr, "usage: %s [--rounds=N] [--seconds=S] [--only=TEXT]\n", argv[0]);
            return 1;
        }
    }
    if (!std::filesystem::exists(assetDir() + "/manifest.json")) {
        std::fprintf(stderr, "the generated art is missing: build the lumirelle_assets target first\n");
        return 1;
    }

    std::vector<std::unique_ptr<Recording>> recordings;
    std::vector<std::unique_ptr<engine::compositor::CompositorRenderer>> renderers;
    std::vector<Case> cases;
    std::vector<std::string> pairs; ///< the names the ratios are taken for, without /partial
    bool allExact = true;
    std::printf("%-28s %9s %9s %9s %9s %12s %6s\n", "frames", "drawn %", "drawn %", "changed %", "changed %",
                "tiles drawn", "exact");
    std::printf("%-28s %9s %9s %9s %9s %12s %6s\n", "", "(median)", "(mean)", "(median)", "(mean)",
                "unchanged", "");
    for (const Screen& screen : screens()) {
        for (const bool drag : {false, true}) {
            for (const float density : {1.0f, 2.0f}) {
                const std::string name = std::string(screen.name) + (drag ? "/drag" : "/rest") + "/d" +
                                         std::to_string(static_cast<int>(density));
                if (!only.empty() && name.find(only) == std::string::npos) {
                    continue;
                }
                recordings.push_back(std::make_unique<Recording>(record(screen, drag, density)));
                const Recording& rec = *recordings.back();
                // Untimed: the partial frames against the same frames drawn whole, and what changed.
                auto partial = engine::compositor::CompositorRenderer::create(kDesignSize, density);
                auto whole = engine::compositor::CompositorRenderer::create(kDesignSize, density);
                const std::vector<std::size_t> order = forthAndBack(rec.lists.size());
                std::vector<double> drawnShares, changedShares, idleTiles;
                std::vector<std::uint8_t> before;
                bool exact = true;
                for (std::size_t k = 0; k < order.size(); ++k) {
                    partial->render(rec.lists[order[k]]);
                    whole->redrawWholeNextFrame();
                    whole->render(rec.lists[order[k]]);
                    std::vector<std::uint8_t> now = canvasBytes(*whole);
                    exact = exact && canvasBytes(*partial) == now;
                    if (k == 0) {
                        before = std::move(now);
                        continue;
                    }
                    // Pixels that differ from the frame before, and the 32 x 32 tiles with none.
                    const int w = whole->pixelWidth();
                    const int h = whole->pixelHeight();
                    const int columns = (w + 31) / 32;
                    const int tileRows = (h + 31) / 32;
                    std::vector<std::uint8_t> tileChanged(static_cast<std::size_t>(columns * tileRows), 0);
                    std::size_t changed = 0;
                    const auto* a = reinterpret_cast<const std::uint32_t*>(before.data());
                    const auto* b = reinterpret_cast<const std::uint32_t*>(now.data());
                    for (int y = 0; y < h; ++y) {
                        for (int x = 0; x < w; ++x) {
                            const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                           static_cast<std::size_t>(x);
                            if (a[i] != b[i]) {
                                ++changed;
                                tileChanged[static_cast<std::size_t>(y / 32) *
                                                static_cast<std::size_t>(columns) +
                                            static_cast<std::size_t>(x / 32)] = 1;
                            }
                        }
                    }
                    const double share = partial->lastFrameStats().redrawnShare;
                    const auto tiles = static_cast<double>(columns * tileRows);
                    const double tilesChanged =
                        static_cast<double>(std::count(tileChanged.begin(), tileChanged.end(), 1));
                    drawnShares.push_back(100.0 * share);
                    changedShares.push_back(100.0 * static_cast<double>(changed) /
                                            (static_cast<double>(w) * h));
                    // Tiles drawn again though not one of their pixels changed, in tiles.
                    idleTiles.push_back(std::max(0.0, share * tiles - tilesChanged));
                    before = std::move(now);
                }
                allExact = allExact && exact;
                std::printf("%-28s %9.2f %9.2f %9.3f %9.3f %12.0f %6s\n", name.c_str(), median(drawnShares),
                            mean(drawnShares), median(changedShares), mean(changedShares), median(idleTiles),
                            exact ? "yes" : "NO");
                // The timed renderers start from the frame before the sequence's first.
                for (const bool drawWhole : {false, true}) {
                    renderers.push_back(engine::compositor::CompositorRenderer::create(kDesignSize, density));
                    engine::compositor::CompositorRenderer* renderer = renderers.back().get();
                    renderer->render(rec.lists[1]);
                    const Recording* recording = &rec;
                    cases.push_back({name + (drawWhole ? "/whole" : "/partial"),
                                     [renderer, recording, order, drawWhole] {
                                         for (const std::size_t index : order) {
                                             if (drawWhole) {
                                                 renderer->redrawWholeNextFrame();
                                             }
                                             renderer->render(recording->lists[index]);
                                         }
                                     },
                                     {}});
                }
                pairs.push_back(name);
            }
        }
    }
    const double framesARun = static_cast<double>(2 * kFrames - 2);
    std::vector<std::size_t> order(cases.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::mt19937 shuffle(31);
    for (int round = 0; round < rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (const std::size_t index : order) {
            cases[index].milliseconds.push_back(timeRound(cases[index].run, seconds, framesARun));
        }
    }

    std::printf("\n%-30s %10s %10s %10s   (a frame, %d rounds)\n", "case", "median ms", "min", "max", rounds);
    std::map<std::string, const Case*> byName;
    for (const Case& c : cases) {
        byName[c.name] = &c;
        std::printf("%-30s %10.4f %10.4f %10.4f\n", c.name.c_str(), median(c.milliseconds),
                    *std::min_element(c.milliseconds.begin(), c.milliseconds.end()),
                    *std::max_element(c.milliseconds.begin(), c.milliseconds.end()));
    }
    std::printf("\n%-30s %10s %10s %10s   (partial / whole in each round)\n", "ratio", "median", "min",
                "max");
    for (const std::string& name : pairs) {
        if (byName.count(name + "/partial") == 0 || byName.count(name + "/whole") == 0) {
            continue;
        }
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            const auto r = static_cast<std::size_t>(round);
            ratios.push_back(byName[name + "/partial"]->milliseconds[r] /
                             byName[name + "/whole"]->milliseconds[r]);
        }
        std::printf("%-30s %10.3f %10.3f %10.3f\n", (name + " partial / whole").c_str(), median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
    }
    if (!allExact) {
        std::printf("\nA partial frame differed from the same frame drawn whole.\n");
        return 1;
    }
    return 0;
}
