// The game's look through the compositor: the demo screens played headless with the SDL software
// renderer, and each frame drawn again by the compositor from the very same draw list.
//
// Where every picture on a pixel is drawn at its own size the two differ only in arithmetic, and
// both are held to the frame composited exactly (in floating point from the same bytes): the
// compositor, rounding each step to nearest, stays within 2 levels of it; SDL 2.26's blitters
// truncate (x * a / 255 dropping the fraction, >> 8 for / 255) and come out darker, up to 3 levels
// a faded or tinted blend and more where such blends stack. Against SDL the compositor is then
// never darker beyond rounding (2 levels) and never brighter beyond what SDL's truncation loses
// (6 levels on the game's deepest stacks); a picture misplaced by a pixel, a wrong texel or a lost
// quad breaks all three. Where SDL stretches or turns a picture it picks the nearest texel and the
// compositor filters: those pixels are counted and reported, not held to rounding. SDL also lets a
// blended pixel's alpha drift below 255 (its >> 8 again); the compositor's stays 255 after the
// opaque clear, which is checked on its own.
#include "activities/dressup/Dress_up.hpp"
#include "activities/makeup/Makup_up.hpp"
#include "activities/spa/spa_View.hpp"
#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/compositor/CompositorRenderer.hpp"
#include "engine/compositor/PixelPlacement.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/sdl/QuadPlacement.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/ui/ScrollView.hpp"
#include "fakes/FreshGame.hpp"
#include "fakes/GameDriverOptions.hpp"
#include "fakes/ScreenRig.hpp"
#include "screens/Level_Screen.hpp"
#include "screens/Main_Screen.hpp"
#include "screens/SplashScreen.hpp"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <utility>

