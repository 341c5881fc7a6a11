// The compositor's pixel kernels against the libraries that could do their work, on one whole
// screen at the tablet size (768 x 1024) and at twice it (1536 x 2048):
//   <size>/<picture>/over/<set>         PixelKernels over, every set this processor runs
//   <size>/<picture>/opacity/<set>      over at opacity 128
//   <size>/<picture>/tint/<set>         over tinted orange (255, 128, 0) at opacity 200
//   <size>/<picture>/copy/<set>         a picture drawn as it is, replacing what is under it (how
//                                       an opaque picture is drawn)
//   <size>/<picture>/add/<set>          PixelKernels add: light added (particles, glows)
//   <size>/<picture>/add-opacity/<set>  addScaled at opacity 128
//   <size>/<picture>/sample/<set>       PixelKernels sampleRow: the picture enlarged 1.5 times,
//                                       a screen of bilinear samples (no blend)
//   <size>/<picture>/<draw>/<set>-spans the best set, a row's clear stretches skipped and its solid
//                                       ones copied, from stretches found once beforehand
//   <size>/<picture>/over/pixman        pixman_image_composite32(PIXMAN_OP_OVER), a8r8g8b8
//   <size>/<picture>/opacity/pixman     the same through a solid mask of alpha 128
//   <size>/<picture>/tint/pixman        the same through a solid component-alpha mask of the tint
//   <size>/<picture>/copy/pixman        pixman_image_composite32(PIXMAN_OP_SRC), a8r8g8b8
//   <size>/<picture>/over/sdl           SDL_BlitSurface, SDL_BLENDMODE_BLEND, ARGB8888 onto ARGB8888
//   <size>/<picture>/copy/sdl           the same with SDL_BLENDMODE_NONE, as a careful SDL program
//                                       draws its opaque pictures
//   <size>/<picture>/over/sdl-rle       the same from a run-length encoded surface (SDL_SetSurfaceRLE)
//   <size>/<picture>/opacity/sdl        the same with SDL_SetSurfaceAlphaMod(128)
//   <size>/<picture>/tint/sdl           the same with SDL_SetSurfaceColorMod(255, 128, 0) and alpha 200
//   <size>/floor/memcpy                 the screen copied: what moving its bytes costs at least
//   <size>/floor/read-two-write-one     the memory traffic of a blend (two screens read, one written)
//                                       with no arithmetic (AVX2 on x86, the compiler's vectors
//                                       elsewhere)
// <picture> is "game", the screen filled with the game's own pictures with alpha (its generated
// art, read from the build's resources), laid out in rows in a seeded shuffle: clear surroundings,
// solid insides and soft edges in the proportions the game has; or "soft", every pixel partly
// covering, where shortcuts for clear or solid stretches never apply.
//
// Every library gets its images made once, outside the timed loop, as its careful user would. SDL
// blends straight alpha and the others premultiplied; the bytes are the same, and the cost of
// either formula is what is measured. Repetitions are interleaved in a random order so a slow
// stretch of the machine falls on every case alike; each case reports its median and spread.
#include "engine/compositor/PixelArithmetic.hpp"
#include "engine/compositor/PixelKernels.hpp"
#include "engine/compositor/PixelPlacement.hpp"
#include "engine/pictures/PngTiffCodec.hpp"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <iterator>
#include <map>
#include <memory>
#include <pixman.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::compositor::opacityMultiplier;
using engine::compositor::PixelKernels;
using engine::compositor::tintMultiplier;

constexpr int kRepetitions = 7;
constexpr double kMinSeconds = 0.2;
constexpr std::uint32_t kOpacity = 128;
constexpr std::uint32_t kTint[3] = {255, 128, 0};
constexpr std::uint32_t kTintOpacity = 200;
constexpr std::int64_t kThirdTexel = engine::compositor::kTexelOne / 3;

