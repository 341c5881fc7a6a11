#include "engine/sdl/QuadPlacement.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// A transform counts as axis-aligned when its shear terms move a corner by far less than a pixel
// (1e-5 of the scale over a 4096-pixel picture is 0.04 pixel); rotations of 360 degrees come out
// of sin() as -8.7e-8 and must still take the plain copy.
constexpr float kAxisTolerance = 1e-5f;
// Edges count as perpendicular when the cosine of their angle is below this: 1e-4 rad over a
// 1024-pixel edge is a tenth of a pixel.
constexpr float kPerpendicularTolerance = 1e-4f;
// Angles this close to a multiple of 90 degrees snap to it: SDL rotates by exact quarter turns
// without resampling.
constexpr double kQuarterTurnSnap = 1e-4;

SDL_RendererFlip combine(bool horizontal, bool vertical) {
    int flip = SDL_FLIP_NONE;
    if (horizontal) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (vertical) {
        flip |= SDL_FLIP_VERTICAL;
    }
    return static_cast<SDL_RendererFlip>(flip);
}

// Whole-pixel rectangle from the edges, so neighbouring quads meet without gaps.
SDL_FRect snapEdges(float x0, float y0, float x1, float y1) {
    const float left = std::round(x0);
    const float top = std::round(y0);
    return {left, top, std::round(x1) - left, std::round(y1) - top};
}

// Whole-pixel rectangle of the given size around a centre (for rotated copies, which turn about
// the rectangle's middle).
SDL_FRect snapCentred(float cx, float cy, float w, float h) {
    const float width = std::round(w);
    const float height = std::round(h);
    return {std::round(cx - width * 0.5f), std::round(cy - height * 0.5f), width, height};
}

} // namespace

const char* quadPathName(QuadPath path) {
    switch (path) {
    case QuadPath::Skip:
        return "skip";
    case QuadPath::Copy:
        return "copy";
    case QuadPath::CopyEx:
        return "copyEx";
    case QuadPath::Geometry:
        return "geometry";
    }
    return "?";
}

QuadPlacement placeQuad(const DrawQuad& quad, float screenHeight) {
    QuadPlacement placed;
    const float w = quad.size.width;
    const float h = quad.size.height;
    const AffineTransform& t = quad.transform;
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return placed;
    }
    if (quad.color.a <= 0.0f && quad.blend != BlendMode::None) {
        return placed;
    }

    // The picture's own axes on screen: u runs right along its top row, v down its left column.
    // A local point (x, y) (y up) is picture point (x, h - y); screen y is screenHeight - design y.
    const SDL_FPoint ex{t.a, -t.b};
    const SDL_FPoint ey{-t.c, t.d};
    const SDL_FPoint origin{t.c * h + t.tx, screenHeight - t.d * h - t.ty};
    const auto at = [&](float u, float v) {
        return SDL_FPoint{origin.x + ex.x * u + ey.x * v, origin.y + ex.y * u + ey.y * v};
    };
    placed.corners = {at(0.0f, 0.0f), at(w, 0.0f), at(w, h), at(0.0f, h)};

    const float det = t.a * t.d - t.b * t.c;
    const float scale = std::max({std::fabs(t.a), std::fabs(t.b), std::fabs(t.c), std::fabs(t.d)});
    if (!std::isfinite(det) || std::fabs(det) * w * h < 1e-6f || !std::isfinite(t.tx) ||
        !std::isfinite(t.ty)) {
        return placed;
    }

    if (std::fabs(t.b) <= kAxisTolerance * scale && std::fabs(t.c) <= kAxisTolerance * scale) {
        const float x0 = origin.x;
        const float x1 = origin.x + ex.x * w;
        const float y0 = origin.y;
        const float y1 = origin.y + ey.y * h;
        placed.dst = snapEdges(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
        placed.flip = combine((ex.x < 0.0f) != quad.flipX, (ey.y < 0.0f) != quad.flipY);
        placed.path =
            placed.flip == SDL_FLIP_NONE || quad.texture == nullptr ? QuadPath::Copy : QuadPath::CopyEx;
        return placed;
    }

    const float lengthU = std::hypot(ex.x, ex.y);
    const float lengthV = std::hypot(ey.x, ey.y);
    const float dot = ex.x * ey.x + ex.y * ey.y;
    if (quad.texture == nullptr || std::fabs(dot) > kPerpendicularTolerance * lengthU * lengthV) {
        placed.path = QuadPath::Geometry;
        return placed;
    }

    // Perpendicular edges: a stretched rectangle turned about its centre, mirrored vertically when
    // the v axis points the other way round from u's quarter turn.
    double angle = std::atan2(static_cast<double>(ex.y), static_cast<double>(ex.x)) * 180.0 / M_PI;
    if (angle < 0.0) {
        angle += 360.0;
    }
    const double quarter = std::round(angle / 90.0) * 90.0;
    if (std::fabs(angle - quarter) < kQuarterTurnSnap) {
        angle = quarter >= 360.0 ? 0.0 : quarter;
    }
    const double radians = angle * M_PI / 180.0;
    const double turnedV =
        -std::sin(radians) * static_cast<double>(ey.x) + std::cos(radians) * static_cast<double>(ey.y);
    const bool mirrored = turnedV < 0.0;
    const SDL_FPoint centre = at(w * 0.5f, h * 0.5f);
    placed.dst = snapCentred(centre.x, centre.y, lengthU * w, lengthV * h);
    placed.angle = angle;
    placed.flip = combine(quad.flipX, mirrored != quad.flipY);
    placed.path = QuadPath::CopyEx;
    return placed;
}

} // namespace engine::sdl