namespace {

using engine::compositor::CompositorRenderer;

struct Screen {
    const char* name;
    engine::Scene* (*make)();
    std::function<void(engine::HeadlessDriver&)> settle;
};

engine::Vec2 middleOf(engine::HeadlessDriver& driver, const char* list) {
    auto* scroll = driver.findAs<engine::ScrollView>(list);
    if (scroll == nullptr) {
        return {384.0f, 512.0f};
    }
    const engine::Rect view = scroll->viewRectInWorld();
    return {view.getMidX(), view.getMidY()};
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all{
        {"splash", &SplashScreen::scene, [](engine::HeadlessDriver& d) { d.advance(0.5); }},
        {"home", &Main_Screen::scene, [](engine::HeadlessDriver& d) { d.advance(3.0); }},
        {"carousel", &Level_Screen::scene, [](engine::HeadlessDriver& d) { d.advance(3.0); }},
        {"spa", &spa_View::createScene,
         [](engine::HeadlessDriver& d) {
             d.advance(1.0);
             if (engine::Node* jar = d.find("toolIcon[1]")) {
                 d.touchDown(engine::HeadlessDriver::centreOf(jar));
                 for (int i = 0; i < 30; ++i) {
                     d.touchMove({371.0f + (i % 2 == 0 ? 0.5f : -0.5f), 605.0f});
                 }
             }
         }},
        {"makeup", &Makup_up::createScene,
         [](engine::HeadlessDriver& d) {
             d.advance(3.0);
             const engine::Vec2 middle = middleOf(d, "itemScroll[0]");
             d.touchDown(middle);
             for (int i = 1; i <= 20; ++i) {
                 d.touchMove({middle.x, middle.y + 6.0f * static_cast<float>(i)});
             }
         }},
        {"dressup", &Dress_up::createScene, [](engine::HeadlessDriver& d) { d.advance(3.0); }},
        {"settings", &Dress_up::createScene,
         [](engine::HeadlessDriver& d) {
             d.advance(3.0);
             if (engine::Node* cog = d.find("settingItem[0]")) {
                 d.tap(engine::HeadlessDriver::centreOf(cog));
             }
             d.advance(1.0);
         }},
    };
    return all;
}

struct Comparison {
    long pixels = 0;
    long differing = 0;      ///< any colour channel differs at all
    long beyondRounding = 0; ///< a colour channel differs by more than 2 levels
    int largest = 0;
    // Where every quad drawn is at its picture's own size:
    long brighterOnOneToOne = 0; ///< the compositor brighter than SDL by more than 2 levels
    int brightestOnOneToOne = 0; ///< the most it is brighter there
    int darkestOnOneToOne = 0;   ///< the most it is darker there
    long notOpaque = 0;          ///< the compositor's pixels with alpha below 255
};

/// Marks the pixels that some stretched, mirrored or turned picture touches: there SDL's nearest
/// texel and the compositor's filtering may part by more than rounding.
std::vector<bool> resampledPixels(const engine::FrameDrawList& frame, int width, int height) {
    std::vector<bool> marked(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
    for (const engine::DrawQuad& quad : frame.quads) {
        const int tw = quad.texture != nullptr ? quad.texture->getPixelsWide() : 0;
        const int th = quad.texture != nullptr ? quad.texture->getPixelsHigh() : 0;
        const auto placed = engine::compositor::placeOnCanvas(quad, width, height, 1.0f, tw, th);
        const bool exact = placed.kind == engine::compositor::PixelPlacement::Kind::Rectangle &&
                           (quad.texture == nullptr || placed.oneToOne);
        if (placed.kind == engine::compositor::PixelPlacement::Kind::Skip || exact) {
            continue;
        }
        // A pixel beside the quad too: SDL turns about a rounded centre, the compositor about the
        // exact one.
        for (int y = std::max(0, placed.bounds.top - 1); y < std::min(height, placed.bounds.bottom + 1);
             ++y) {
            for (int x = std::max(0, placed.bounds.left - 1); x < std::min(width, placed.bounds.right + 1);
                 ++x) {
                marked[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = true;
            }
        }
    }
    return marked;
}

Comparison compare(const engine::Image& sdl, const engine::Image& ours, const std::vector<bool>& resampled) {
    Comparison result;
    result.pixels = static_cast<long>(sdl.width) * sdl.height;
    for (std::size_t i = 0; i < static_cast<std::size_t>(result.pixels); ++i) {
        int largest = 0;
        int brighter = 0;
        int darker = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int difference =
                static_cast<int>(ours.pixels[i * 4 + c]) - static_cast<int>(sdl.pixels[i * 4 + c]);
            largest = std::max(largest, std::abs(difference));
            brighter = std::max(brighter, difference);
            darker = std::max(darker, -difference);
        }
        result.differing += largest > 0 ? 1 : 0;
        result.beyondRounding += largest > 2 ? 1 : 0;
        result.largest = std::max(result.largest, largest);
        result.notOpaque += ours.pixels[i * 4 + 3] != 255 ? 1 : 0;
        if (!resampled[i]) {
            result.brighterOnOneToOne += brighter > 2 ? 1 : 0;
            result.brightestOnOneToOne = std::max(result.brightestOnOneToOne, brighter);
            result.darkestOnOneToOne = std::max(result.darkestOnOneToOne, darker);
        }
    }
    return result;
}

float unitOf(float value) {
    return static_cast<float>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)) / 255.0f;
}