struct ScreenSize {
    int width;
    int height;
    std::size_t pixels() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

constexpr ScreenSize kSizes[] = {{768, 1024}, {1536, 2048}};

/// A premultiplied picture as uint32 pixels, alpha in the top byte.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

std::filesystem::path resourceDir() {
    return std::filesystem::path(LUMI_BINARY_DIR) / "resources";
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool decode(const std::filesystem::path& path, Picture& out) {
    const std::vector<std::uint8_t> bytes = readFile(path);
    engine::Image image;
    std::string error;
    if (bytes.empty() ||
        !engine::PngTiffCodec().decode(bytes.data(), bytes.size(), engine::PixelFormat::PremultipliedRgba,
                                       image, error)) {
        return false;
    }
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    std::memcpy(out.pixels.data(), image.pixels.data(), out.pixels.size() * sizeof(std::uint32_t));
    return true;
}

/// The game's pictures: those with any clear or soft pixel are drawn with over, the opaque ones
/// (backgrounds) with copy. The contact sheets are the art's overview, not the game's.
struct GameArt {
    std::vector<Picture> blended;
    std::vector<Picture> opaque;
};

const GameArt& gameArt() {
    static const GameArt art = [] {
        GameArt loaded;
        std::vector<std::filesystem::path> paths;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(resourceDir(), error)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".png" && name.rfind("contact_sheet", 0) != 0) {
                paths.push_back(entry.path());
            }
        }
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths) {
            Picture picture;
            if (!decode(path, picture)) {
                continue;
            }
            const bool opaque = std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                            [](std::uint32_t p) { return (p >> 24) == 255; });
            (opaque ? loaded.opaque : loaded.blended).push_back(std::move(picture));
        }
        return loaded;
    }();
    return art;
}

/// The screen filled with the game's blended pictures, shelf by shelf in a seeded shuffle, the
/// gaps between them clear.
Picture gameScreen(ScreenSize size) {
    Picture screen{size.width, size.height, std::vector<std::uint32_t>(size.pixels(), 0)};
    const std::vector<Picture>& pictures = gameArt().blended;
    if (pictures.empty()) {
        return {};
    }
    std::vector<std::size_t> order(pictures.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (std::size_t n = 0; y < size.height; ++n) {
        const Picture& picture = pictures[order[n % order.size()]];
        const int width = std::min(picture.width, size.width);
        if (x + width > size.width) {
            x = 0;
            y += shelf;
            shelf = 0;
            if (y >= size.height) {
                break;
            }
        }
        const int height = std::min(picture.height, size.height - y);
        for (int row = 0; row < height; ++row) {
            std::memcpy(
                &screen.pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(size.width) +
                               static_cast<std::size_t>(x)],
                &picture.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width)],
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        }
        x += width;
        shelf = std::max(shelf, height);
    }
    return screen;
}

/// Every pixel partly covering, premultiplied: no stretch is clear or solid.
Picture softScreen(ScreenSize size) {
    Picture screen{size.width, size.height, std::vector<std::uint32_t>(size.pixels())};
    std::mt19937 random(11);
    const auto next = [&random](std::uint32_t below) { return static_cast<std::uint32_t>(random() % below); };
    for (std::uint32_t& pixel : screen.pixels) {
        const std::uint32_t alpha = 1 + next(254);
        pixel = engine::compositor::packPixel(next(256) * alpha / 255, next(256) * alpha / 255,
                                              next(256) * alpha / 255, alpha);
    }
    return screen;
}

/// What the pictures are drawn onto: the game's first opaque background, repeated to the size.
Picture backgroundScreen(ScreenSize size) {
    Picture screen{size.width, size.height, std::vector<std::uint32_t>(size.pixels())};
    const std::vector<Picture>& backgrounds = gameArt().opaque;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            std::uint32_t pixel = 0xff000000u | static_cast<std::uint32_t>((x * 255 / size.width) << 8) |
                                  static_cast<std::uint32_t>(y * 255 / size.height);
            if (!backgrounds.empty()) {
                const Picture& background = backgrounds.front();
                pixel = background.pixels[static_cast<std::size_t>(y % background.height) *
                                              static_cast<std::size_t>(background.width) +
                                          static_cast<std::size_t>(x % background.width)];
            }
            screen.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                          static_cast<std::size_t>(x)] = pixel;
        }
    }
    return screen;
}

