// The compositor's pixel kernels in WebAssembly, run by node: one whole screen at the tablet size
// (768 x 1024) blended row by row, with every set the browser build holds and the scalar set as a
// build without SIMD compiles it, the page's code before it had a SIMD set:
//   <picture>/<draw>/<set>
// <draw> is over, opacity (128) or tint (orange (255, 128, 0) at opacity 200), as in
// bench/bench_engine_kernels.cpp, and copy (memcpy, the same in every set). <picture> is "game",
// the screen filled with the game's pictures with alpha (the generated art of a native build,
// decoded by SDL_image), or "soft", every pixel partly covering, where no shortcut applies.
//
// Google Benchmark is not built for WebAssembly here: each case is timed with std::chrono over
// enough screens to take about 50 ms, nine times; the repetitions are interleaved in a shuffled
// order so a slow stretch of the machine falls on every case alike. Each case reports its median
// time a screen and the spread (min-max), and the median's ratio to the scalar set without SIMD.
//
//   node bench_web_kernels.js [resources folder]
#include "ScalarWithoutSimd.hpp"
#include "engine/compositor/PixelArithmetic.hpp"
#include "engine/compositor/PixelKernels.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::compositor::opacityMultiplier;
using engine::compositor::PixelKernels;
using engine::compositor::tintMultiplier;

constexpr int kWidth = 768;
constexpr int kHeight = 1024;
constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;
constexpr int kRepetitions = 9;
constexpr double kSampleSeconds = 0.05;

/// A premultiplied picture as uint32 pixels, alpha in the top byte.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

bool decode(const std::string& path, Picture& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w)],
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * sizeof(std::uint32_t));
    }
    SDL_FreeSurface(rgba);
    for (std::uint32_t& p : out.pixels) {
        const std::uint32_t a = engine::compositor::alphaOf(p);
        p = engine::compositor::packPixel((engine::compositor::channelOf(p, 0) * a + 127) / 255,
                                          (engine::compositor::channelOf(p, 1) * a + 127) / 255,
                                          (engine::compositor::channelOf(p, 2) * a + 127) / 255, a);
    }
    return true;
}

/// The game's pictures, as the native benchmark sorts them: those with any clear or soft pixel
/// are blended, the opaque ones are backgrounds. The contact sheets are the art's overview.
struct GameArt {
    std::vector<Picture> blended;
    std::vector<Picture> opaque;
};

GameArt loadArt(const std::string& folder) {
    GameArt art;
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 &&
                name.rfind("contact_sheet", 0) != 0) {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        Picture picture;
        if (!decode(folder + "/" + name, picture)) {
            continue;
        }
        const bool opaque = std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                        [](std::uint32_t p) { return (p >> 24) == 255; });
        (opaque ? art.opaque : art.blended).push_back(std::move(picture));
    }
    return art;
}

/// The screen filled with the blended pictures, shelf by shelf in a seeded shuffle, the gaps
/// between them clear.
std::vector<std::uint32_t> gameScreen(const GameArt& art) {
    std::vector<std::uint32_t> screen(kPixels, 0);
    if (art.blended.empty()) {
        return {};
    }
    std::vector<std::size_t> order(art.blended.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (std::size_t n = 0; y < kHeight; ++n) {
        const Picture& picture = art.blended[order[n % order.size()]];
        const int width = std::min(picture.width, kWidth);
        if (x + width > kWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
            if (y >= kHeight) {
                break;
            }
        }
        const int height = std::min(picture.height, kHeight - y);
        for (int row = 0; row < height; ++row) {
            std::memcpy(
                &screen[static_cast<std::size_t>(y + row) * kWidth + static_cast<std::size_t>(x)],
                &picture.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width)],
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        }
        x += width;
        shelf = std::max(shelf, height);
    }
    return screen;
}

