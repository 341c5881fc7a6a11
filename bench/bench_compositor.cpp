// The compositor against plain SDL on the game's own screens: each screen is played headless to
// its busiest (as bench_screens.cpp plays it), the frame with the most quads kept, and that one
// draw list drawn again and again by
//   <screen>/plainSdl       a plain SDL program drawing the same sprites with SDL's software
//                           renderer as a careful SDL programmer would (PlainSdlReplay.hpp),
//                           768 x 1024: the baseline
//   <screen>/sdl            the engine's SdlRenderer, 768 x 1024 (the renderer the game drew with
//                           before the compositor)
//   <screen>/compositor     CompositorRenderer at one pixel a point, 768 x 1024
//   <screen>/plainSdl@2x    the plain SDL program at 1536 x 2048 with the pictures of density 2
//   <screen>/compositor@2x  CompositorRenderer at two pixels a point, 1536 x 2048, the same pictures
// and the floor of a frame on this machine, what moving a screen's bytes costs, measured in the
// same rounds:
//   floor/plainLoop         one full-screen 768 x 1024 premultiplied blend of a picture soft in
//                           every pixel by a plain C++ loop the compiler vectorises (built for the
//                           widest vectors this processor has), in a tight loop
//   floor/memcpy            one full-screen copy of the same pixels with memcpy
//   floor/kernelOver        the same blend with the compositor's fastest kernel set (named in the
//                           output), for comparison only
// A frame's floor is the plain loop's blend times the screens of pixels the frame's pictures
// cover, counted from the draw list (each quad's area on the canvas, inside its clip, from the
// last opaque picture over the whole canvas on, a quad of no opacity left out), not from what
// the compositor writes; "<screen>/compositor / frame floor" is the compositor's time over it,
// round by round.
// Every case is timed in rounds, the cases of a round in a shuffled order so a slow stretch of the
// machine falls on all alike; each reports the median of its rounds and their spread (the fastest
// and the slowest round), then the ratios of one case to another, round by round.
//
//   bench_compositor [--rounds=N] [--seconds=S] [--only=TEXT]
// (7 rounds of at least 0.2 s a case unless told, never fewer than 5; --only keeps the cases whose
// names hold TEXT)

#include "BusiestScreens.hpp"
#include "PlainSdlReplay.hpp"
#include "activities/dressup/Dress_up.hpp"
#include "activities/makeup/Makup_up.hpp"
#include "activities/spa/spa_View.hpp"
#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/compositor/CompositorRenderer.hpp"
#include "engine/compositor/PixelArithmetic.hpp"
#include "engine/compositor/PixelKernels.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/ui/ScrollView.hpp"
#include "floor/PlainFloor.hpp"
#include "screens/Level_Screen.hpp"
#include "screens/Main_Screen.hpp"
#include "screens/SplashScreen.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string assetDir() {
    return std::string(LUMI_BINARY_DIR) + "/resources";
}

// --- the screens at their busiest (the same play as bench_screens.cpp) -------------------------

using busiest::Screen;
using busiest::screens;

/// A screen's busiest frame: the draw list with the most quads in its first two seconds of play,
/// with its pictures held so they outlive the screen.
struct BusiestFrame {
    std::unique_ptr<engine::HeadlessDriver> driver;
    engine::FrameDrawList list;
    std::vector<engine::RefPtr<engine::Texture>> pictures;
};

BusiestFrame busiestFrameOf(const Screen& screen, float density) {
    BusiestFrame busiest;
    screenSize = kDesignSize;
    engine::HeadlessOptions options;
    options.designSize = kDesignSize;
    options.assetRoot = assetDir();
    // No pixels while playing: the draw list is what is kept.
    busiest.driver = std::make_unique<engine::HeadlessDriver>(std::move(options));
    // A screen of two pixels a point draws the pictures made at twice the density, as a window on
    // such a screen does.
    busiest.driver->director().getTextureCache().setDensity(density);
    busiest.driver->runScene(screen.make());
    screen.settle(*busiest.driver);
    for (long frame = 0; frame < 120; ++frame) {
        screen.frame(*busiest.driver, frame);
        const engine::FrameDrawList& list = busiest.driver->director().lastDrawList();
        if (list.quads.size() > busiest.list.quads.size()) {
            busiest.list = list;
            for (const engine::DrawQuad& quad : list.quads) {
                if (quad.texture != nullptr) {
                    busiest.pictures.emplace_back(const_cast<engine::Texture*>(quad.texture));
                }
            }
        }
    }
    return busiest;
}

// --- timing --------------------------------------------------------------------------------------

struct Case {
    std::string name;
    std::function<void()> run;
    std::vector<double> milliseconds; ///< one a round: the mean time of one run in that round
};