/// The pictures of one screen size, made once for every case and repetition.
struct Screens {
    Picture game;
    Picture soft;
    Picture background;
};

const Screens& screens(ScreenSize size) {
    static std::map<int, std::unique_ptr<Screens>> made;
    auto& slot = made[size.width];
    if (!slot) {
        slot = std::make_unique<Screens>(Screens{gameScreen(size), softScreen(size), backgroundScreen(size)});
    }
    return *slot;
}

const Picture& pictureNamed(ScreenSize size, const std::string& name) {
    return name == "game" ? screens(size).game : screens(size).soft;
}

void countPixels(benchmark::State& state, ScreenSize size) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(size.pixels()));
}

enum class Draw { Over, Opacity, Tint, Copy, Add, AddOpacity, Sample };

/// How SDL is asked to blit: as the game's renderer does, or run-length encoded, which SDL offers
/// for pictures with long clear stretches (and uses only for a plain blend, with no modulation).
enum class SdlSurfaces { Plain, RunLengthEncoded };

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
    case Draw::Add:
        return "add";
    case Draw::AddOpacity:
        return "add-opacity";
    case Draw::Sample:
        return "sample";
    }
    return "";
}

void ownKernels(benchmark::State& state, ScreenSize size, const std::string& pictureName, Draw draw,
                const PixelKernels* set) {
    const Picture& source = pictureNamed(size, pictureName);
    if (source.pixels.empty()) {
        state.SkipWithError(("no game pictures in " + resourceDir().string()).c_str());
        return;
    }
    std::vector<std::uint32_t> screen = screens(size).background.pixels;
    const std::uint32_t opacity = opacityMultiplier(kOpacity);
    const std::uint32_t tint = tintMultiplier(kTint[0], kTint[1], kTint[2], kTintOpacity);
    const auto width = static_cast<std::size_t>(size.width);
    const engine::compositor::TexelSource sampled{source.pixels.data(), width, 0, 0, size.width, size.height};
    for (auto _ : state) {
        for (std::size_t row = 0; row < static_cast<std::size_t>(size.height); ++row) {
            std::uint32_t* dst = screen.data() + row * width;
            const std::uint32_t* src = source.pixels.data() + row * width;
            switch (draw) {
            case Draw::Over:
                set->over(dst, src, width);
                break;
            case Draw::Opacity:
                set->overScaled(dst, src, width, opacity);
                break;
            case Draw::Tint:
                set->overScaled(dst, src, width, tint);
                break;
            case Draw::Copy:
                set->copy(dst, src, width);
                break;
            case Draw::Add:
                set->add(dst, src, width);
                break;
            case Draw::AddOpacity:
                set->addScaled(dst, src, width, opacity);
                break;
            case Draw::Sample:
                // Screen row y shows picture row y / 1.5, every pixel 2/3 of a texel on.
                set->sampleRow(sampled, kThirdTexel,
                               2 * kThirdTexel * static_cast<std::int64_t>(row) + kThirdTexel,
                               2 * kThirdTexel, 0, dst, width);
                break;
            }
        }
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    countPixels(state, size);
}

/// A stretch of a row of one kind: what a compositor drawing a picture unscaled can work out once,
/// when the picture is loaded, so a frame skips the clear stretches without reading them and copies
/// the solid ones.
struct Span {
    enum class Kind { Clear, Solid, Soft };
    Kind kind;
    std::size_t start;
    std::size_t length;
};

/// Stretches shorter than this are blended with their neighbours: a call per few pixels would cost
/// more than it saves.
constexpr std::size_t kShortestSpan = 16;

std::vector<std::vector<Span>> spansOf(const Picture& picture) {
    std::vector<std::vector<Span>> rows(static_cast<std::size_t>(picture.height));
    const auto width = static_cast<std::size_t>(picture.width);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::uint32_t* pixels = picture.pixels.data() + y * width;
        std::vector<Span>& spans = rows[y];
        std::size_t x = 0;
        while (x < width) {
            const auto kindOf = [](std::uint32_t pixel) {
                return pixel == 0             ? Span::Kind::Clear
                       : (pixel >> 24) == 255 ? Span::Kind::Solid
                                              : Span::Kind::Soft;
            };
            const Span::Kind kind = kindOf(pixels[x]);
            std::size_t end = x + 1;
            while (end < width && kindOf(pixels[end]) == kind) {
                ++end;
            }
            const Span::Kind kept = end - x < kShortestSpan ? Span::Kind::Soft : kind;
            if (!spans.empty() && spans.back().kind == kept) {
                spans.back().length += end - x;
            } else {
                spans.push_back({kept, x, end - x});
            }
            x = end;
        }
    }
    return rows;
}

