// Quads no game makes but a caller of the compositor could: sizes and places of 1e30 points or
// 1e-30, densities from 1e-30 to 1e30, NaN and infinity, negative sizes. Each is placed and drawn
// with every figure in range (the sanitizer tree runs this too), and what it covers is what the
// quad would: the whole canvas, a part of it, or nothing.
#include "CompositorTestSupport.hpp"
#include "engine/compositor/CompositorRenderer.hpp"
#include "engine/compositor/PixelPlacement.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using namespace compositortest;
using engine::DrawQuad;
using engine::FrameDrawList;
using engine::Size;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The canvas is 64 x 64 pixels, whatever the density.
constexpr int kCanvas = 64;
/// A quad whose covered pixels are not worked out here (only that every figure stays in range).
constexpr int kAny = -1;

struct Extreme {
    const char* what;
    DrawQuad quad;
    float pixelsPerPoint;
    /// The pixels of the canvas the quad covers.
    int covered;
};

DrawQuad quadAt(float x, float y, float width, float height) {
    DrawQuad quad;
    quad.size = {width, height};
    quad.transform.tx = x;
    quad.transform.ty = y;
    return quad;
}

/// `quad` turned anticlockwise by `degrees` about its bottom-left corner.
DrawQuad turned(DrawQuad quad, float degrees) {
    const float radians = degrees * 3.14159265f / 180.0f;
    quad.transform.a = std::cos(radians);
    quad.transform.b = std::sin(radians);
    quad.transform.c = -std::sin(radians);
    quad.transform.d = std::cos(radians);
    return quad;
}

DrawQuad scaled(DrawQuad quad, float by) {
    quad.transform.a *= by;
    quad.transform.d *= by;
    return quad;
}

DrawQuad mirrored(DrawQuad quad) {
    quad.transform.a = -quad.transform.a;
    return quad;
}

DrawQuad withSource(DrawQuad quad, engine::Rect source) {
    quad.source = source;
    return quad;
}

