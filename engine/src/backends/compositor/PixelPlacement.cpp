#include "engine/compositor/PixelPlacement.hpp"

#include "engine/scene/Texture.hpp"

#include <algorithm>
#include <cmath>

namespace engine::compositor {

namespace {

// The SDL renderer's tolerance (QuadPlacement.cpp): shear terms that move a corner by far less than
// a pixel still count as axis-aligned, so a sprite turned by a whole 360 degrees is copied plainly.
constexpr float kAxisTolerance = 1e-5f;
// Every figure of a placement is held to a range in which nothing it is used for can overflow:
// pixel positions to within 2^18 of the canvas's corner (four times the largest canvas the
// renderer makes, 65536 a side), a pixel's step through the picture below 2^24 texels, and a
// texel position to 2^45 texels. A pixel's texel, u0 + x * uPerX + y * uPerY in 16.16 fixed point,
// is then at most 2^61 + 2 * 2^18 * 2^40 < 2^62: it can be negated, and have a picture's width
// (below 2^31 texels, 2^47 in fixed point) added or taken away, as a row's covered run does.
constexpr double kFarAway = 1 << 18;
// A quad squeezed so thin that a pixel spans millions of its texels covers no pixel centre worth
// drawing, and its steps would leave that range.
constexpr double kMostTexelsPerPixel = 1 << 24;
// Across bounds of at most 2^19 pixels a side, texel positions change by under
// 2 * 2^19 * 2^24 = 2^44: a pixel whose texel is 2^45 away shows nothing of any picture, nor does
// any other pixel of the same bounds.
constexpr double kFarTexels = static_cast<double>(std::int64_t{1} << 45);

/// `value` held to the pixels within kFarAway of the canvas; NaN, which no finite placement
/// makes, is taken as the corner.
double heldToFarAway(double value) {
    return std::isnan(value) ? 0.0 : std::clamp(value, -kFarAway, kFarAway);
}

int roundToPixel(double value) {
    return static_cast<int>(std::lround(heldToFarAway(value)));
}

int floorToPixel(double value) {
    return static_cast<int>(std::floor(heldToFarAway(value)));
}

int ceilToPixel(double value) {
    return static_cast<int>(std::ceil(heldToFarAway(value)));
}

/// A texel position in 16.16 fixed point, held to kFarTexels either way (NaN as nothing).
std::int64_t toFixed(double texels) {
    const double held = std::isnan(texels) ? 0.0 : std::clamp(texels, -kFarTexels, kFarTexels);
    return static_cast<std::int64_t>(std::llround(held * static_cast<double>(kTexelOne)));
}

struct Point {
    float x;
    float y;
};

} // namespace

PixelRect PixelRect::intersect(const PixelRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

bool PixelPlacement::covers(int x, int y) const {
    if (kind != Kind::Transformed) {
        return kind == Kind::Rectangle;
    }
    const std::int64_t u = uAt(x, y);
    const std::int64_t v = vAt(x, y);
    return u >= 0 && v >= 0 && u < sourceWidth * kTexelOne && v < sourceHeight * kTexelOne;
}

PixelRect clipInPixels(const Rect& clip, int canvasHeight, float pixelsPerPoint) {
    const auto height = static_cast<float>(canvasHeight);
    const int left = roundToPixel(static_cast<double>(clip.getMinX() * pixelsPerPoint));
    const int right = roundToPixel(static_cast<double>(clip.getMaxX() * pixelsPerPoint));
    const int top = roundToPixel(static_cast<double>(height - clip.getMaxY() * pixelsPerPoint));
    const int bottom = roundToPixel(static_cast<double>(height - clip.getMinY() * pixelsPerPoint));
    return {left, top, std::max(left, right), std::max(top, bottom)};
}

namespace {

// The texels drawn: SDL rounds the source to whole texels and cuts it to the picture, then
// stretches what is left over the whole quad. False when nothing of the picture is left.
bool cutSource(const DrawQuad& quad, int textureWidth, int textureHeight, PixelPlacement& placed) {
    if (quad.texture != nullptr) {
        const int x = roundToPixel(static_cast<double>(quad.source.origin.x));
        const int y = roundToPixel(static_cast<double>(quad.source.origin.y));
        const int right =
            std::min(textureWidth, x + roundToPixel(static_cast<double>(quad.source.size.width)));
        const int bottom =
            std::min(textureHeight, y + roundToPixel(static_cast<double>(quad.source.size.height)));
        placed.sourceX = std::max(0, x);
        placed.sourceY = std::max(0, y);
        placed.sourceWidth = right - placed.sourceX;
        placed.sourceHeight = bottom - placed.sourceY;
        if (placed.sourceWidth <= 0 || placed.sourceHeight <= 0) {
            return false;
        }
    } else {
        placed.sourceWidth = kSolidExtent;
        placed.sourceHeight = kSolidExtent;
    }
    return true;
}

// The picture's own axes on the canvas, in pixels a point: u runs right from `origin` by `ex`, v
// down by `ey`.
struct CanvasAxes {
    Point ex;
    Point ey;
    Point origin;
};

// Whether the quad shows the whole of a picture that was scaled once to a density between the
// whole ones (a window of 1.3 pixels a point): its pixel size is its points times the density
// rounded, so where it lands it covers a fraction of a pixel more or less than the picture has.
bool isScaledOnce(const DrawQuad& quad, const PixelPlacement& placed) {
    if (quad.texture == nullptr) {
        return false;
    }
    const float density = quad.texture->getDensity();
    return density != std::round(density) && placed.sourceX == 0 && placed.sourceY == 0 &&
           placed.sourceWidth == quad.texture->getPixelsWide() &&
           placed.sourceHeight == quad.texture->getPixelsHigh();
}

// A picture within a pixel of its own size is drawn at its own size, centred where it lands, texel
// for pixel: filtering it again on every frame to stretch it by that fraction would cost more and
// blur it.
void snapToOwnSize(float x0, float x1, float y0, float y1, const PixelPlacement& placed, PixelRect& whole) {
    const double extentX = std::fabs(static_cast<double>(x1) - static_cast<double>(x0));
    const double extentY = std::fabs(static_cast<double>(y1) - static_cast<double>(y0));
    const auto width = static_cast<double>(placed.sourceWidth);
    const auto height = static_cast<double>(placed.sourceHeight);
    if (std::fabs(extentX - width) >= 1.0 || std::fabs(extentY - height) >= 1.0) {
        return;
    }
    const double middleX = (static_cast<double>(x0) + static_cast<double>(x1)) / 2.0;
    const double middleY = (static_cast<double>(y0) + static_cast<double>(y1)) / 2.0;
    const int left = roundToPixel(middleX - width / 2.0);
    const int top = roundToPixel(middleY - height / 2.0);
    whole = {left, top, roundToPixel(left + width), roundToPixel(top + height)};
}

// Axis-aligned: the whole pixels between the rounded edges.
void placeRectangle(const DrawQuad& quad, const CanvasAxes& axes, const PixelRect& visible,
                    PixelPlacement& placed) {
    const float w = quad.size.width;
    const float h = quad.size.height;
    const Point& ex = axes.ex;
    const Point& ey = axes.ey;
    const Point& origin = axes.origin;
    const auto sourceWidth = static_cast<double>(placed.sourceWidth);
    const auto sourceHeight = static_cast<double>(placed.sourceHeight);
    const float x0 = origin.x;
    const float x1 = origin.x + ex.x * w;
    const float y0 = origin.y;
    const float y1 = origin.y + ey.y * h;
    if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1)) {
        return; // edges of infinity less infinity: nowhere
    }
    const bool mirrorX = (ex.x < 0.0f) != quad.flipX;
    const bool mirrorY = (ey.y < 0.0f) != quad.flipY;
    PixelRect whole{roundToPixel(static_cast<double>(std::min(x0, x1))),
                    roundToPixel(static_cast<double>(std::min(y0, y1))),
                    roundToPixel(static_cast<double>(std::max(x0, x1))),
                    roundToPixel(static_cast<double>(std::max(y0, y1)))};
    if (!mirrorX && !mirrorY && isScaledOnce(quad, placed)) {
        snapToOwnSize(x0, x1, y0, y1, placed, whole);
    }
    placed.bounds = whole.intersect(visible);
    if (whole.empty() || placed.bounds.empty()) {
        return;
    }
    const auto width = static_cast<double>(whole.width());
    const auto height = static_cast<double>(whole.height());
    if (!(sourceWidth / width < kMostTexelsPerPixel) || !(sourceHeight / height < kMostTexelsPerPixel)) {
        return;
    }
    placed.kind = PixelPlacement::Kind::Rectangle;
    // Each axis walks the source from the rectangle's first pixel, whose centre is half a
    // pixel in: anchoring there keeps the fixed-point steps' error to the rectangle's own span.
    const std::int64_t uStep = toFixed(sourceWidth / width);
    const std::int64_t vStep = toFixed(sourceHeight / height);
    const std::int64_t uFirst = toFixed((mirrorX ? width - 0.5 : 0.5) * sourceWidth / width);
    const std::int64_t vFirst = toFixed((mirrorY ? height - 0.5 : 0.5) * sourceHeight / height);
    placed.uPerX = mirrorX ? -uStep : uStep;
    placed.vPerY = mirrorY ? -vStep : vStep;
    placed.u0 = uFirst - whole.left * placed.uPerX;
    placed.v0 = vFirst - whole.top * placed.vPerY;
    placed.oneToOne = quad.texture != nullptr && !mirrorX && !mirrorY &&
                      whole.width() == placed.sourceWidth && whole.height() == placed.sourceHeight;
    placed.unclippedLeft = whole.left;
    placed.unclippedTop = whole.top;
}

// Turned or sheared: the exact corners, each pixel whose centre falls inside.
void placeTransformed(const DrawQuad& quad, const CanvasAxes& axes, const PixelRect& visible,
                      PixelPlacement& placed) {
    const float w = quad.size.width;
    const float h = quad.size.height;
    const Point& ex = axes.ex;
    const Point& ey = axes.ey;
    const Point& origin = axes.origin;
    const auto sourceWidth = static_cast<double>(placed.sourceWidth);
    const auto sourceHeight = static_cast<double>(placed.sourceHeight);
    const auto at = [&](float u, float v) {
        return Point{origin.x + ex.x * u + ey.x * v, origin.y + ex.y * u + ey.y * v};
    };
    const Point corners[4] = {at(0.0f, 0.0f), at(w, 0.0f), at(w, h), at(0.0f, h)};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& corner : corners) {
        if (std::isnan(corner.x) || std::isnan(corner.y)) {
            return; // a corner of infinity less infinity: nowhere
        }
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    const PixelRect whole{floorToPixel(static_cast<double>(minX)), floorToPixel(static_cast<double>(minY)),
                          ceilToPixel(static_cast<double>(maxX)), ceilToPixel(static_cast<double>(maxY))};
    placed.bounds = whole.intersect(visible);
    if (placed.bounds.empty()) {
        return;
    }
    placed.kind = PixelPlacement::Kind::Transformed;

    // Canvas point -> quad point: the inverse of origin + ex * u + ey * v.
    const double exX = static_cast<double>(ex.x), exY = static_cast<double>(ex.y);
    const double eyX = static_cast<double>(ey.x), eyY = static_cast<double>(ey.y);
    const double inverseDet = 1.0 / (exX * eyY - exY * eyX);
    const double uPerPx = eyY * inverseDet, uPerPy = -eyX * inverseDet;
    const double vPerPx = -exY * inverseDet, vPerPy = exX * inverseDet;
    const double ox = static_cast<double>(origin.x), oy = static_cast<double>(origin.y);
    // Quad points -> texels, mirrored when the quad flips its picture.
    const double texelsPerU = (quad.flipX ? -sourceWidth : sourceWidth) / static_cast<double>(w);
    const double texelsPerV = (quad.flipY ? -sourceHeight : sourceHeight) / static_cast<double>(h);
    const double uBase = quad.flipX ? sourceWidth : 0.0;
    const double vBase = quad.flipY ? sourceHeight : 0.0;
    const auto texelU = [&](double px, double py) {
        return uBase + ((px - ox) * uPerPx + (py - oy) * uPerPy) * texelsPerU;
    };
    const auto texelV = [&](double px, double py) {
        return vBase + ((px - ox) * vPerPx + (py - oy) * vPerPy) * texelsPerV;
    };
    for (const double step :
         {uPerPx * texelsPerU, uPerPy * texelsPerU, vPerPx * texelsPerV, vPerPy * texelsPerV}) {
        if (!(std::fabs(step) < kMostTexelsPerPixel)) {
            placed.kind = PixelPlacement::Kind::Skip;
            return;
        }
    }
    placed.uPerX = toFixed(uPerPx * texelsPerU);
    placed.uPerY = toFixed(uPerPy * texelsPerU);
    placed.vPerX = toFixed(vPerPx * texelsPerV);
    placed.vPerY = toFixed(vPerPy * texelsPerV);
    // Anchored at the first pixel drawn, so the steps' error grows only across the quad.
    const int ax = placed.bounds.left;
    const int ay = placed.bounds.top;
    const double cx = static_cast<double>(ax) + 0.5;
    const double cy = static_cast<double>(ay) + 0.5;
    const double u = texelU(cx, cy);
    const double v = texelV(cx, cy);
    if (!(std::fabs(u) < kFarTexels) || !(std::fabs(v) < kFarTexels)) {
        placed.kind = PixelPlacement::Kind::Skip;
        return;
    }
    placed.u0 = toFixed(u) - ax * placed.uPerX - ay * placed.uPerY;
    placed.v0 = toFixed(v) - ax * placed.vPerX - ay * placed.vPerY;
}

} // namespace