/// The picture drawn stretch by stretch: clear ones skipped, solid ones copied when nothing scales
/// them, the rest blended.
void drawSpans(const PixelKernels& set, const std::vector<std::vector<Span>>& rows, const Picture& source,
               std::uint32_t* screen, Draw draw, std::uint32_t multiplier) {
    const auto width = static_cast<std::size_t>(source.width);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::uint32_t* dst = screen + row * width;
        const std::uint32_t* src = source.pixels.data() + row * width;
        for (const Span& span : rows[row]) {
            if (span.kind == Span::Kind::Clear) {
                continue;
            }
            if (draw != Draw::Over) {
                set.overScaled(dst + span.start, src + span.start, span.length, multiplier);
            } else if (span.kind == Span::Kind::Solid) {
                set.copy(dst + span.start, src + span.start, span.length);
            } else {
                set.over(dst + span.start, src + span.start, span.length);
            }
        }
    }
}

std::uint32_t multiplierOf(Draw draw) {
    return draw == Draw::Opacity ? opacityMultiplier(kOpacity)
                                 : tintMultiplier(kTint[0], kTint[1], kTint[2], kTintOpacity);
}

void ownKernelsBySpan(benchmark::State& state, ScreenSize size, const std::string& pictureName, Draw draw) {
    const Picture& source = pictureNamed(size, pictureName);
    if (source.pixels.empty()) {
        state.SkipWithError(("no game pictures in " + resourceDir().string()).c_str());
        return;
    }
    const PixelKernels& set = PixelKernels::best();
    const std::vector<std::vector<Span>> rows = spansOf(source);
    const std::uint32_t multiplier = multiplierOf(draw);
    // Stretch by stretch must give the very bytes of the whole rows.
    std::vector<std::uint32_t> screen = screens(size).background.pixels;
    std::vector<std::uint32_t> whole = screen;
    drawSpans(set, rows, source, screen.data(), draw, multiplier);
    for (std::size_t row = 0; row < static_cast<std::size_t>(size.height); ++row) {
        const std::size_t at = row * static_cast<std::size_t>(size.width);
        if (draw == Draw::Over) {
            set.over(whole.data() + at, source.pixels.data() + at, static_cast<std::size_t>(size.width));
        } else {
            set.overScaled(whole.data() + at, source.pixels.data() + at, static_cast<std::size_t>(size.width),
                           multiplier);
        }
    }
    if (screen != whole) {
        state.SkipWithError("drawing by stretches changed the picture");
        return;
    }
    for (auto _ : state) {
        drawSpans(set, rows, source, screen.data(), draw, multiplier);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    countPixels(state, size);
}

/// pixman's 16-bit colour of an 8-bit channel.
std::uint16_t wide(std::uint32_t channel) {
    return static_cast<std::uint16_t>(channel * 257);
}

void pixmanOver(benchmark::State& state, ScreenSize size, const std::string& pictureName, Draw draw) {
    const Picture& source = pictureNamed(size, pictureName);
    if (source.pixels.empty()) {
        state.SkipWithError(("no game pictures in " + resourceDir().string()).c_str());
        return;
    }
    std::vector<std::uint32_t> sourcePixels = source.pixels; // pixman takes the bits as writable
    std::vector<std::uint32_t> screen = screens(size).background.pixels;
    const int stride = size.width * 4;
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, size.width, size.height, sourcePixels.data(), stride);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, size.width, size.height, screen.data(), stride);
    pixman_image_t* mask = nullptr;
    if (draw == Draw::Opacity) {
        const pixman_color_t alpha{0, 0, 0, wide(kOpacity)};
        mask = pixman_image_create_solid_fill(&alpha);
    } else if (draw == Draw::Tint) {
        // Component alpha multiplies each channel by its own: the tint, premultiplied by its opacity.
        const std::uint32_t tint = tintMultiplier(kTint[0], kTint[1], kTint[2], kTintOpacity);
        const pixman_color_t colour{wide((tint >> 16) & 0xffu), wide((tint >> 8) & 0xffu), wide(tint & 0xffu),
                                    wide(tint >> 24)};
        mask = pixman_image_create_solid_fill(&colour);
        pixman_image_set_component_alpha(mask, 1);
    }
    const pixman_op_t operation = draw == Draw::Copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    for (auto _ : state) {
        pixman_image_composite32(operation, src, mask, dst, 0, 0, 0, 0, 0, 0, size.width, size.height);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    if (mask != nullptr) {
        pixman_image_unref(mask);
    }
    pixman_image_unref(dst);
    pixman_image_unref(src);
    countPixels(state, size);
}