std::vector<Extreme> extremes() {
    // At 0.01 pixels a point the canvas is 6400 points a side. A square of 1e30 points is placed
    // with the canvas near its middle: a float holds 1e28 pixels only to some 1e21, so an edge
    // worked out as 64 - 1e28 + 1e28 lands anywhere within that of the canvas.
    const DrawQuad huge = quadAt(-5e29f, -5e29f, 1e30f, 1e30f);
    // The same square turned by 45 degrees, its centre (about 7.07e29 points above its corner)
    // over the canvas: half its diagonal away from every edge, so every pixel is inside.
    const DrawQuad hugeTurned = turned(quadAt(3200.0f, 3200.0f - 7.0710678e29f, 1e30f, 1e30f), 45.0f);
    // A bar of 1e30 by 1 points turned by 45 degrees from 1e29 points below the canvas: its bounds
    // hold the canvas, the bar itself passes some 7e28 points from it, and the canvas's pixels lie
    // that far outside its one-point width.
    const DrawQuad farBar = turned(quadAt(0.0f, -1e29f, 1e30f, 1.0f), 45.0f);
    return {
        {"1e30 points at 0.01 pixels a point", huge, 0.01f, kCanvas * kCanvas},
        {"1e30 points mirrored", mirrored(quadAt(5e29f, -5e29f, 1e30f, 1e30f)), 0.01f, kCanvas * kCanvas},
        {"1e30 points turned by 45 degrees", hugeTurned, 0.01f, kCanvas * kCanvas},
        // Its corner 1e25 points to the right: the canvas is outside, beyond its left edge.
        {"1e30 points turned by 10 degrees beside the canvas",
         turned(quadAt(1e25f, 0.0f, 1e30f, 1e30f), 10.0f), 0.01f, 0},
        {"a bar 1e30 points long passing 7e28 points away", farBar, 1.0f, 0},
        {"the same bar at 0.01 pixels a point", farBar, 0.01f, 0},
        {"1e-30 points", quadAt(10.0f, 10.0f, 1e-30f, 1e-30f), 1.0f, 0},
        {"1e-30 points at 1e30 pixels a point", quadAt(0.0f, 0.0f, 1e-30f, 1e-30f), 1e30f, 0},
        {"1e-30 points turned", turned(quadAt(10.0f, 10.0f, 1e-30f, 1e-30f), 30.0f), 1.0f, 0},
        // A point from the canvas's corner: 1e30 pixels away.
        {"10 points at 1e30 pixels a point", quadAt(1.0f, 1.0f, 10.0f, 10.0f), 1e30f, 0},
        {"10 points turned at 1e30 pixels a point", turned(quadAt(1.0f, 1.0f, 10.0f, 10.0f), 30.0f), 1e30f,
         0},
        {"10 points at 1e-30 pixels a point", quadAt(0.0f, 0.0f, 10.0f, 10.0f), 1e-30f, 0},
        // 1e31 pixels a side from the canvas's corner: it covers the canvas, but where its edges
        // land is left to the float arithmetic.
        {"10 points scaled by 1e30", scaled(quadAt(0.0f, 0.0f, 10.0f, 10.0f), 1e30f), 1.0f, kAny},
        {"10 points scaled by 1e30 and turned",
         scaled(turned(quadAt(0.0f, 0.0f, 10.0f, 10.0f), 30.0f), 1e30f), 1.0f, kAny},
        {"10 points scaled by 1e-30", scaled(quadAt(5.0f, 5.0f, 10.0f, 10.0f), 1e-30f), 1.0f, 0},
        {"placed 1e30 points away", quadAt(1e30f, 1e30f, 10.0f, 10.0f), 1.0f, 0},
        {"placed -1e30 points away and turned", turned(quadAt(-1e30f, -1e30f, 10.0f, 10.0f), 30.0f), 1.0f, 0},
        {"placed at infinity", quadAt(kInfinity, 0.0f, 10.0f, 10.0f), 1.0f, 0},
        {"placed at NaN", quadAt(kNaN, 0.0f, 10.0f, 10.0f), 1.0f, 0},
        {"scaled by infinity", scaled(quadAt(0.0f, 0.0f, 10.0f, 10.0f), kInfinity), 1.0f, 0},
        {"scaled by NaN", scaled(quadAt(0.0f, 0.0f, 10.0f, 10.0f), kNaN), 1.0f, 0},
        {"NaN points wide", quadAt(0.0f, 0.0f, kNaN, 10.0f), 1.0f, 0},
        {"infinitely high", quadAt(0.0f, 0.0f, 10.0f, kInfinity), 1.0f, 0},
        {"-10 points wide", quadAt(20.0f, 20.0f, -10.0f, 10.0f), 1.0f, 0},
        {"-1e30 points high", quadAt(20.0f, 20.0f, 10.0f, -1e30f), 1.0f, 0},
        {"at NaN pixels a point", quadAt(0.0f, 0.0f, 10.0f, 10.0f), kNaN, 0},
        {"at infinite pixels a point", quadAt(0.0f, 0.0f, 10.0f, 10.0f), kInfinity, 0},
        {"at -2 pixels a point", quadAt(0.0f, 0.0f, 10.0f, 10.0f), -2.0f, 0},
        {"at 0 pixels a point", quadAt(0.0f, 0.0f, 10.0f, 10.0f), 0.0f, 0},
        // Plain ones beside them: 10 x 10 pixels near the bottom-left corner.
        {"10 points", quadAt(0.0f, 0.0f, 10.0f, 10.0f), 1.0f, 100},
        {"10 points turned by 90 degrees", turned(quadAt(10.3f, 0.3f, 10.0f, 10.0f), 90.0f), 1.0f, 100},
    };
}

/// Whether every pixel's texel position is within 2^62 either way, worked out without int64
/// arithmetic: room to negate it and to add a picture's width, as drawing a row does.
bool texelPositionsHaveRoom(const PixelPlacement& placed) {
    if (placed.kind == PixelPlacement::Kind::Skip) {
        return true;
    }
    constexpr double kRoom = 4.611686018427387904e18; // 2^62
    const auto at = [](std::int64_t origin, std::int64_t perX, std::int64_t perY, int x, int y) {
        return static_cast<double>(origin) + static_cast<double>(x) * static_cast<double>(perX) +
               static_cast<double>(y) * static_cast<double>(perY);
    };
    // Linear, so the extremes are at the corners.
    for (const int x : {placed.bounds.left, placed.bounds.right}) {
        for (const int y : {placed.bounds.top, placed.bounds.bottom}) {
            if (!(std::fabs(at(placed.u0, placed.uPerX, placed.uPerY, x, y)) < kRoom) ||
                !(std::fabs(at(placed.v0, placed.vPerX, placed.vPerY, x, y)) < kRoom)) {
                return false;
            }
        }
    }
    return true;
}

/// The pixels of the canvas `placed` covers, each looked at on its own.
int coveredPixels(const PixelPlacement& placed) {
    if (placed.kind == PixelPlacement::Kind::Skip) {
        return 0;
    }
    int covered = 0;
    for (int y = placed.bounds.top; y < placed.bounds.bottom; ++y) {
        for (int x = placed.bounds.left; x < placed.bounds.right; ++x) {
            covered += placed.covers(x, y) ? 1 : 0;
        }
    }
    return covered;
}

