// Where quads land on the canvas: whole pixels between rounded edges, as the SDL renderer places
// them, scaled by the canvas's pixels a point; turned quads cover the pixels whose centres they hold.
#include "engine/compositor/PixelPlacement.hpp"

#include "engine/scene/Texture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace engine::compositor;
using engine::DrawQuad;

DrawQuad solidQuad(float x, float y, float width, float height) {
    DrawQuad quad;
    quad.size = {width, height};
    quad.transform.tx = x;
    quad.transform.ty = y;
    return quad;
}

struct PlacementCase {
    const char* what;
    DrawQuad quad;
    float pixelsPerPoint;
    PixelPlacement::Kind kind;
    PixelRect bounds;
};

TEST(PixelPlacement, RoundsAnAxisAlignedQuadsEdgesToWholePixels) {
    DrawQuad clipped = solidQuad(0.0f, 0.0f, 100.0f, 100.0f);
    clipped.clipped = true;
    clipped.clip = {10.4f, 20.6f, 30.0f, 9.8f};
    DrawQuad clear = solidQuad(0.0f, 0.0f, 10.0f, 10.0f);
    clear.color.a = 0.0f;
    DrawQuad mirrored = solidQuad(30.0f, 10.0f, 10.0f, 5.0f);
    mirrored.transform.a = -1.0f;
    const PlacementCase cases[] = {
        // x from 10.4 to 30.6 -> 10 to 31; y from 100 - 15.5 = 84.5 -> 85 down to 94.5 -> 95.
        {"fractional edges",
         solidQuad(10.4f, 5.5f, 20.2f, 10.0f),
         1.0f,
         PixelPlacement::Kind::Rectangle,
         {10, 85, 31, 95}},
        // The same at two pixels a point: 20.8 -> 21 and 61.2 -> 61; the canvas is 200 high.
        {"twice the pixels",
         solidQuad(10.4f, 5.5f, 20.2f, 10.0f),
         2.0f,
         PixelPlacement::Kind::Rectangle,
         {21, 169, 61, 189}},
        {"cut to the canvas",
         solidQuad(-5.0f, 95.0f, 20.0f, 20.0f),
         1.0f,
         PixelPlacement::Kind::Rectangle,
         {0, 0, 15, 5}},
        // Clip x 10.4 to 40.4 -> 10 to 40; y 20.6 to 30.4 -> rows 100 - 30.4 = 69.6 -> 70 to 79.4 -> 79.
        {"cut to its clip", clipped, 1.0f, PixelPlacement::Kind::Rectangle, {10, 70, 40, 79}},
        {"fully clear", clear, 1.0f, PixelPlacement::Kind::Skip, {}},
        {"no area", solidQuad(5.0f, 5.0f, 0.0f, 10.0f), 1.0f, PixelPlacement::Kind::Skip, {}},
        {"off the canvas", solidQuad(120.0f, 5.0f, 10.0f, 10.0f), 1.0f, PixelPlacement::Kind::Skip, {}},
        {"infinitely wide",
         solidQuad(5.0f, 5.0f, std::numeric_limits<float>::infinity(), 10.0f),
         1.0f,
         PixelPlacement::Kind::Skip,
         {}},
        {"of no height",
         solidQuad(5.0f, 5.0f, 10.0f, std::numeric_limits<float>::quiet_NaN()),
         1.0f,
         PixelPlacement::Kind::Skip,
         {}},
        // Scaled by -1 about its left edge: it spans x 20 to 30.
        {"mirrored", mirrored, 1.0f, PixelPlacement::Kind::Rectangle, {20, 85, 30, 90}},
    };
    for (const PlacementCase& c : cases) {
        const int side = static_cast<int>(100.0f * c.pixelsPerPoint);
        const PixelPlacement placed = placeOnCanvas(c.quad, side, side, c.pixelsPerPoint, 0, 0);
        EXPECT_EQ(placed.kind, c.kind) << c.what;
        if (c.kind != PixelPlacement::Kind::Skip) {
            EXPECT_EQ(placed.bounds, c.bounds) << c.what;
        }
    }
}