SDL_Surface* surfaceOf(const Picture& picture) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    &picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width)],
                    static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t));
    }
    return surface;
}

void sdlBlit(benchmark::State& state, ScreenSize size, const std::string& pictureName, Draw draw,
             SdlSurfaces surfaces) {
    const Picture& source = pictureNamed(size, pictureName);
    if (source.pixels.empty()) {
        state.SkipWithError(("no game pictures in " + resourceDir().string()).c_str());
        return;
    }
    SDL_Surface* src = surfaceOf(source);
    SDL_Surface* dst = surfaceOf(screens(size).background);
    if (src == nullptr || dst == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetSurfaceBlendMode(src, draw == Draw::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (surfaces == SdlSurfaces::RunLengthEncoded) {
        SDL_SetSurfaceRLE(src, 1);
        // The encoding is made on the first blit; a careful program pays it once, not every frame.
        SDL_BlitSurface(src, nullptr, dst, nullptr);
    }
    if (draw == Draw::Opacity) {
        SDL_SetSurfaceAlphaMod(src, static_cast<Uint8>(kOpacity));
    } else if (draw == Draw::Tint) {
        SDL_SetSurfaceColorMod(src, static_cast<Uint8>(kTint[0]), static_cast<Uint8>(kTint[1]),
                               static_cast<Uint8>(kTint[2]));
        SDL_SetSurfaceAlphaMod(src, static_cast<Uint8>(kTintOpacity));
    }
    for (auto _ : state) {
        if (SDL_BlitSurface(src, nullptr, dst, nullptr) != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
    countPixels(state, size);
}

void floorMemcpy(benchmark::State& state, ScreenSize size) {
    const std::vector<std::uint32_t>& source = screens(size).soft.pixels;
    std::vector<std::uint32_t> screen = screens(size).background.pixels;
    for (auto _ : state) {
        std::memcpy(screen.data(), source.data(), source.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    countPixels(state, size);
}

#if defined(__x86_64__) || defined(__i386__)
/// dst |= src, 32 bytes at a time: a blend's reads and writes without its arithmetic.
__attribute__((target("avx2"))) void orRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(d, s));
    }
    for (; i < count; ++i) {
        dst[i] |= src[i];
    }
}

bool canReadTwoWriteOne() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}
#else
/// dst |= src in whatever vectors the compiler gives this processor.
void orRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        dst[i] |= src[i];
    }
}

bool canReadTwoWriteOne() {
    return true;
}
#endif

void floorReadTwoWriteOne(benchmark::State& state, ScreenSize size) {
    const std::vector<std::uint32_t>& source = screens(size).soft.pixels;
    std::vector<std::uint32_t> screen = screens(size).background.pixels;
    for (auto _ : state) {
        orRow(screen.data(), source.data(), source.size());
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    countPixels(state, size);
}

double minimumOf(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}
double maximumOf(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMicrosecond)
        ->MinTime(kMinSeconds)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", minimumOf)
        ->ComputeStatistics("max", maximumOf)
        ->UseRealTime();
}