double timeRound(const std::function<void()>& run, double seconds) {
    using Clock = std::chrono::steady_clock;
    long runs = 0;
    const Clock::time_point start = Clock::now();
    Clock::time_point now = start;
    while (std::chrono::duration<double>(now - start).count() < seconds || runs < 3) {
        run();
        ++runs;
        now = Clock::now();
    }
    return std::chrono::duration<double, std::milli>(now - start).count() / static_cast<double>(runs);
}

/// The share of pixels where any channel of the plain SDL target (ARGB8888) and a renderer's
/// read-back (straight RGBA) are more than `levels` apart; 1 when their sizes differ.
double shareDiffering(const SDL_Surface& target, const engine::Image& image, int levels) {
    if (target.w != image.width || target.h != image.height) {
        return 1.0;
    }
    std::size_t differing = 0;
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(target.pixels) + static_cast<std::ptrdiff_t>(y) * target.pitch);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = row[x];
            const std::uint8_t* rgba = &image.pixels[image.offsetOf(x, y)];
            const int channels[4][2] = {{static_cast<int>((argb >> 16) & 0xffu), rgba[0]},
                                        {static_cast<int>((argb >> 8) & 0xffu), rgba[1]},
                                        {static_cast<int>(argb & 0xffu), rgba[2]},
                                        {static_cast<int>(argb >> 24), rgba[3]}};
            bool apart = false;
            for (const auto& pair : channels) {
                apart = apart || std::abs(pair[0] - pair[1]) > levels;
            }
            differing += apart ? 1 : 0;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(image.width) * image.height);
}

/// The area of the polygon `points` clipped to the rectangle [left, right) x [bottom, top).
double clippedArea(std::vector<engine::Vec2> points, float left, float bottom, float right, float top) {
    const auto clip = [&points](auto inside, auto cross) {
        std::vector<engine::Vec2> out;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const engine::Vec2 a = points[i];
            const engine::Vec2 b = points[(i + 1) % points.size()];
            if (inside(a)) {
                out.push_back(a);
            }
            if (inside(a) != inside(b)) {
                out.push_back(cross(a, b));
            }
        }
        points = std::move(out);
    };
    const auto atX = [](float x) {
        return [x](engine::Vec2 a, engine::Vec2 b) {
            return engine::Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
        };
    };
    const auto atY = [](float y) {
        return [y](engine::Vec2 a, engine::Vec2 b) {
            return engine::Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
        };
    };
    clip([left](engine::Vec2 p) { return p.x >= left; }, atX(left));
    clip([right](engine::Vec2 p) { return p.x <= right; }, atX(right));
    clip([bottom](engine::Vec2 p) { return p.y >= bottom; }, atY(bottom));
    clip([top](engine::Vec2 p) { return p.y <= top; }, atY(top));
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const engine::Vec2 a = points[i];
        const engine::Vec2 b = points[(i + 1) % points.size()];
        twice += static_cast<double>(a.x) * static_cast<double>(b.y) -
                 static_cast<double>(b.x) * static_cast<double>(a.y);
    }
    return std::abs(twice) / 2.0;
}

bool everyTexelOpaque(const engine::Texture& texture) {
    const engine::Image& image = texture.image();
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        if (image.pixels[i] != 255) {
            return false;
        }
    }
    return !image.pixels.empty();
}

