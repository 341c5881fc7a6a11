// Which SDL call each quad takes, and that the call puts the picture exactly where the quad's
// transform says: every texel corner is mapped through SDL's own rules (flip inside the
// destination rectangle, then a clockwise turn about its centre) and compared with the transform.
#include "engine/sdl/QuadPlacement.hpp"

#include "engine/scene/Texture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::AffineTransform;
using engine::DrawQuad;
using engine::sdl::placeQuad;
using engine::sdl::QuadPath;

// Quads built from small transform helpers go to placeQuad(), and the path, corners and
// destination rectangle it returns are checked. Two independent models meet in the parameterised
// test: expectedTexelCorner() follows the quad's transform, while sdlTexelCorner() replays SDL's
// flip and turn on the placement. Design space has y up and SDL has y down, and this height
// converts between them. Nothing is drawn, so no renderer is needed. The plain tests cover skipped
// quads, the row conversion and exact quarter turns.
constexpr float kScreenHeight = 1024.0f;

AffineTransform translate(float x, float y) {
    return {1.0f, 0.0f, 0.0f, 1.0f, x, y};
}
AffineTransform scale(float sx, float sy) {
    return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
}
// Clockwise degrees in y-up space, as nodes turn.
AffineTransform rotate(float degrees) {
    // The first two numbers of the result are where (1, 0) goes, the next two where (0, 1) goes.
    // At 90 degrees (1, 0) lands on (0, -1), which is clockwise with y up.
    const float r = degrees * static_cast<float>(M_PI) / 180.0f;
    return {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0.0f, 0.0f};
}
AffineTransform skewX(float k) {
    return {1.0f, 0.0f, k, 1.0f, 0.0f, 0.0f};
}
// `outer` after `inner`.
AffineTransform operator*(const AffineTransform& outer, const AffineTransform& inner) {
    // In a product the rightmost factor touches the quad first: translate * rotate * scale
    // stretches it in its own axes, then turns it, then moves it.
    return outer.concat(inner);
}

// Where the texel corner (s, t) (fractions of the source, t down) must land on screen.
SDL_FPoint expectedTexelCorner(const DrawQuad& quad, float s, float t) {
    const float localX = (quad.flipX ? 1.0f - s : s) * quad.size.width;
    // Local y goes up while t goes down, so an unflipped picture has its top row, t = 0, at the
    // full height; a vertical flip puts that row at local y 0.
    const float localY = (quad.flipY ? t : 1.0f - t) * quad.size.height;
    const engine::Vec2 design = quad.transform.apply({localX, localY});
    return {design.x, kScreenHeight - design.y};
}

// Where SDL_RenderCopy(Ex)F draws the texel corner (s, t) for a placement.
SDL_FPoint sdlTexelCorner(const engine::sdl::QuadPlacement& placed, float s, float t) {
    const bool flipH = (placed.flip & SDL_FLIP_HORIZONTAL) != 0;
    const bool flipV = (placed.flip & SDL_FLIP_VERTICAL) != 0;
    const float x = placed.dst.x + (flipH ? 1.0f - s : s) * placed.dst.w;
    const float y = placed.dst.y + (flipV ? 1.0f - t : t) * placed.dst.h;
    const float cx = placed.dst.x + placed.dst.w * 0.5f;
    const float cy = placed.dst.y + placed.dst.h * 0.5f;
    // With y down, the matrix below turns clockwise for a positive angle, as SDL_RenderCopyExF
    // does: at 90 degrees a point right of the centre ends up below it.
    const double r = placed.angle * M_PI / 180.0;
    const float cosA = static_cast<float>(std::cos(r));
    const float sinA = static_cast<float>(std::sin(r));
    return {cx + (x - cx) * cosA - (y - cy) * sinA, cy + (x - cx) * sinA + (y - cy) * cosA};
}

struct PlacementCase {
    std::string name;
    AffineTransform transform;
    bool textured = true;
    bool flipX = false;
    bool flipY = false;
    QuadPath expected;
};