TEST(PlacementExtremes, AreHeldToFiguresThatCannotOverflowAndCoverWhatTheQuadWould) {
    // Solid, and with an 8 x 8 picture: a picture's source and fixed-point steps are worked out too.
    auto texture = textureOf(imageOf(8, 8, std::vector<std::uint32_t>(64, packPixel(255, 255, 255, 255))));
    for (const Extreme& c : extremes()) {
        for (const bool textured : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (textured ? ", textured" : ", solid"));
            DrawQuad quad = c.quad;
            if (textured) {
                quad.texture = texture.get();
                quad.source = {0.0f, 0.0f, 8.0f, 8.0f};
            }
            const PixelPlacement placed = placeOnCanvas(quad, kCanvas, kCanvas, c.pixelsPerPoint, 8, 8);
            if (placed.kind != PixelPlacement::Kind::Skip) {
                EXPECT_GE(placed.bounds.left, 0);
                EXPECT_GE(placed.bounds.top, 0);
                EXPECT_LE(placed.bounds.right, kCanvas);
                EXPECT_LE(placed.bounds.bottom, kCanvas);
            }
            EXPECT_TRUE(texelPositionsHaveRoom(placed));
            if (c.covered != kAny) {
                EXPECT_EQ(coveredPixels(placed), c.covered);
            }
        }
    }
}

TEST(PlacementExtremes, DrawTheSamePixelsTheirPlacementCovers) {
    // Drawn through the renderer, which walks each row's covered run and samples the picture.
    auto texture = textureOf(imageOf(8, 8, std::vector<std::uint32_t>(64, packPixel(255, 255, 255, 255))));
    for (const Extreme& c : extremes()) {
        // The renderer itself takes only a density it can make a canvas of 64 pixels at.
        if (!(c.pixelsPerPoint >= 0.01f && c.pixelsPerPoint <= 1.0f)) {
            continue;
        }
        for (const bool textured : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (textured ? ", textured" : ", solid"));
            const float side = static_cast<float>(kCanvas) / c.pixelsPerPoint;
            auto renderer = CompositorRenderer::create(Size{side, side}, c.pixelsPerPoint);
            ASSERT_NE(renderer, nullptr);
            ASSERT_EQ(renderer->pixelWidth(), kCanvas);
            FrameDrawList frame;
            frame.designSize = {side, side};
            frame.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
            DrawQuad quad = c.quad;
            if (textured) {
                quad.texture = texture.get();
                quad.source = {0.0f, 0.0f, 8.0f, 8.0f};
            }
            frame.quads.push_back(quad);
            renderer->render(frame);
            renderer->finishFrame();
            int lit = 0;
            const auto pixels = renderer->pixels();
            for (std::size_t i = 0; i < pixels.size(); i += 4) {
                lit += pixels[i] != 0 ? 1 : 0;
            }
            EXPECT_EQ(lit, coveredPixels(placeOnCanvas(quad, kCanvas, kCanvas, c.pixelsPerPoint, 8, 8)));
        }
    }
}

TEST(PlacementExtremes, ASourceOfExtremeSizeIsCutToThePicture) {
    auto texture = textureOf(imageOf(8, 8, std::vector<std::uint32_t>(64, packPixel(255, 255, 255, 255))));
    struct Case {
        const char* what;
        engine::Rect source;
        int sourceWidth;
    };
    for (const Case& c : {Case{"1e30 texels", {0.0f, 0.0f, 1e30f, 1e30f}, 8},
                          Case{"from -1e30 texels", {-1e30f, -1e30f, 1e30f, 1e30f}, 0},
                          Case{"from 1e30 texels", {1e30f, 0.0f, 8.0f, 8.0f}, 0},
                          Case{"of NaN texels", {0.0f, 0.0f, kNaN, 8.0f}, 0},
                          Case{"of -1e30 texels", {4.0f, 0.0f, -1e30f, 8.0f}, 0}}) {
        SCOPED_TRACE(c.what);
        DrawQuad quad = withSource(quadAt(0.0f, 0.0f, 10.0f, 10.0f), c.source);
        quad.texture = texture.get();
        const PixelPlacement placed = placeOnCanvas(quad, kCanvas, kCanvas, 1.0f, 8, 8);
        if (c.sourceWidth == 0) {
            EXPECT_EQ(placed.kind, PixelPlacement::Kind::Skip);
            continue;
        }
        ASSERT_EQ(placed.kind, PixelPlacement::Kind::Rectangle);
        EXPECT_EQ(placed.sourceWidth, c.sourceWidth);
        EXPECT_EQ(coveredPixels(placed), 100);
    }
}

} // namespace