PixelPlacement placeOnCanvas(const DrawQuad& quad, int canvasWidth, int canvasHeight, float pixelsPerPoint,
                             int textureWidth, int textureHeight) {
    PixelPlacement placed;
    const float w = quad.size.width;
    const float h = quad.size.height;
    const AffineTransform& t = quad.transform;
    const float s = pixelsPerPoint;
    if (!(w > 0.0f) || !(h > 0.0f) || !(s > 0.0f) || !std::isfinite(w) || !std::isfinite(h) ||
        !std::isfinite(s)) {
        return placed;
    }
    if (quad.color.a <= 0.0f && quad.blend != BlendMode::None) {
        return placed;
    }
    const float det = t.a * t.d - t.b * t.c;
    if (!std::isfinite(det) || std::fabs(det) * w * h < 1e-6f || !std::isfinite(t.tx) ||
        !std::isfinite(t.ty)) {
        return placed;
    }

    if (!cutSource(quad, textureWidth, textureHeight, placed)) {
        return placed;
    }

    PixelRect visible{0, 0, canvasWidth, canvasHeight};
    if (quad.clipped) {
        visible = visible.intersect(clipInPixels(quad.clip, canvasHeight, s));
    }

    // The picture's own axes on the canvas, as QuadPlacement works them out (the same float
    // operations in the same order, so that at one pixel a point both round alike): u runs right
    // along its top row, v down its left column; canvas y runs down.
    const auto screenHeight = static_cast<float>(canvasHeight);
    const CanvasAxes axes{{t.a * s, -t.b * s},
                          {-t.c * s, t.d * s},
                          {t.c * h * s + t.tx * s, screenHeight - t.d * h * s - t.ty * s}};
    const float scale = std::max({std::fabs(t.a), std::fabs(t.b), std::fabs(t.c), std::fabs(t.d)});

    if (std::fabs(t.b) <= kAxisTolerance * scale && std::fabs(t.c) <= kAxisTolerance * scale) {
        placeRectangle(quad, axes, visible, placed);
    } else {
        placeTransformed(quad, axes, visible, placed);
    }
    return placed;
}

} // namespace engine::compositor