/// The frame composited exactly, in floating point and premultiplied, from the same byte inputs
/// (pictures, tints and opacities as bytes, as both renderers take them), on the pixels no
/// resampled picture touches. Colour channels only, 0 to 255.
std::vector<float> exactComposite(const engine::FrameDrawList& frame, int width, int height,
                                  const std::vector<bool>& resampled) {
    const auto at = [width](int x, int y) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               4;
    };
    std::vector<float> canvas(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const float clearAlpha = unitOf(frame.clearColor.a);
    const float clear[4] = {unitOf(frame.clearColor.r) * clearAlpha, unitOf(frame.clearColor.g) * clearAlpha,
                            unitOf(frame.clearColor.b) * clearAlpha, clearAlpha};
    for (std::size_t i = 0; i < canvas.size(); ++i) {
        canvas[i] = clear[i % 4];
    }
    for (const engine::DrawQuad& quad : frame.quads) {
        const engine::Texture* texture = quad.texture;
        const auto placed = engine::compositor::placeOnCanvas(
            quad, width, height, 1.0f, texture != nullptr ? texture->getPixelsWide() : 0,
            texture != nullptr ? texture->getPixelsHigh() : 0);
        if (placed.kind != engine::compositor::PixelPlacement::Kind::Rectangle ||
            (texture != nullptr && !placed.oneToOne)) {
            continue; // its pixels are all resampled ones
        }
        const float opacity = unitOf(quad.color.a);
        const float tint[3] = {unitOf(quad.color.r), unitOf(quad.color.g), unitOf(quad.color.b)};
        for (int y = placed.bounds.top; y < placed.bounds.bottom; ++y) {
            for (int x = placed.bounds.left; x < placed.bounds.right; ++x) {
                if (resampled[at(x, y) / 4]) {
                    continue;
                }
                float colour[3] = {1.0f, 1.0f, 1.0f};
                float alpha = 1.0f;
                if (texture != nullptr) {
                    const engine::Image& image = texture->image();
                    const std::size_t texel = image.offsetOf(placed.sourceX + x - placed.unclippedLeft,
                                                             placed.sourceY + y - placed.unclippedTop);
                    alpha = static_cast<float>(image.pixels[texel + 3]) / 255.0f;
                    for (std::size_t c = 0; c < 3; ++c) {
                        colour[c] = static_cast<float>(image.pixels[texel + c]) / 255.0f;
                    }
                }
                const float sourceAlpha = alpha * opacity;
                float* dst = &canvas[at(x, y)];
                for (std::size_t c = 0; c < 4; ++c) {
                    const float source = c < 3 ? colour[c] * tint[c] * sourceAlpha : sourceAlpha;
                    switch (quad.blend) {
                    case engine::BlendMode::Alpha:
                        dst[c] = source + dst[c] * (1.0f - sourceAlpha);
                        break;
                    case engine::BlendMode::Additive:
                        dst[c] = std::min(1.0f, dst[c] + source);
                        break;
                    case engine::BlendMode::None:
                        dst[c] = source;
                        break;
                    }
                }
            }
        }
    }
    for (float& value : canvas) {
        value *= 255.0f;
    }
    return canvas;
}

/// The largest difference of a colour channel from the exact composite, on the pixels it holds,
/// rounded: 2 is anything below 2.5.
int farthestFromExact(const engine::Image& drawn, const std::vector<float>& exact,
                      const std::vector<bool>& resampled) {
    float farthest = 0.0f;
    for (std::size_t i = 0; i < resampled.size(); ++i) {
        if (resampled[i]) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            farthest =
                std::max(farthest, std::fabs(static_cast<float>(drawn.pixels[i * 4 + c]) - exact[i * 4 + c]));
        }
    }
    return static_cast<int>(std::lround(farthest));
}