// GoogleTest finds this through the argument's namespace and prints the name in failures instead
// of the raw bytes of the case, so it has to stay in the same namespace as PlacementCase.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class QuadPlacementPaths : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(QuadPlacementPaths, TakesTheCheapestExactCallAndLandsWhereTheTransformSays) {
    const PlacementCase& c = GetParam();
    engine::Image image;
    // The sides differ, so a placement that mixes up width and height can't pass unseen.
    image.width = 40;
    image.height = 20;
    image.pixels.assign(40 * 20 * 4, 255);
    engine::Texture texture;
    ASSERT_TRUE(texture.init(image, "test", false));

    DrawQuad quad;
    quad.texture = c.textured ? &texture : nullptr;
    quad.source = {0.0f, 0.0f, 40.0f, 20.0f};
    quad.size = {40.0f, 20.0f};
    quad.transform = c.transform;
    quad.flipX = c.flipX;
    quad.flipY = c.flipY;

    const auto placed = placeQuad(quad, kScreenHeight);
    // Stops the case on a wrong path, because the checks below depend on which call was chosen.
    ASSERT_EQ(placed.path, c.expected) << "took " << engine::sdl::quadPathName(placed.path);

    // The exact corners are reported whatever the path (triangles are drawn from them).
    for (int i = 0; i < 4; ++i) {
        // Corners run round the rectangle: (0,0), (1,0), (1,1), (0,1), that is the picture's top
        // left, top right, bottom right and bottom left.
        const float s = (i == 1 || i == 2) ? 1.0f : 0.0f;
        const float t = (i >= 2) ? 1.0f : 0.0f;
        // corners[] are the picture's corners before the quad's own mirroring.
        DrawQuad unflipped = quad;
        unflipped.flipX = false;
        unflipped.flipY = false;
        const SDL_FPoint want = expectedTexelCorner(unflipped, s, t);
        EXPECT_NEAR(placed.corners[static_cast<std::size_t>(i)].x, want.x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(placed.corners[static_cast<std::size_t>(i)].y, want.y, 1e-3f) << "corner " << i;
    }

    // For Geometry and Skip the destination rectangle isn't checked; the corners above are their
    // last check.
    if (placed.path == QuadPath::Copy || placed.path == QuadPath::CopyEx) {
        // Whole pixels: SDL's software renderer would truncate fractions.
        EXPECT_EQ(placed.dst.x, std::round(placed.dst.x));
        EXPECT_EQ(placed.dst.y, std::round(placed.dst.y));
        EXPECT_EQ(placed.dst.w, std::round(placed.dst.w));
        EXPECT_EQ(placed.dst.h, std::round(placed.dst.h));
        // A solid quad looks the same mirrored, so flips say nothing about where it lands;
        // SolidMirrored expects a plain Copy.
        if (c.textured) {
            for (const auto& [s, t] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}) {
                const SDL_FPoint want = expectedTexelCorner(quad, s, t);
                const SDL_FPoint got = sdlTexelCorner(placed, s, t);
                // Snapping the rectangle to whole pixels moves a corner by at most a pixel.
                EXPECT_NEAR(got.x, want.x, 1.0f) << "texel corner " << s << "," << t;
                EXPECT_NEAR(got.y, want.y, 1.0f) << "texel corner " << s << "," << t;
            }
        }
    }
}