/// Every pixel partly covering, premultiplied: no stretch is clear or solid.
std::vector<std::uint32_t> softScreen() {
    std::vector<std::uint32_t> screen(kPixels);
    std::mt19937 random(11);
    const auto next = [&random](std::uint32_t below) { return static_cast<std::uint32_t>(random() % below); };
    for (std::uint32_t& pixel : screen) {
        const std::uint32_t alpha = 1 + next(254);
        pixel = engine::compositor::packPixel(next(256) * alpha / 255, next(256) * alpha / 255,
                                              next(256) * alpha / 255, alpha);
    }
    return screen;
}

/// What the pictures are drawn onto: the game's first opaque background, repeated to the size,
/// or an opaque gradient without the art.
std::vector<std::uint32_t> backgroundScreen(const GameArt& art) {
    std::vector<std::uint32_t> screen(kPixels);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t pixel = 0xff000000u | static_cast<std::uint32_t>((x * 255 / kWidth) << 8) |
                                  static_cast<std::uint32_t>(y * 255 / kHeight);
            if (!art.opaque.empty()) {
                const Picture& background = art.opaque.front();
                pixel = background.pixels[static_cast<std::size_t>(y % background.height) *
                                              static_cast<std::size_t>(background.width) +
                                          static_cast<std::size_t>(x % background.width)];
            }
            screen[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = pixel;
        }
    }
    return screen;
}

void describe(const char* name, const std::vector<std::uint32_t>& screen) {
    std::size_t clear = 0;
    std::size_t solid = 0;
    for (std::uint32_t pixel : screen) {
        clear += pixel == 0 ? 1 : 0;
        solid += (pixel >> 24) == 255 ? 1 : 0;
    }
    const double total = static_cast<double>(screen.size());
    std::printf("%s screen: %.1f%% clear, %.1f%% solid, %.1f%% soft\n", name,
                100.0 * static_cast<double>(clear) / total, 100.0 * static_cast<double>(solid) / total,
                100.0 * static_cast<double>(screen.size() - clear - solid) / total);
}

enum class Draw { Over, Opacity, Tint, Copy };

const char* drawName(Draw draw) {
    switch (draw) {
    case Draw::Over:
        return "over";
    case Draw::Opacity:
        return "opacity";
    case Draw::Tint:
        return "tint";
    case Draw::Copy:
        return "copy";
    }
    return "";
}

/// One case: a set's kernel over a whole screen, timed sample by sample.
struct Case {
    std::string name;
    std::string baseline; ///< the case this one's median is held to
    const std::vector<std::uint32_t>* source;
    Draw draw;
    PixelKernels kernels;
    std::vector<std::uint32_t> screen;
    int screensPerSample = 1;
    std::vector<double> microseconds; ///< a screen's time, one value a sample
};

void drawScreen(Case& c) {
    const std::uint32_t multiplier =
        c.draw == Draw::Opacity ? opacityMultiplier(128) : tintMultiplier(255, 128, 0, 200);
    for (std::size_t row = 0; row < static_cast<std::size_t>(kHeight); ++row) {
        std::uint32_t* dst = c.screen.data() + row * kWidth;
        const std::uint32_t* src = c.source->data() + row * kWidth;
        switch (c.draw) {
        case Draw::Over:
            c.kernels.over(dst, src, kWidth);
            break;
        case Draw::Opacity:
        case Draw::Tint:
            c.kernels.overScaled(dst, src, kWidth, multiplier);
            break;
        case Draw::Copy:
            c.kernels.copy(dst, src, kWidth);
            break;
        }
    }
}