TEST(PixelPlacement, MapsEachPixelToTheTexelItShows) {
    // Only the texture's presence matters here; its size is given apart.
    engine::Texture texture;
    DrawQuad quad = solidQuad(3.0f, 2.0f, 8.0f, 4.0f);
    quad.texture = &texture;
    quad.source = {0.0f, 0.0f, 8.0f, 4.0f};
    // Drawn at its own size: one to one, the top-left pixel (3, 100 - 6 = 94) at the first texel's centre.
    PixelPlacement placed = placeOnCanvas(quad, 100, 100, 1.0f, 8, 4);
    ASSERT_EQ(placed.kind, PixelPlacement::Kind::Rectangle);
    EXPECT_TRUE(placed.oneToOne);
    EXPECT_EQ(placed.uAt(3, 94), kTexelOne / 2);
    EXPECT_EQ(placed.vAt(3, 94), kTexelOne / 2);
    EXPECT_EQ(placed.uAt(10, 97), 7 * kTexelOne + kTexelOne / 2);

    // Twice as wide: two pixels a texel, the first pixel's centre a quarter texel in.
    quad.size.width = 16.0f;
    placed = placeOnCanvas(quad, 100, 100, 1.0f, 8, 4);
    EXPECT_FALSE(placed.oneToOne);
    EXPECT_EQ(placed.uAt(3, 94), kTexelOne / 4);
    EXPECT_EQ(placed.uPerX, kTexelOne / 2);

    // Flipped: the first pixel shows the last texel.
    quad.size.width = 8.0f;
    quad.flipX = true;
    placed = placeOnCanvas(quad, 100, 100, 1.0f, 8, 4);
    EXPECT_FALSE(placed.oneToOne);
    EXPECT_EQ(placed.uAt(3, 94), 7 * kTexelOne + kTexelOne / 2);
    EXPECT_EQ(placed.uPerX, -kTexelOne);

    // A source reaching past the picture is cut to it.
    quad.flipX = false;
    quad.source = {6.0f, 1.0f, 5.0f, 5.0f};
    placed = placeOnCanvas(quad, 100, 100, 1.0f, 8, 4);
    EXPECT_EQ(placed.sourceX, 6);
    EXPECT_EQ(placed.sourceY, 1);
    EXPECT_EQ(placed.sourceWidth, 2);
    EXPECT_EQ(placed.sourceHeight, 3);
}

TEST(PixelPlacement, ATurnedQuadCoversThePixelsWhoseCentresItHolds) {
    // A 10 x 10 square turned a quarter (anticlockwise) about its bottom-left corner at (50, 50):
    // it covers design x 40 to 50 and y 50 to 60, canvas rows 40 to 50.
    DrawQuad quad = solidQuad(50.0f, 50.0f, 10.0f, 10.0f);
    quad.transform.a = 0.0f;
    quad.transform.b = 1.0f;
    quad.transform.c = -1.0f;
    quad.transform.d = 0.0f;
    const PixelPlacement placed = placeOnCanvas(quad, 100, 100, 1.0f, 0, 0);
    ASSERT_EQ(placed.kind, PixelPlacement::Kind::Transformed);
    int covered = 0;
    for (int y = placed.bounds.top; y < placed.bounds.bottom; ++y) {
        for (int x = placed.bounds.left; x < placed.bounds.right; ++x) {
            if (placed.covers(x, y)) {
                ++covered;
                EXPECT_TRUE(x >= 40 && x < 50 && y >= 40 && y < 50) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(covered, 100);

    // Squeezed to a hair's breadth and turned: millions of texels a pixel, nothing to draw.
    DrawQuad hair = solidQuad(50.0f, 50.0f, 10.0f, 10.0f);
    hair.transform.a = 0.7f;
    hair.transform.b = 0.7f;
    hair.transform.c = -0.7f;
    hair.transform.d = -0.69999f;
    EXPECT_EQ(placeOnCanvas(hair, 100, 100, 1.0f, 0, 0).kind, PixelPlacement::Kind::Skip);

    // Turned by 45 degrees, a square of side 10 covers about its area, 100 pixels (placed off the
    // lattice, so that no row of pixel centres runs along an edge).
    DrawQuad diamond = solidQuad(50.3f, 50.1f, 10.0f, 10.0f);
    const float c = std::sqrt(0.5f);
    diamond.transform.a = c;
    diamond.transform.b = c;
    diamond.transform.c = -c;
    diamond.transform.d = c;
    const PixelPlacement turned = placeOnCanvas(diamond, 100, 100, 1.0f, 0, 0);
    int inside = 0;
    for (int y = turned.bounds.top; y < turned.bounds.bottom; ++y) {
        for (int x = turned.bounds.left; x < turned.bounds.right; ++x) {
            inside += turned.covers(x, y) ? 1 : 0;
        }
    }
    EXPECT_NEAR(inside, 100, 5);
}

} // namespace
