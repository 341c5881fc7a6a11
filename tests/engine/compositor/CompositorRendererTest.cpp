// The compositor as a renderer: hand-worked frames (a half-faded picture, every blend mode, the
// read-back's un-premultiplying, pictures of twice the density, a canvas of two pixels a point), and
// many random frames (pictures scaled, mirrored, turned, tinted, faded, clipped, one pixel wide,
// half off the canvas) drawn with every kernel set and sampling path against the plain reference.
#include "engine/compositor/CompositorRenderer.hpp"

#include "CompositorTestSupport.hpp"
#include "RandomFrames.hpp"

#include <gtest/gtest.h>
#include <random>

namespace {

using namespace compositortest;
using engine::BlendMode;
using engine::Color4F;
using engine::DrawQuad;
using engine::FrameDrawList;
using engine::Size;

/// A pixel of the last frame as straight bytes, packed like packPixel(r, g, b, a).
std::uint32_t readBack(const engine::Image& image, int x, int y) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, image.pixels.data() + image.offsetOf(x, y), 4);
    return pixel;
}

/// The canvas's premultiplied pixel (x, y).
std::uint32_t canvasAt(CompositorRenderer& renderer, int x, int y) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel,
                renderer.pixels().data() +
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(renderer.pixelWidth()) +
                     static_cast<std::size_t>(x)) *
                        4,
                4);
    return pixel;
}

DrawQuad quadOf(const engine::Texture* texture, float x, float y, float width, float height) {
    DrawQuad quad;
    quad.texture = texture;
    quad.size = {width, height};
    if (texture != nullptr) {
        quad.source = {0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                       static_cast<float>(texture->getPixelsHigh())};
    }
    quad.transform.tx = x;
    quad.transform.ty = y;
    return quad;
}

TEST(CompositorRenderer, DrawsPremultipliedFromACanvasOfTheDesignSizeTimesItsScale) {
    auto renderer = CompositorRenderer::create(Size{8.0f, 6.0f}, 2.0f);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->textureFormat(), engine::PixelFormat::PremultipliedRgba);
    engine::Image out;
    EXPECT_FALSE(renderer->readPixels(out)) << "nothing drawn yet";

    FrameDrawList frame;
    frame.designSize = {8.0f, 6.0f};
    renderer->render(frame);
    ASSERT_TRUE(renderer->readPixels(out));
    EXPECT_EQ(out.width, 16);
    EXPECT_EQ(out.height, 12);
    EXPECT_EQ(renderer->pixels().size(), 16u * 12u * 4u);
    EXPECT_EQ(out.format, engine::PixelFormat::StraightRgba);

    renderer->setPixelsPerPoint(1.0f);
    renderer->render(frame);
    ASSERT_TRUE(renderer->readPixels(out));
    EXPECT_EQ(out.width, 8);
    EXPECT_EQ(out.height, 6);
    // An opaque clear leaves every alpha at 255, bytes a window can show as they are.
    for (std::size_t i = 3; i < renderer->pixels().size(); i += 4) {
        ASSERT_EQ(renderer->pixels()[i], 255);
    }
    EXPECT_EQ(CompositorRenderer::create(Size{8.0f, 6.0f}, 0.0f), nullptr);
    EXPECT_EQ(CompositorRenderer::create(Size{0.0f, 6.0f}), nullptr);
}

TEST(CompositorRenderer, DrawsATwoByTwoPictureAtHalfOpacityOverBlue) {
    // Opaque red, green at alpha 128, clear, opaque white; drawn at (1, 1) of a 4 x 4 blue screen
    // at opacity 0.5, which is 128 of 255.
    auto texture = textureOf(imageOf(
        2, 2, {packPixel(255, 0, 0, 255), packPixel(0, 255, 0, 128), 0, packPixel(255, 255, 255, 255)}));
    auto renderer = CompositorRenderer::create(Size{4.0f, 4.0f});
    FrameDrawList frame;
    frame.designSize = {4.0f, 4.0f};
    frame.clearColor = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawQuad quad = quadOf(texture.get(), 1.0f, 1.0f, 2.0f, 2.0f);
    quad.color.a = 0.5f;
    frame.quads.push_back(quad);
    renderer->render(frame);
    engine::Image out;
    ASSERT_TRUE(renderer->readPixels(out));
    // Red faded to (128, 0, 0, 128) leaves 127 of the blue: (128, 0, 127, 255).
    EXPECT_EQ(readBack(out, 1, 1), packPixel(128, 0, 127, 255));
    // Green premultiplied is (0, 128, 0, 128), faded (0, 64, 0, 64): 191 of the blue stays.
    EXPECT_EQ(readBack(out, 2, 1), packPixel(0, 64, 191, 255));
    EXPECT_EQ(readBack(out, 1, 2), packPixel(0, 0, 255, 255));
    // White faded to 128 everywhere, over blue.
    EXPECT_EQ(readBack(out, 2, 2), packPixel(128, 128, 255, 255));
    for (const auto& [x, y] : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}, {1, 3}, {3, 1}}) {
        EXPECT_EQ(readBack(out, x, y), packPixel(0, 0, 255, 255)) << x << "," << y;
    }
    EXPECT_EQ(renderer->lastFrameStats().oneToOne, 1);
}