void registerCases() {
    const bool haveFloor = canReadTwoWriteOne();
    for (const ScreenSize size : kSizes) {
        for (const std::string picture : {"game", "soft"}) {
            const std::string prefix = size.name() + "/" + picture + "/";
            for (const Draw draw : {Draw::Add, Draw::AddOpacity, Draw::Sample}) {
                for (const PixelKernels& set : PixelKernels::available()) {
                    // The every-pixel sets differ from their twins only in the over blends.
                    if (set.name.ends_with("-every-pixel")) {
                        continue;
                    }
                    configure(benchmark::RegisterBenchmark(
                        (prefix + drawName(draw) + "/" + std::string(set.name)).c_str(),
                        [size, picture, draw, kernels = &set](benchmark::State& state) {
                            ownKernels(state, size, picture, draw, kernels);
                        }));
                }
            }
            for (const Draw draw : {Draw::Over, Draw::Opacity, Draw::Tint, Draw::Copy}) {
                for (const PixelKernels& set : PixelKernels::available()) {
                    // A copy is the same memcpy in every set.
                    if (draw == Draw::Copy && set.name != PixelKernels::best().name) {
                        continue;
                    }
                    configure(benchmark::RegisterBenchmark(
                        (prefix + drawName(draw) + "/" + std::string(set.name)).c_str(),
                        [size, picture, draw, kernels = &set](benchmark::State& state) {
                            ownKernels(state, size, picture, draw, kernels);
                        }));
                }
                if (draw != Draw::Copy) {
                    configure(benchmark::RegisterBenchmark(
                        (prefix + drawName(draw) + "/" + std::string(PixelKernels::best().name) + "-spans")
                            .c_str(),
                        [size, picture, draw](benchmark::State& state) {
                            ownKernelsBySpan(state, size, picture, draw);
                        }));
                }
                configure(benchmark::RegisterBenchmark((prefix + drawName(draw) + "/pixman").c_str(),
                                                       [size, picture, draw](benchmark::State& state) {
                                                           pixmanOver(state, size, picture, draw);
                                                       }));
                configure(benchmark::RegisterBenchmark((prefix + drawName(draw) + "/sdl").c_str(),
                                                       [size, picture, draw](benchmark::State& state) {
                                                           sdlBlit(state, size, picture, draw,
                                                                   SdlSurfaces::Plain);
                                                       }));
                if (draw == Draw::Over) {
                    configure(benchmark::RegisterBenchmark(
                        (prefix + "over/sdl-rle").c_str(), [size, picture](benchmark::State& state) {
                            sdlBlit(state, size, picture, Draw::Over, SdlSurfaces::RunLengthEncoded);
                        }));
                }
            }
        }
        configure(
            benchmark::RegisterBenchmark((size.name() + "/floor/memcpy").c_str(),
                                         [size](benchmark::State& state) { floorMemcpy(state, size); }));
        if (haveFloor) {
            configure(benchmark::RegisterBenchmark(
                (size.name() + "/floor/read-two-write-one").c_str(),
                [size](benchmark::State& state) { floorReadTwoWriteOne(state, size); }));
        }
    }
}

/// What the game's pictures hold: the share of clear, solid and soft pixels, and of eight-pixel
/// runs all clear or all solid, the runs a shortcut skips.
void describeGameScreen(ScreenSize size) {
    const Picture& game = screens(size).game;
    if (game.pixels.empty()) {
        std::fprintf(stderr, "no game pictures in %s: the game cases are skipped\n",
                     resourceDir().string().c_str());
        return;
    }
    std::size_t clear = 0;
    std::size_t solid = 0;
    for (std::uint32_t pixel : game.pixels) {
        clear += pixel == 0 ? 1 : 0;
        solid += (pixel >> 24) == 255 ? 1 : 0;
    }
    std::size_t runs = 0;
    std::size_t skippable = 0;
    for (std::size_t row = 0; row < static_cast<std::size_t>(game.height); ++row) {
        const std::uint32_t* pixels = game.pixels.data() + row * static_cast<std::size_t>(game.width);
        for (std::size_t x = 0; x + 8 <= static_cast<std::size_t>(game.width); x += 8, ++runs) {
            const bool allClear =
                std::all_of(pixels + x, pixels + x + 8, [](std::uint32_t p) { return p == 0; });
            const bool allSolid =
                std::all_of(pixels + x, pixels + x + 8, [](std::uint32_t p) { return (p >> 24) == 255; });
            skippable += allClear || allSolid ? 1 : 0;
        }
    }
    const double total = static_cast<double>(game.pixels.size());
    std::fprintf(stderr,
                 "%s game screen (%zu blended pictures): %.1f%% clear, %.1f%% solid, %.1f%% soft; "
                 "%.1f%% of 8-pixel runs all clear or all solid\n",
                 size.name().c_str(), gameArt().blended.size(), 100.0 * static_cast<double>(clear) / total,
                 100.0 * static_cast<double>(solid) / total,
                 100.0 * static_cast<double>(game.pixels.size() - clear - solid) / total,
                 100.0 * static_cast<double>(skippable) / static_cast<double>(runs));
}