// The shape after the transform decides the path. RotatedWithOwnStretch stretches first and then
// turns, so it is still a rectangle and CopyEx can draw it; StretchOverRotation turns first, and
// the uneven stretch then leaves a slanted parallelogram that needs Geometry. Two mirrorings on
// the same axis cancel, so FlippedXUnderNegativeScale is back to Copy. The lambda makes the case
// names part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Transforms, QuadPlacementPaths,
    ::testing::Values(
        PlacementCase{"Identity", translate(100, 200), true, false, false, QuadPath::Copy},
        PlacementCase{"FractionalPosition", translate(100.4f, 200.6f), true, false, false, QuadPath::Copy},
        PlacementCase{"StretchedAxisAligned", translate(50, 60) * scale(2.5f, 0.5f), true, false, false,
                      QuadPath::Copy},
        PlacementCase{"NegativeScaleX", translate(300, 300) * scale(-1, 1), true, false, false,
                      QuadPath::CopyEx},
        PlacementCase{"NegativeScaleY", translate(300, 300) * scale(1, -2), true, false, false,
                      QuadPath::CopyEx},
        PlacementCase{"FlippedX", translate(10, 10), true, true, false, QuadPath::CopyEx},
        PlacementCase{"FlippedY", translate(10, 10), true, false, true, QuadPath::CopyEx},
        PlacementCase{"FlippedXUnderNegativeScale", translate(200, 10) * scale(-1, 1), true, true, false,
                      QuadPath::Copy},
        PlacementCase{"FullTurnIsStillAxisAligned", translate(100, 100) * rotate(360), true, false, false,
                      QuadPath::Copy},
        PlacementCase{"Rotated30", translate(384, 512) * rotate(30), true, false, false, QuadPath::CopyEx},
        PlacementCase{"RotatedMinus75Scaled", translate(384, 512) * rotate(-75) * scale(1.5f, 1.5f), true,
                      false, false, QuadPath::CopyEx},
        PlacementCase{"QuarterTurn", translate(384, 512) * rotate(90), true, false, false, QuadPath::CopyEx},
        PlacementCase{"RotatedWithOwnStretch", translate(384, 512) * rotate(45) * scale(2.0f, 0.5f), true,
                      false, false, QuadPath::CopyEx},
        PlacementCase{"RotatedMirrored", translate(384, 512) * rotate(20) * scale(-1.0f, 1.0f), true, false,
                      false, QuadPath::CopyEx},
        PlacementCase{"RotatedMirroredAndFlipped", translate(384, 512) * rotate(200) * scale(1.0f, -1.0f),
                      true, true, false, QuadPath::CopyEx},
        PlacementCase{"StretchOverRotation", translate(384, 512) * scale(2.0f, 0.5f) * rotate(30), true,
                      false, false, QuadPath::Geometry},
        PlacementCase{"Skewed", translate(100, 100) * skewX(0.3f), true, false, false, QuadPath::Geometry},
        PlacementCase{"SolidAxisAligned", translate(10, 20) * scale(3, 4), false, false, false,
                      QuadPath::Copy},
        PlacementCase{"SolidMirrored", translate(10, 20) * scale(-3, 4), false, true, false, QuadPath::Copy},
        PlacementCase{"SolidRotated", translate(384, 512) * rotate(10), false, false, false,
                      QuadPath::Geometry},
        PlacementCase{"CollapsedToALine", translate(100, 100) * scale(0, 1), true, false, false,
                      QuadPath::Skip}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

TEST(QuadPlacement, EmptyOrInvisibleQuadsAreSkippedButOpaqueReplaceIsNot) {
    DrawQuad quad;
    quad.size = {10.0f, 10.0f};
    quad.transform = translate(5, 5);
    // The starting quad is drawn, so the skips below come from what is changed in the copies.
    EXPECT_EQ(placeQuad(quad, kScreenHeight).path, QuadPath::Copy);

    DrawQuad noArea = quad;
    noArea.size = {0.0f, 10.0f};
    EXPECT_EQ(placeQuad(noArea, kScreenHeight).path, QuadPath::Skip);

    DrawQuad transparent = quad;
    transparent.color.a = 0.0f;
    EXPECT_EQ(placeQuad(transparent, kScreenHeight).path, QuadPath::Skip);
    // Replacing with transparent pixels still changes the screen.
    transparent.blend = engine::BlendMode::None;
    EXPECT_EQ(placeQuad(transparent, kScreenHeight).path, QuadPath::Copy);

    DrawQuad broken = quad;
    // One NaN in the transform is enough for the quad to be skipped.
    broken.transform.tx = std::nanf("");
    EXPECT_EQ(placeQuad(broken, kScreenHeight).path, QuadPath::Skip);
}

TEST(QuadPlacement, FlipsDesignYIntoScreenRows) {
    // A 10 x 10 quad at design (0, 0) is the bottom-left corner of the screen: rows 1014 to 1023.
    DrawQuad quad;
    quad.size = {10.0f, 10.0f};
    const auto placed = placeQuad(quad, kScreenHeight);
    EXPECT_EQ(placed.dst.x, 0.0f);
    // The quad's top edge is at design y 10, so its first row is 1024 - 10 = 1014.
    EXPECT_EQ(placed.dst.y, 1014.0f);
    EXPECT_EQ(placed.dst.w, 10.0f);
    EXPECT_EQ(placed.dst.h, 10.0f);
}

TEST(QuadPlacement, QuarterTurnsAreExact) {
    engine::Image image;
    image.width = 4;
    image.height = 4;
    image.pixels.assign(64, 255);
    engine::Texture texture;
    ASSERT_TRUE(texture.init(image, "test", false));
    // In floating point the cosine of 90 degrees comes out tiny but not zero, so an angle worked
    // out from the matrix could miss 90 by a hair. The values -90 and 450 also test that the angle
    // is brought into the range from 0 up to but not including 360.
    for (const float degrees : {90.0f, 180.0f, 270.0f, -90.0f, 450.0f}) {
        DrawQuad quad;
        quad.texture = &texture;
        quad.size = {4.0f, 4.0f};
        quad.transform = translate(100, 100) * rotate(degrees);
        const auto placed = placeQuad(quad, kScreenHeight);
        // Only a whole number of quarter turns is asked for here; that the turn goes the right way
        // is checked by the corner comparison of the QuarterTurn case.
        const double turns = placed.angle / 90.0;
        EXPECT_EQ(turns, std::round(turns)) << degrees << " gave " << placed.angle;
        EXPECT_GE(placed.angle, 0.0);
        EXPECT_LT(placed.angle, 360.0);
    }
}

} // namespace