struct BlendCase {
    const char* what;
    BlendMode blend;
    Color4F colour;
    std::uint32_t expected; ///< straight bytes read back
};

TEST(CompositorRenderer, MixesSolidQuadsByEveryBlendMode) {
    // Over a background of (200, 100, 30): the quad's (100, 50, 0) at alpha 128 premultiplies to
    // (50, 25, 0, 128).
    const BlendCase cases[] = {
        // 50 + 200 * 127 / 255 = 150, 25 + 50 = 75, 0 + 15 = 15.
        {"alpha",
         BlendMode::Alpha,
         {100.0f / 255.0f, 50.0f / 255.0f, 0.0f, 0.5f},
         packPixel(150, 75, 15, 255)},
        // 200 + 50, 100 + 25, 30 + 0; alpha stays full.
        {"additive",
         BlendMode::Additive,
         {100.0f / 255.0f, 50.0f / 255.0f, 0.0f, 0.5f},
         packPixel(250, 125, 30, 255)},
        {"additive saturates", BlendMode::Additive, {1.0f, 1.0f, 1.0f, 1.0f}, packPixel(255, 255, 255, 255)},
        // The quad replaces what was there, alpha and all.
        {"none", BlendMode::None, {100.0f / 255.0f, 50.0f / 255.0f, 0.0f, 0.5f}, packPixel(100, 50, 0, 128)},
        {"none, clear", BlendMode::None, {1.0f, 1.0f, 1.0f, 0.0f}, 0},
    };
    for (const BlendCase& c : cases) {
        auto renderer = CompositorRenderer::create(Size{3.0f, 3.0f});
        FrameDrawList frame;
        frame.designSize = {3.0f, 3.0f};
        frame.clearColor = {200.0f / 255.0f, 100.0f / 255.0f, 30.0f / 255.0f, 1.0f};
        DrawQuad quad = quadOf(nullptr, 1.0f, 1.0f, 1.0f, 1.0f);
        quad.color = c.colour;
        quad.blend = c.blend;
        frame.quads.push_back(quad);
        renderer->render(frame);
        engine::Image out;
        ASSERT_TRUE(renderer->readPixels(out));
        EXPECT_EQ(readBack(out, 1, 1), c.expected) << c.what;
        EXPECT_EQ(readBack(out, 0, 1), packPixel(200, 100, 30, 255)) << c.what << ": beside the quad";
    }
}

TEST(CompositorRenderer, ReadsBackStraightColourRoundedToNearest) {
    auto renderer = CompositorRenderer::create(Size{2.0f, 1.0f});
    FrameDrawList frame;
    frame.designSize = {2.0f, 1.0f};
    // (255, 102, 0) at alpha 128 is kept as (128, 51, 0, 128); 51 * 255 / 128 = 101.6, read as 102.
    frame.clearColor = {1.0f, 0.4f, 0.0f, 0.5f};
    renderer->render(frame);
    EXPECT_EQ(canvasAt(*renderer, 0, 0), packPixel(128, 51, 0, 128));
    engine::Image out;
    ASSERT_TRUE(renderer->readPixels(out));
    EXPECT_EQ(readBack(out, 0, 0), packPixel(255, 102, 0, 128));

    frame.clearColor = {1.0f, 1.0f, 1.0f, 0.0f};
    renderer->render(frame);
    ASSERT_TRUE(renderer->readPixels(out));
    EXPECT_EQ(readBack(out, 1, 0), 0u) << "a clear pixel has no colour to recover";
}