/// Whether pixman's OVER gives our bytes: it rounds its products as div255 does, so on
/// premultiplied pictures it should, plain and through an opacity mask.
void comparePixman(ScreenSize size, const std::string& pictureName, Draw draw) {
    const Picture& source = pictureNamed(size, pictureName);
    if (source.pixels.empty()) {
        return;
    }
    std::vector<std::uint32_t> sourcePixels = source.pixels;
    std::vector<std::uint32_t> ours = screens(size).background.pixels;
    std::vector<std::uint32_t> theirs = ours;
    const auto width = static_cast<std::size_t>(size.width);
    for (std::size_t row = 0; row < static_cast<std::size_t>(size.height); ++row) {
        if (draw == Draw::Over) {
            PixelKernels::best().over(ours.data() + row * width, source.pixels.data() + row * width, width);
        } else {
            PixelKernels::best().overScaled(ours.data() + row * width, source.pixels.data() + row * width,
                                            width, opacityMultiplier(kOpacity));
        }
    }
    const int stride = size.width * 4;
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, size.width, size.height, sourcePixels.data(), stride);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, size.width, size.height, theirs.data(), stride);
    const pixman_color_t alpha{0, 0, 0, wide(kOpacity)};
    pixman_image_t* mask = draw == Draw::Over ? nullptr : pixman_image_create_solid_fill(&alpha);
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, size.width, size.height);
    if (mask != nullptr) {
        pixman_image_unref(mask);
    }
    pixman_image_unref(dst);
    pixman_image_unref(src);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] != theirs[i]) {
            ++differing;
        }
    }
    std::fprintf(stderr, "%s %s %s: pixman's bytes %s (%zu of %zu pixels differ)\n", size.name().c_str(),
                 pictureName.c_str(), drawName(draw), differing == 0 ? "are ours" : "differ from ours",
                 differing, ours.size());
}

} // namespace

int main(int argc, char** argv) {
    // Interleaved unless the command line says otherwise: benchmark would run the repetitions of one
    // case back to back, so a slow minute of the machine would land on one case only.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    const bool chosen = std::any_of(argv, argv + argc, [](const char* argument) {
        return std::string_view(argument).starts_with("--benchmark_enable_random_interleaving");
    });
    std::vector<char*> arguments;
    arguments.reserve(static_cast<std::size_t>(argc) + 1);
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(argv[i]);
        if (i == 0 && !chosen) {
            arguments.push_back(interleave);
        }
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    for (const ScreenSize size : kSizes) {
        describeGameScreen(size);
        for (const std::string picture : {"game", "soft"}) {
            comparePixman(size, picture, Draw::Over);
            comparePixman(size, picture, Draw::Opacity);
        }
    }
    std::fprintf(stderr, "kernel sets:");
    for (const PixelKernels& set : PixelKernels::available()) {
        std::fprintf(stderr, " %.*s", static_cast<int>(set.name.size()), set.name.data());
    }
    std::fprintf(stderr, " (best: %.*s)\n", static_cast<int>(PixelKernels::best().name.size()),
                 PixelKernels::best().name.data());
    registerCases();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