TEST(CompositorLook, DrawsTheDemoScreensAsTheSdlRendererDoesWithinRounding) {
    ASSERT_TRUE(rig::assetsPresent()) << "the generated art is missing from " << rig::assetDir()
                                      << ": build the lumirelle_assets target first";
    for (const Screen& screen : screens()) {
        FreshGame fresh;
        screenSize = kDesignSize;
        engine::HeadlessOptions options = rig::gameDriverOptions();
        options.assetRoot = rig::assetDir();
        options.renderer = engine::sdl::SdlRenderer::create(kDesignSize);
        engine::HeadlessDriver driver(std::move(options));
        driver.runScene(screen.make());
        screen.settle(driver);
        auto compositor = CompositorRenderer::create(kDesignSize);
        ASSERT_NE(compositor, nullptr);
        Comparison total;
        int ourDistance = 0;
        int sdlDistance = 0;
        for (int shot = 0; shot < 3; ++shot) {
            driver.advance(0.25);
            const engine::FrameDrawList& frame = driver.director().lastDrawList();
            ASSERT_FALSE(frame.quads.empty()) << screen.name;
            engine::Image sdl;
            ASSERT_TRUE(driver.director().getRenderer().readPixels(sdl)) << screen.name;
            compositor->render(frame);
            engine::Image ours;
            ASSERT_TRUE(compositor->readPixels(ours));
            ASSERT_EQ(ours.width, sdl.width);
            ASSERT_EQ(ours.height, sdl.height);
            const std::vector<bool> resampled = resampledPixels(frame, sdl.width, sdl.height);
            const Comparison one = compare(sdl, ours, resampled);
            const std::vector<float> exact = exactComposite(frame, sdl.width, sdl.height, resampled);
            ourDistance = std::max(ourDistance, farthestFromExact(ours, exact, resampled));
            sdlDistance = std::max(sdlDistance, farthestFromExact(sdl, exact, resampled));
            total.pixels += one.pixels;
            total.differing += one.differing;
            total.beyondRounding += one.beyondRounding;
            total.largest = std::max(total.largest, one.largest);
            total.brighterOnOneToOne += one.brighterOnOneToOne;
            total.brightestOnOneToOne = std::max(total.brightestOnOneToOne, one.brightestOnOneToOne);
            total.darkestOnOneToOne = std::max(total.darkestOnOneToOne, one.darkestOnOneToOne);
            total.notOpaque += one.notOpaque;
        }
        const auto& stats = compositor->lastFrameStats();
        std::printf("%-9s %ld pixels: %ld differ (%.2f%%), %ld by more than 2 levels, largest %d; where no "
                    "picture is resampled, %ld brighter by more than 2, at most %d brighter and %d darker; "
                    "last frame %d quads one-to-one, %d sampled, %d filled\n",
                    screen.name, total.pixels, total.differing,
                    100.0 * static_cast<double>(total.differing) / static_cast<double>(total.pixels),
                    total.beyondRounding, total.largest, total.brighterOnOneToOne, total.brightestOnOneToOne,
                    total.darkestOnOneToOne, stats.oneToOne, stats.sampled, stats.filled);
        std::printf("%-9s from the exact composite there: the compositor at most %d levels, SDL %d\n",
                    screen.name, ourDistance, sdlDistance);
        EXPECT_LE(ourDistance, 2) << screen.name;
        EXPECT_LE(total.darkestOnOneToOne, 2) << screen.name;
        EXPECT_LE(total.brightestOnOneToOne, 6) << screen.name;
        EXPECT_EQ(total.notOpaque, 0) << screen.name;
    }
}

/// The frame of `screen` after its settling and a quarter second more, drawn by the compositor at
/// `density` pixels a point with the pictures read at that density.
engine::Image frameAtDensity(const Screen& screen, float density) {
    FreshGame fresh;
    screenSize = kDesignSize;
    engine::HeadlessOptions options = rig::gameDriverOptions();
    options.assetRoot = rig::assetDir();
    auto renderer = CompositorRenderer::create(kDesignSize, density);
    // Only the last frame is looked at: the frames on the way there need no pixels.
    renderer->setDrawOnDemand(true);
    options.renderer = std::move(renderer);
    engine::HeadlessDriver driver(std::move(options));
    driver.director().getTextureCache().setDensity(density);
    driver.runScene(screen.make());
    screen.settle(driver);
    driver.advance(0.25);
    engine::Image frame;
    EXPECT_TRUE(driver.director().getRenderer().readPixels(frame)) << screen.name;
    for (const engine::DrawQuad& quad : driver.director().lastDrawList().quads) {
        if (quad.texture != nullptr && !quad.texture->isPlaceholder() && density == 2.0f) {
            EXPECT_EQ(quad.texture->getDensity(), 2.0f) << screen.name << ": " << quad.texture->path();
        }
    }
    return frame;
}