TEST(CompositorRenderer, CopiesAPictureOfDensityTwoPixelForPixelAtTwoPixelsAPoint) {
    std::vector<std::uint32_t> texels;
    for (int i = 0; i < 24; ++i) {
        texels.push_back(packPixel(static_cast<std::uint32_t>(i * 10),
                                   static_cast<std::uint32_t>(255 - i * 7), static_cast<std::uint32_t>(i * 3),
                                   255));
    }
    // 6 x 4 pixels at density 2: 3 x 2 points, drawn at (2, 1) of an 8 x 6 design.
    auto texture = textureOf(imageOf(6, 4, texels), 2.0f);
    auto renderer = CompositorRenderer::create(Size{8.0f, 6.0f}, 2.0f);
    FrameDrawList frame;
    frame.designSize = {8.0f, 6.0f};
    frame.quads.push_back(quadOf(texture.get(), 2.0f, 1.0f, 3.0f, 2.0f));
    renderer->render(frame);
    engine::Image out;
    ASSERT_TRUE(renderer->readPixels(out));
    ASSERT_EQ(out.width, 16);
    // The quad's top-left is at design (2, 3) from the top: canvas pixel (4, 6).
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(readBack(out, 4 + x, 6 + y), texels[static_cast<std::size_t>(y * 6 + x)])
                << x << "," << y;
        }
    }
    EXPECT_EQ(readBack(out, 3, 6), packPixel(0, 0, 0, 255));
    EXPECT_EQ(readBack(out, 10, 6), packPixel(0, 0, 0, 255));
    EXPECT_EQ(readBack(out, 4, 5), packPixel(0, 0, 0, 255));
    EXPECT_EQ(renderer->lastFrameStats().oneToOne, 1);
    EXPECT_EQ(renderer->lastFrameStats().sampled, 0);
}

TEST(CompositorRenderer, CopiesPicturesScaledToAFractionalDensityWhereverTheyLand) {
    // A window 1002 pixels wide has 1.3046875 pixels a point: a picture of 6 x 4 points scaled to
    // it once is 8 x 5 pixels (whole pixels; its points kept), and it must then be copied texel
    // for pixel at any place (centred where it lands), not filtered again on every frame.
    struct Case {
        float pixelsPerPoint;
        int width, height;
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(3.0f, 90.0f);
    for (const Case& c : {Case{1.3046875f, 8, 5}, Case{1.5f, 9, 6}, Case{0.75f, 5, 3}}) {
        SCOPED_TRACE(c.pixelsPerPoint);
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(c.width * c.height),
                                          packPixel(200, 30, 90, 255));
        auto texture = engine::RefPtr<engine::Texture>(
            engine::Texture::createFromImage(imageOf(c.width, c.height, texels), "scaled", false,
                                             static_cast<float>(c.width) / 6.0f, Size{6.0f, 4.0f}));
        engine::AutoreleasePool::instance().drain();
        auto renderer = CompositorRenderer::create(Size{100.0f, 100.0f}, c.pixelsPerPoint);
        for (int i = 0; i < 200; ++i) {
            const float x = place(random);
            const float y = place(random);
            FrameDrawList frame;
            frame.designSize = {100.0f, 100.0f};
            frame.quads.push_back(quadOf(texture.get(), x, y, 6.0f, 4.0f));
            renderer->render(frame);
            ASSERT_EQ(renderer->lastFrameStats().oneToOne, 1) << "at " << x << ", " << y;
        }
    }
}

TEST(CompositorRenderer, KeepsEachPictureOnceAndDropsItWhenTold) {
    auto texture = textureOf(imageOf(1, 1, {packPixel(10, 20, 30, 255)}));
    auto renderer = CompositorRenderer::create(Size{2.0f, 2.0f});
    FrameDrawList frame;
    frame.designSize = {2.0f, 2.0f};
    frame.quads.push_back(quadOf(texture.get(), 0.0f, 0.0f, 1.0f, 1.0f));
    frame.quads.push_back(quadOf(texture.get(), 1.0f, 1.0f, 1.0f, 1.0f));
    renderer->render(frame);
    EXPECT_EQ(renderer->storedTextureCount(), 1u);
    renderer->forgetTexture(texture->id());
    EXPECT_EQ(renderer->storedTextureCount(), 0u);
    renderer->render(frame);
    EXPECT_EQ(renderer->storedTextureCount(), 1u);
    EXPECT_EQ(canvasAt(*renderer, 0, 1), packPixel(10, 20, 30, 255));
}

