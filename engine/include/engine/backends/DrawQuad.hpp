#pragma once

#include "engine/backends/BlendMode.hpp"
#include "engine/scene/Geometry.hpp"

namespace engine {

class Texture;

/// One textured (or solid) rectangle to draw. The quad covers (0, 0, size) in its own space;
/// `transform` maps that space to design points on the screen (origin bottom-left, y up).
struct DrawQuad {
    const Texture* texture = nullptr; ///< nullptr draws a solid rectangle of `color`
    Rect source;                      ///< texel rectangle of the texture (origin top-left, y down)
    Size size;
    AffineTransform transform;
    Color4F color; ///< tint and opacity multiplied into the texels
    BlendMode blend = BlendMode::Alpha;
    bool flipX = false;
    bool flipY = false;
    bool clipped = false;
    Rect clip; ///< design-point rectangle the quad is cut to, when `clipped`
    float globalZOrder = 0.0f;
};

} // namespace engine
