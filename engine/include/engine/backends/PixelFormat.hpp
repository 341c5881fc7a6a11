#pragma once

namespace engine {

/// How the colour of a decoded picture's pixel relates to its alpha. Both are tightly packed 8-bit
/// R, G, B, A in memory order. A renderer says which it draws from (Renderer::textureFormat()), and
/// pictures are decoded into it once, so no frame converts them again.
enum class PixelFormat {
    /// Colour independent of alpha: what picture files hold and what SDL's blending expects.
    StraightRgba,
    /// Colour already multiplied by alpha: blending is one multiply-add, and filtering between a
    /// clear and an opaque pixel does not darken the edge.
    PremultipliedRgba,
};

} // namespace engine