TEST(CompositorRenderer, CutsEveryQuadToItsClipExactly) {
    auto renderer = CompositorRenderer::create(Size{10.0f, 10.0f});
    FrameDrawList frame;
    frame.designSize = {10.0f, 10.0f};
    DrawQuad quad = quadOf(nullptr, 0.0f, 0.0f, 10.0f, 10.0f);
    quad.color = {1.0f, 1.0f, 1.0f, 1.0f};
    quad.clipped = true;
    // Design x 2.4 to 6.6 rounds to columns 2 to 7; design y 1.5 to 4.5 (from the bottom) to rows
    // 10 - 4.5 = 5.5 -> 6 down to 10 - 1.5 = 8.5 -> 9.
    quad.clip = {2.4f, 1.5f, 4.2f, 3.0f};
    frame.quads.push_back(quad);
    renderer->render(frame);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 7 && y >= 6 && y < 9;
            EXPECT_EQ(canvasAt(*renderer, x, y), inside ? 0xffffffffu : packPixel(0, 0, 0, 255))
                << x << "," << y;
        }
    }
}

TEST(CompositorRenderer, DrawsNothingUnderAnOpaquePictureOverTheWholeCanvas) {
    // A 6 x 4 picture over the whole 6 x 4 canvas, with a green square drawn before it (a button
    // a screen keeps hidden under its background) and a blue one after. Opaque, the picture hides
    // the clear colour and the green square, which are not drawn; faded, with one clear texel, or
    // one pixel short of the canvas, both show through somewhere and are drawn.
    std::vector<std::uint32_t> texels(24, packPixel(30, 60, 90, 255));
    auto opaque = textureOf(imageOf(6, 4, texels));
    texels[7] = 0;
    auto holed = textureOf(imageOf(6, 4, texels));
    struct Case {
        const char* what;
        const engine::Texture* texture;
        float opacity;
        float width;
        bool drawsUnder;
    };
    const Case cases[] = {
        {"opaque over the whole canvas", opaque.get(), 1.0f, 6.0f, false},
        {"faded", opaque.get(), 0.9f, 6.0f, true},
        {"with a clear texel", holed.get(), 1.0f, 6.0f, true},
        {"short of the canvas", opaque.get(), 1.0f, 5.0f, true},
    };
    for (const Case& c : cases) {
        FrameDrawList frame;
        frame.designSize = {6.0f, 4.0f};
        frame.clearColor = {1.0f, 0.0f, 0.0f, 0.5f};
        DrawQuad under = quadOf(nullptr, 0.0f, 0.0f, 3.0f, 3.0f);
        under.color = {0.0f, 1.0f, 0.0f, 1.0f};
        DrawQuad picture = quadOf(c.texture, 0.0f, 0.0f, c.width, 4.0f);
        picture.source.size.width = c.width;
        picture.color.a = c.opacity;
        DrawQuad over = quadOf(nullptr, 4.0f, 2.0f, 1.0f, 1.0f);
        over.color = {0.0f, 0.0f, 1.0f, 1.0f};
        frame.quads = {under, picture, over};
        ReferenceCanvas reference{6, 4, 1.0f, {}};
        reference.clear(frame.clearColor);
        for (const DrawQuad& quad : frame.quads) {
            reference.draw(quad);
        }
        auto renderer = CompositorRenderer::create(frame.designSize);
        // A frame before, so that the canvas holds something other than the clear colour.
        FrameDrawList before = frame;
        before.quads.clear();
        before.clearColor = {0.0f, 1.0f, 1.0f, 1.0f};
        renderer->render(before);
        renderer->render(frame);
        const auto& stats = renderer->lastFrameStats();
        EXPECT_EQ(stats.cleared, c.drawsUnder) << c.what;
        EXPECT_EQ(stats.filled, c.drawsUnder ? 2 : 1) << c.what;
        EXPECT_EQ(stats.skipped, c.drawsUnder ? 0 : 1) << c.what;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                EXPECT_EQ(canvasAt(*renderer, x, y), reference.pixels[static_cast<std::size_t>(y * 6 + x)])
                    << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(CompositorRenderer, DrawsOnDemandOnlyWhenThePixelsAreAskedFor) {
    auto texture = textureOf(imageOf(1, 1, {packPixel(10, 20, 30, 255)}));
    auto renderer = CompositorRenderer::create(Size{2.0f, 1.0f});
    renderer->setDrawOnDemand(true);
    FrameDrawList frame;
    frame.designSize = {2.0f, 1.0f};
    frame.quads.push_back(quadOf(texture.get(), 1.0f, 0.0f, 1.0f, 1.0f));
    renderer->render(frame);
    EXPECT_EQ(renderer->storedTextureCount(), 0u) << "nothing drawn yet";
    engine::Image out;
    ASSERT_TRUE(renderer->readPixels(out));
    EXPECT_EQ(readBack(out, 1, 0), packPixel(10, 20, 30, 255));
    EXPECT_EQ(readBack(out, 0, 0), packPixel(0, 0, 0, 255));

    // A frame whose texture goes before it is drawn is dropped; the last drawn one stays.
    frame.quads.front().transform.tx = 0.0f;
    renderer->render(frame);
    renderer->forgetTexture(texture->id());
    EXPECT_EQ(canvasAt(*renderer, 0, 0), packPixel(0, 0, 0, 255));
    EXPECT_EQ(canvasAt(*renderer, 1, 0), packPixel(10, 20, 30, 255));
    renderer->render(frame);
    EXPECT_EQ(canvasAt(*renderer, 0, 0), packPixel(10, 20, 30, 255));

    // One that does not name the texture going away is kept and drawn.
    frame.quads.front().transform.tx = 1.0f;
    renderer->render(frame);
    renderer->forgetTexture(texture->id() + 1000);
    EXPECT_EQ(canvasAt(*renderer, 0, 0), packPixel(0, 0, 0, 255));
    EXPECT_EQ(canvasAt(*renderer, 1, 0), packPixel(10, 20, 30, 255));
}

// --- random frames against the reference ---------------------------------------------------------

TEST(CompositorRenderer, DrawsRandomFramesAsThePlainReferenceDoesWithEveryPath) {
    struct Scale {
        float pixelsPerPoint;
        Size design;
    };
    const Scale scales[] = {{1.0f, {97.0f, 83.0f}}, {2.0f, {61.0f, 47.0f}}, {1.5f, {71.0f, 59.0f}}};
    int frames = 0;
    for (const Scale& scale : scales) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            RandomFrames maker(seed * 31u + static_cast<unsigned>(scale.pixelsPerPoint * 10.0f));
            const Color4F clear{maker.between(0.0f, 1.0f), maker.between(0.0f, 1.0f),
                                maker.between(0.0f, 1.0f), seed % 5 == 0 ? maker.between(0.0f, 1.0f) : 1.0f};
            const FrameDrawList frame = maker.randomFrame(scale.design, 25, clear);
            ReferenceCanvas reference;
            reference.width = static_cast<int>(std::lround(scale.design.width * scale.pixelsPerPoint));
            reference.height = static_cast<int>(std::lround(scale.design.height * scale.pixelsPerPoint));
            reference.pixelsPerPoint = scale.pixelsPerPoint;
            reference.clear(frame.clearColor);
            for (const DrawQuad& quad : frame.quads) {
                reference.draw(quad);
            }
            for (const PixelKernels& kernels : PixelKernels::available()) {
                auto renderer = CompositorRenderer::create(scale.design, scale.pixelsPerPoint);
                renderer->useKernels(kernels);
                renderer->render(frame);
                ASSERT_EQ(renderer->pixelWidth(), reference.width);
                ASSERT_EQ(renderer->pixelHeight(), reference.height);
                std::size_t differing = 0;
                std::size_t firstDifference = 0;
                for (std::size_t i = 0; i < reference.pixels.size(); ++i) {
                    std::uint32_t drawn = 0;
                    std::memcpy(&drawn, renderer->pixels().data() + i * 4, 4);
                    if (drawn != reference.pixels[i] && differing++ == 0) {
                        firstDifference = i;
                    }
                }
                EXPECT_EQ(differing, 0u) << "kernels " << kernels.name << ", scale " << scale.pixelsPerPoint
                                         << ", seed " << seed << ", first at pixel " << firstDifference;
                const auto& stats = renderer->lastFrameStats();
                EXPECT_EQ(stats.oneToOne + stats.sampled + stats.filled + stats.skipped, 25);
            }
            ++frames;
        }
    }
    EXPECT_EQ(frames, 120);
}