/// The screens of pixels a frame's pictures cover, from its draw list alone: each quad's area on
/// the screen inside its clip, from the last opaque picture over the whole screen on (what is
/// under it never shows), leaving out quads of no opacity.
double screensCovered(const engine::FrameDrawList& list) {
    const float width = list.designSize.width;
    const float height = list.designSize.height;
    const auto cover = [&](const engine::DrawQuad& quad) {
        if (!(quad.color.a > 0.0f)) {
            return 0.0;
        }
        const engine::AffineTransform& t = quad.transform;
        std::vector<engine::Vec2> corners{t.apply({0.0f, 0.0f}), t.apply({quad.size.width, 0.0f}),
                                          t.apply({quad.size.width, quad.size.height}),
                                          t.apply({0.0f, quad.size.height})};
        float left = 0.0f;
        float bottom = 0.0f;
        float right = width;
        float top = height;
        if (quad.clipped) {
            left = std::max(left, quad.clip.origin.x);
            bottom = std::max(bottom, quad.clip.origin.y);
            right = std::min(right, quad.clip.origin.x + quad.clip.size.width);
            top = std::min(top, quad.clip.origin.y + quad.clip.size.height);
        }
        if (!(right > left && top > bottom)) {
            return 0.0;
        }
        return clippedArea(std::move(corners), left, bottom, right, top);
    };
    std::size_t first = 0;
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        const engine::DrawQuad& quad = list.quads[i];
        if (quad.texture != nullptr && !quad.clipped && quad.color.a >= 1.0f &&
            quad.blend != engine::BlendMode::Additive &&
            cover(quad) >= 0.9999 * static_cast<double>(width * height) && everyTexelOpaque(*quad.texture)) {
            first = i;
        }
    }
    double area = 0.0;
    for (std::size_t i = first; i < list.quads.size(); ++i) {
        area += cover(list.quads[i]);
    }
    return area / static_cast<double>(width * height);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 7;
    double seconds = 0.2;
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
    const engine::compositor::PixelKernels& best = engine::compositor::PixelKernels::best();
    std::printf("kernels: %.*s (the fastest set this processor runs)\n", static_cast<int>(best.name.size()),
                best.name.data());

    std::vector<BusiestFrame> frames;
    std::vector<Case> cases;
    // The screens of pixels each screen's busiest frame covers, counted from its draw list.
    std::map<std::string, double> screensOfPictures;
    std::vector<std::unique_ptr<engine::Renderer>> renderers;
    std::vector<std::unique_ptr<PlainSdlReplay>> replays;
    frames.reserve(2 * screens().size());
    for (const Screen& screen : screens()) {
        frames.push_back(busiestFrameOf(screen, 1.0f));
        const engine::FrameDrawList& list = frames.back().list;
        frames.push_back(busiestFrameOf(screen, 2.0f));
        const engine::FrameDrawList& list2x = frames.back().list;
        std::printf("%-9s busiest frame: %zu quads (%zu with the pictures of density 2)\n", screen.name,
                    list.quads.size(), list2x.quads.size());
        screensOfPictures[screen.name] = screensCovered(list);
        std::printf("%s pictures cover %.2f screens of pixels\n", screen.name,
                    screensOfPictures[screen.name]);
        renderers.push_back(engine::sdl::SdlRenderer::create(kDesignSize));
        renderers.push_back(engine::compositor::CompositorRenderer::create(kDesignSize, 1.0f));
        renderers.push_back(engine::compositor::CompositorRenderer::create(kDesignSize, 2.0f));
        const struct {
            const char* kind;
            const engine::FrameDrawList* list;
        } kinds[] = {{"sdl", &list}, {"compositor", &list}, {"compositor@2x", &list2x}};
        for (const auto& [kind, drawn, pixelsPerPoint] :
             {std::tuple{"plainSdl", &list, 1.0f}, std::tuple{"plainSdl@2x", &list2x, 2.0f}}) {
            replays.push_back(std::make_unique<PlainSdlReplay>(*drawn, pixelsPerPoint));
            PlainSdlReplay* replay = replays.back().get();
            if (!replay->ready()) {
                std::fprintf(stderr, "plain SDL: %s\n", SDL_GetError());
                return 1;
            }
            replay->frame();
            const PlainSdlReplay::Counts& counts = replay->counts();
            std::printf(
                "  %-14s %d pictures copied, %d blended (%d of them turned), %d filled, %d skipped%s\n", kind,
                counts.copied, counts.blended, counts.turned, counts.filled, counts.skipped,
                counts.cleared ? ", the target cleared first" : "");
            cases.push_back({std::string(screen.name) + "/" + kind, [replay] { replay->frame(); }, {}});
        }
        for (std::size_t k = 0; k < 3; ++k) {
            engine::Renderer* renderer = renderers[renderers.size() - 3 + k].get();
            const engine::FrameDrawList* drawn = kinds[k].list;
            renderer->render(*drawn); // pictures uploaded or stored once, outside the timing
            if (const auto* compositor = dynamic_cast<engine::compositor::CompositorRenderer*>(renderer)) {
                const auto& stats = compositor->lastFrameStats();
                if (kinds[k].list == &list) {
                    std::printf("%s/compositor writes %.2f screens of pixels\n", screen.name,
                                static_cast<double>(stats.pixelsWritten) / (768.0 * 1024.0));
                }
                std::printf("  %-14s %d quads one-to-one, %d sampled, %d filled, %d skipped%s\n",
                            kinds[k].kind, stats.oneToOne, stats.sampled, stats.filled, stats.skipped,
                            stats.cleared ? ", the canvas cleared first" : "");
            }
            cases.push_back({std::string(screen.name) + "/" + kinds[k].kind,
                             [renderer, drawn] {
                                 // The same list every time: without this it would be drawn once.
                                 renderer->redrawWholeNextFrame();
                                 renderer->render(*drawn);
                             },
                             {}});
        }
        // The baseline must draw the same picture, or its time says nothing.
        for (std::size_t k = 1; k < 3; ++k) {
            engine::Image drawn;
            if (renderers[renderers.size() - 3 + k]->readPixels(drawn)) {
                const PlainSdlReplay& replay = *replays[replays.size() - 2 + (k - 1)];
                std::printf("  %-14s vs %s: %.2f%% of the pixels differ by more than 16 levels\n",
                            kinds[k].kind, k == 1 ? "plainSdl" : "plainSdl@2x",
                            100.0 * shareDiffering(*replay.target(), drawn, 16));
            }
        }
    }

    // The floor: one full-screen blend of a picture soft in every pixel by a plain loop, and a
    // full-screen copy; the compositor's own kernels on the same pixels beside them.
    const std::size_t screenPixels = 768u * 1024u;
    std::vector<std::uint32_t> soft(screenPixels);
    std::vector<std::uint32_t> canvas(screenPixels, 0xff336699u);
    std::mt19937 random(11);
    for (std::uint32_t& pixel : soft) {
        const auto alpha = static_cast<std::uint32_t>(1 + random() % 254);
        pixel =
            engine::compositor::packPixel(static_cast<std::uint32_t>(random() % 256) * alpha / 255,
                                          static_cast<std::uint32_t>(random() % 256) * alpha / 255,
                                          static_cast<std::uint32_t>(random() % 256) * alpha / 255, alpha);
    }
    cases.push_back(
        {"floor/plainLoop", [&] { plainfloor::over(canvas.data(), soft.data(), screenPixels); }, {}});
    std::vector<std::uint32_t> copied(screenPixels);
    cases.push_back({"floor/memcpy",
                     [&] { std::memcpy(copied.data(), soft.data(), screenPixels * sizeof(std::uint32_t)); },
                     {}});
    cases.push_back({"floor/kernelOver", [&] { best.over(canvas.data(), soft.data(), screenPixels); }, {}});

    if (!only.empty()) {
        std::erase_if(cases, [&only](const Case& c) { return c.name.find(only) == std::string::npos; });
    }
    std::vector<std::size_t> order(cases.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::mt19937 shuffle(29);
    for (int round = 0; round < rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (std::size_t index : order) {
            cases[index].milliseconds.push_back(timeRound(cases[index].run, seconds));
        }
    }

    std::printf("\n%-24s %10s %10s %10s   (%d rounds)\n", "case", "median ms", "min", "max", rounds);
    for (const Case& c : cases) {
        const double m = median(c.milliseconds);
        std::printf("%-24s %10.3f %10.3f %10.3f\n", c.name.c_str(), m,
                    *std::min_element(c.milliseconds.begin(), c.milliseconds.end()),
                    *std::max_element(c.milliseconds.begin(), c.milliseconds.end()));
    }
    // Ratios round by round: the two cases of a round ran minutes apart at most, under the same
    // load, so their ratio is steadier than either time.
    std::map<std::string, const Case*> byName;
    for (const Case& c : cases) {
        byName[c.name] = &c;
    }
    std::printf("\n%-46s %10s %10s %10s   (the ratio in each round)\n", "ratio", "median", "min", "max");
    const auto ratio = [&byName, rounds](const std::string& over, const std::string& under) {
        if (byName.count(over) == 0 || byName.count(under) == 0) {
            return;
        }
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            const auto r = static_cast<std::size_t>(round);
            ratios.push_back(byName[over]->milliseconds[r] / byName[under]->milliseconds[r]);
        }
        std::printf("%-46s %10.2f %10.2f %10.2f\n", (over + " / " + under).c_str(), median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
    };
    // A frame's floor is the plain loop's blend times the screens of pixels the frame's pictures
    // cover: what moving its pictures' bytes through a blend would cost at best.
    const auto overFrameFloor = [&byName, rounds, &screensOfPictures](const std::string& name) {
        const std::string over = name + "/compositor";
        if (byName.count(over) == 0 || byName.count("floor/plainLoop") == 0) {
            return;
        }
        const double screensOfPixels = screensOfPictures[name];
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            const auto r = static_cast<std::size_t>(round);
            ratios.push_back(byName[over]->milliseconds[r] /
                             (screensOfPixels * byName["floor/plainLoop"]->milliseconds[r]));
        }
        std::printf("%-46s %10.2f %10.2f %10.2f\n", (over + " / frame floor").c_str(), median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
    };
    for (const Screen& screen : screens()) {
        const std::string name = screen.name;
        overFrameFloor(name);
        ratio(name + "/plainSdl", name + "/compositor");
        ratio(name + "/sdl", name + "/compositor");
        ratio(name + "/compositor", "floor/plainLoop");
        ratio(name + "/plainSdl@2x", name + "/compositor@2x");
    }
    ratio("floor/kernelOver", "floor/plainLoop");
    ratio("floor/memcpy", "floor/plainLoop");
    return 0;
}
