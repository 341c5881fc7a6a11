#pragma once
// How one DrawQuad lands on SDL's screen (origin top-left, y down), and which SDL call draws it
// exactly for the least work.

#include "engine/backends/DrawQuad.hpp"

#include <SDL.h>
#include <array>

namespace engine::sdl {

/// The SDL call a quad needs. SDL's software renderer copies a plain rectangle several times
/// faster than it rasterises triangles, so the cheapest call that is exact wins.
enum class QuadPath {
    Skip,     ///< nothing to draw (zero area or fully transparent)
    Copy,     ///< SDL_RenderCopyF / SDL_RenderFillRectF: axis-aligned, no mirroring
    CopyEx,   ///< SDL_RenderCopyExF: mirroring and/or rotation of a (possibly stretched) rectangle
    Geometry, ///< SDL_RenderGeometry: two triangles for skews (perpendicular edges lost)
};

const char* quadPathName(QuadPath path);

/// Where a quad goes in screen pixels. For Copy and CopyEx `dst` is whole pixels (SDL's software
/// renderer truncates fractions, which makes moving sprites wobble in size), rotated by `angle`
/// degrees clockwise about its centre after `flip`. `corners` are always the exact screen
/// positions of the picture's top-left, top-right, bottom-right and bottom-left corners.
struct QuadPlacement {
    QuadPath path = QuadPath::Skip;
    SDL_FRect dst{0.0f, 0.0f, 0.0f, 0.0f};
    double angle = 0.0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    std::array<SDL_FPoint, 4> corners{};
};

/// Places `quad` on a screen `screenHeight` pixels high (design points are pixels). Solid quads
/// (no texture) never take CopyEx: SDL only fills axis-aligned rectangles, so a rotated solid
/// quad becomes triangles.
QuadPlacement placeQuad(const DrawQuad& quad, float screenHeight);

} // namespace engine::sdl