TEST(CompositorRenderer, DrawsInTheWindowsByteOrderWithRedAndBlueTradedAndReadsBackTheSame) {
    // A canvas in B, G, R, A order (a window's own) holds each pixel of the R, G, B, A canvas with
    // red and blue traded, tints and solid colours included, and reads back the same straight
    // picture. Switching order mid-run restores every picture in the new order.
    const Size design{53.0f, 41.0f};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        RandomFrames maker(seed * 7u);
        const FrameDrawList frame = maker.randomFrame(design, 25, {0.9f, 0.2f, 0.4f, 1.0f});
        for (const float pixelsPerPoint : {1.0f, 1.5f}) {
            auto plain = CompositorRenderer::create(design, pixelsPerPoint);
            auto swapped = CompositorRenderer::create(design, pixelsPerPoint);
            swapped->render(frame); // stored in R, G, B, A first, then switched
            swapped->setByteOrder(CompositorRenderer::ByteOrder::Bgra);
            plain->render(frame);
            swapped->render(frame);
            const auto rgba = plain->pixels();
            const auto bgra = swapped->pixels();
            ASSERT_EQ(rgba.size(), bgra.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < rgba.size(); i += 4) {
                const bool same = rgba[i] == bgra[i + 2] && rgba[i + 1] == bgra[i + 1] &&
                                  rgba[i + 2] == bgra[i] && rgba[i + 3] == bgra[i + 3];
                differing += same ? 0u : 1u;
            }
            EXPECT_EQ(differing, 0u) << "seed " << seed << " at " << pixelsPerPoint;
            engine::Image plainBack;
            engine::Image swappedBack;
            ASSERT_TRUE(plain->readPixels(plainBack));
            ASSERT_TRUE(swapped->readPixels(swappedBack));
            EXPECT_EQ(plainBack.pixels, swappedBack.pixels) << "seed " << seed;
        }
    }
}