double secondsFor(Case& c, int screens) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < screens; ++i) {
        drawScreen(c);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : LUMI_WEB_BENCH_ASSETS;
    const GameArt art = loadArt(folder);
    const std::vector<std::uint32_t> game = gameScreen(art);
    const std::vector<std::uint32_t> soft = softScreen();
    const std::vector<std::uint32_t> background = backgroundScreen(art);
    std::printf("%zu blended and %zu opaque pictures from %s\n", art.blended.size(), art.opaque.size(),
                folder.c_str());
    if (game.empty()) {
        std::printf("no game pictures: the game cases are left out\n");
    } else {
        describe("game", game);
    }

    namespace without = engine::compositor::scalarWithoutSimd;
    PixelKernels plain = *PixelKernels::find("scalar");
    plain.name = "scalar-without-simd";
    plain.copy = without::copyRow;
    plain.over = without::overRow;
    plain.overScaled = without::overScaledRow;
    std::vector<PixelKernels> sets{plain};
    std::printf("kernel sets: %s", std::string(plain.name).c_str());
    for (const PixelKernels& set : PixelKernels::available()) {
        sets.push_back(set);
        std::printf(" %s", std::string(set.name).c_str());
    }
    std::printf(" (best: %s)\n", std::string(PixelKernels::best().name).c_str());

    std::vector<Case> cases;
    for (const auto& [pictureName, picture] :
         {std::pair<const char*, const std::vector<std::uint32_t>*>{"game", &game}, {"soft", &soft}}) {
        if (picture->empty()) {
            continue;
        }
        for (const Draw draw : {Draw::Over, Draw::Opacity, Draw::Tint, Draw::Copy}) {
            const std::string prefix = std::string(pictureName) + "/" + drawName(draw) + "/";
            for (const PixelKernels& set : sets) {
                // A copy is the same memcpy in every set: the baseline's and the chosen set's.
                if (draw == Draw::Copy && set.name != PixelKernels::best().name && set.name != plain.name) {
                    continue;
                }
                cases.push_back({prefix + std::string(set.name),
                                 prefix + std::string(plain.name),
                                 picture,
                                 draw,
                                 set,
                                 background,
                                 1,
                                 {}});
            }
        }
    }

    // Every set must give the scalar bytes here too, on these very screens, or its time means
    // nothing.
    for (const Case& c : cases) {
        Case reference{"", "", c.source, c.draw, plain, background, 1, {}};
        Case checked{"", "", c.source, c.draw, c.kernels, background, 1, {}};
        drawScreen(reference);
        drawScreen(checked);
        if (reference.screen != checked.screen) {
            std::printf("%s: bytes differ from the scalar set's\n", c.name.c_str());
            return 1;
        }
    }

    // Enough screens a sample for about kSampleSeconds, from a first timing after a warm-up.
    for (Case& c : cases) {
        secondsFor(c, 2);
        const double once = secondsFor(c, 3) / 3.0;
        c.screensPerSample = std::max(1, static_cast<int>(kSampleSeconds / std::max(once, 1e-6)));
    }
    std::vector<std::size_t> order(cases.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::mt19937 shuffler(3);
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
        std::shuffle(order.begin(), order.end(), shuffler);
        for (std::size_t i : order) {
            Case& c = cases[i];
            c.microseconds.push_back(1e6 * secondsFor(c, c.screensPerSample) / c.screensPerSample);
        }
    }

    std::printf("\n%-40s %10s %21s %11s %9s\n", "case (768x1024, one screen)", "median us", "min-max us",
                "Mpixel/s", "vs plain");
    for (const Case& c : cases) {
        const double middle = median(c.microseconds);
        const auto baseline = std::find_if(cases.begin(), cases.end(),
                                           [&c](const Case& other) { return other.name == c.baseline; });
        const double ratio = baseline != cases.end() ? median(baseline->microseconds) / middle : 0.0;
        char spread[64];
        std::snprintf(spread, sizeof spread, "%.0f-%.0f",
                      *std::min_element(c.microseconds.begin(), c.microseconds.end()),
                      *std::max_element(c.microseconds.begin(), c.microseconds.end()));
        std::printf("%-40s %10.0f %21s %11.0f %8.2fx\n", c.name.c_str(), middle, spread,
                    static_cast<double>(kPixels) / middle, ratio);
    }
    return 0;
}