TEST(CompositorLook, TheScreensAtDensityTwoBroughtDownAreTheScreensAtDensityOne) {
    ASSERT_TRUE(rig::assetsPresent()) << "the generated art is missing from " << rig::assetDir()
                                      << ": build the lumirelle_assets target first";
    for (const Screen& screen : screens()) {
        const engine::Image plain = frameAtDensity(screen, 1.0f);
        const engine::Image sharp = frameAtDensity(screen, 2.0f);
        ASSERT_EQ(plain.width, 768);
        ASSERT_EQ(sharp.width, 1536);
        ASSERT_EQ(sharp.height, 2048);
        // Each pixel at one against the mean of the four it became at two: a picture missing,
        // misplaced or drawn at the wrong size moves this by tens of levels; drawing the same
        // vectors twice as finely, by a level or two.
        double total = 0.0;
        for (int y = 0; y < plain.height; ++y) {
            for (int x = 0; x < plain.width; ++x) {
                for (std::size_t c = 0; c < 3; ++c) {
                    int four = 0;
                    for (const auto& [dx, dy] :
                         {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                        four += sharp.pixels[sharp.offsetOf(2 * x + dx, 2 * y + dy) + c];
                    }
                    total += std::fabs(four / 4.0 - plain.pixels[plain.offsetOf(x, y) + c]);
                }
            }
        }
        const double mean = total / (3.0 * plain.width * plain.height);
        std::printf("%-9s density 2 brought down differs from density 1 by %.2f levels on average\n",
                    screen.name, mean);
        EXPECT_LT(mean, 6.0) << screen.name;
    }
}

/// Random quads placed by both renderers' rules: wherever SDL copies a rectangle, the compositor
/// covers the very same pixels.
TEST(CompositorLook, PlacesAxisAlignedQuadsOnTheSdlRenderersPixels) {
    std::mt19937 random(3);
    const auto between = [&random](float low, float high) {
        return low + (high - low) * static_cast<float>(random() % 100001u) / 100000.0f;
    };
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        engine::DrawQuad quad;
        quad.size = {between(0.5f, 300.0f), between(0.5f, 300.0f)};
        quad.transform.a = random() % 3 == 0 ? between(-3.0f, 3.0f) : 1.0f;
        quad.transform.d = random() % 3 == 0 ? between(-3.0f, 3.0f) : 1.0f;
        quad.transform.tx = between(-100.0f, 800.0f);
        quad.transform.ty = between(-100.0f, 1100.0f);
        const engine::sdl::QuadPlacement sdl = engine::sdl::placeQuad(quad, 1024.0f);
        const auto ours = engine::compositor::placeOnCanvas(quad, 768, 1024, 1.0f, 0, 0);
        if (sdl.path == engine::sdl::QuadPath::Skip) {
            EXPECT_EQ(ours.kind, engine::compositor::PixelPlacement::Kind::Skip);
            continue;
        }
        ASSERT_EQ(sdl.path, engine::sdl::QuadPath::Copy);
        const engine::compositor::PixelRect expected =
            engine::compositor::PixelRect{static_cast<int>(sdl.dst.x), static_cast<int>(sdl.dst.y),
                                          static_cast<int>(sdl.dst.x + sdl.dst.w),
                                          static_cast<int>(sdl.dst.y + sdl.dst.h)}
                .intersect({0, 0, 768, 1024});
        if (expected.empty()) {
            EXPECT_EQ(ours.kind, engine::compositor::PixelPlacement::Kind::Skip);
        } else {
            ASSERT_EQ(ours.bounds, expected) << i;
            ++compared;
        }
    }
    EXPECT_GT(compared, 10000);
}

} // namespace