TEST(CompositorRenderer, RandomFramesTakeEveryWayOfDrawing) {
    // The random frames above mean something only if they reach every path.
    CompositorRenderer::FrameStats total;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomFrames maker(seed * 31u + 10u);
        const FrameDrawList frame = maker.randomFrame({97.0f, 83.0f}, 25);
        auto renderer = CompositorRenderer::create(frame.designSize);
        renderer->render(frame);
        total.oneToOne += renderer->lastFrameStats().oneToOne;
        total.sampled += renderer->lastFrameStats().sampled;
        total.filled += renderer->lastFrameStats().filled;
        total.skipped += renderer->lastFrameStats().skipped;
    }
    EXPECT_GT(total.oneToOne, 20);
    EXPECT_GT(total.sampled, 100);
    EXPECT_GT(total.filled, 20);
    EXPECT_GT(total.skipped, 5);
}

// --- drawing only what changed ---------------------------------------------------------------------

namespace changes {

/// One small change to a frame, as a game's frames change from one to the next.
void change(RandomFrames& maker, FrameDrawList& frame) {
    auto& quads = frame.quads;
    const auto at = [&] { return static_cast<std::size_t>(maker.below(static_cast<int>(quads.size()))); };
    switch (maker.below(9)) {
    case 0: // a picture moves a little
        quads[at()].transform.tx += maker.between(-6.0f, 6.0f);
        break;
    case 1: // fades or is tinted
        quads[at()].color = {maker.between(0.0f, 1.0f), 1.0f, maker.between(0.0f, 1.0f),
                             maker.between(0.0f, 1.0f)};
        break;
    case 2: // goes
        quads.erase(quads.begin() + static_cast<std::ptrdiff_t>(at()));
        break;
    case 3: // comes
        quads.insert(quads.begin() + static_cast<std::ptrdiff_t>(at()), maker.randomQuad(frame.designSize));
        break;
    case 4: { // two trade places in the drawing order
        const std::size_t a = at();
        const std::size_t b = at();
        std::swap(quads[a], quads[b]);
        break;
    }
    case 5: // shows another picture in its place
        quads[at()].texture = maker.textures[static_cast<std::size_t>(maker.below(12))].get();
        break;
    case 6: // a list scrolls under its clip
        quads[at()].clipped = true;
        quads[at()].clip = {maker.between(0.0f, 100.0f), maker.between(0.0f, 100.0f), 60.0f, 40.0f};
        break;
    case 7: // turns
        quads[at()].transform.b += maker.between(-0.2f, 0.2f);
        break;
    default: // nothing at all
        break;
    }
    if (quads.size() < 4) {
        quads.push_back(maker.randomQuad(frame.designSize));
    }
}

} // namespace changes

TEST(CompositorRenderer, DrawsOnlyWhatChangesAndGetsTheFrameDrawnWholeByteForByte) {
    // A run of frames each a small change from the one before, drawn into one canvas that redraws
    // only the tiles that change: every frame is the frame a fresh canvas draws whole, and what
    // the canvas says changed covers every pixel that differs from the frame before.
    int partial = 0;
    int atRest = 0;
    for (const float pixelsPerPoint : {1.0f, 1.5f, 2.0f}) {
        const Size design{260.0f, 190.0f};
        for (unsigned seed = 1; seed <= 6; ++seed) {
            RandomFrames maker(seed * 131u + static_cast<unsigned>(pixelsPerPoint * 2.0f));
            FrameDrawList frame =
                maker.randomFrame(design, 30, {0.2f, 0.5f, 0.7f, seed % 3 == 0 ? 0.5f : 1.0f});
            auto incremental = CompositorRenderer::create(design, pixelsPerPoint);
            std::vector<std::uint8_t> before;
            for (int step = 0; step < 40; ++step) {
                if (step > 0) {
                    changes::change(maker, frame);
                }
                incremental->render(frame);
                auto whole = CompositorRenderer::create(design, pixelsPerPoint);
                whole->render(frame);
                const auto drawn = incremental->pixels();
                const auto wanted = whole->pixels();
                ASSERT_EQ(drawn.size(), wanted.size());
                const double share = incremental->lastFrameStats().redrawnShare;
                partial += share > 0.0 && share < 1.0 ? 1 : 0;
                atRest += share == 0.0 ? 1 : 0;
                ASSERT_TRUE(std::equal(drawn.begin(), drawn.end(), wanted.begin()))
                    << "scale " << pixelsPerPoint << ", seed " << seed << ", frame " << step << ", redrawn "
                    << share;
                const int width = incremental->pixelWidth();
                std::vector<bool> inChanged(drawn.size() / 4, false);
                for (const PixelRect& rect : incremental->takeChangedRegion()) {
                    for (int y = rect.top; y < rect.bottom; ++y) {
                        for (int x = rect.left; x < rect.right; ++x) {
                            inChanged[static_cast<std::size_t>(y * width + x)] = true;
                        }
                    }
                }
                for (std::size_t i = 0; step > 0 && i < inChanged.size(); ++i) {
                    const bool differs = std::memcmp(drawn.data() + i * 4, before.data() + i * 4, 4) != 0;
                    ASSERT_TRUE(!differs || inChanged[i]) << "pixel " << i % static_cast<std::size_t>(width)
                                                          << ", " << i / static_cast<std::size_t>(width)
                                                          << " changed outside the region, frame " << step;
                }
                before.assign(drawn.begin(), drawn.end());
            }
        }
    }
    // The run means something only if most frames were drawn in part and some not at all.
    EXPECT_GT(partial, 300);
    EXPECT_GT(atRest, 40);
}

TEST(CompositorRenderer, DrawsAFrameAtRestNotAtAllUntilToldToDrawItWhole) {
    RandomFrames maker(5);
    const FrameDrawList frame = maker.randomFrame({200.0f, 150.0f}, 20);
    auto renderer = CompositorRenderer::create(frame.designSize);
    renderer->render(frame);
    EXPECT_EQ(renderer->takeChangedRegion(), (std::vector<PixelRect>{{0, 0, 200, 150}}));
    renderer->render(frame);
    EXPECT_EQ(renderer->lastFrameStats().redrawnShare, 0.0);
    EXPECT_EQ(renderer->lastFrameStats().pixelsWritten, 0);
    EXPECT_TRUE(renderer->takeChangedRegion().empty());
    // Timing a draw times all of it.
    renderer->redrawWholeNextFrame();
    renderer->render(frame);
    EXPECT_EQ(renderer->lastFrameStats().redrawnShare, 1.0);
    EXPECT_GE(renderer->lastFrameStats().pixelsWritten, 200 * 150);
    EXPECT_EQ(renderer->takeChangedRegion(), (std::vector<PixelRect>{{0, 0, 200, 150}}));
    // Another byte order is another canvas.
    renderer->setByteOrder(CompositorRenderer::ByteOrder::Bgra);
    renderer->render(frame);
    EXPECT_EQ(renderer->lastFrameStats().redrawnShare, 1.0);
}

} // namespace
