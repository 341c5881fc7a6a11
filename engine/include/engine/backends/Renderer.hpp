#pragma once

#include "engine/backends/DrawQuad.hpp"
#include "engine/backends/PixelFormat.hpp"
#include "engine/scene/Texture.hpp"

#include <vector>

namespace engine {

/// One frame to present: the quads in drawing order over a cleared surface of `designSize` (the
/// view's design size, filled in by the director).
struct FrameDrawList {
    Size designSize;
    Color4F clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<DrawQuad> quads;
};

/// A drawing backend. The director visits the tree into a FrameDrawList and hands it over once a
/// frame; a backend only turns quads into pixels.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const FrameDrawList& frame) = 0;
    /// The last rendered frame at design size; false when the backend keeps no pixels.
    virtual bool readPixels(Image& out) = 0;
    /// Turns the last rendered frame into pixels now, for a backend that waits until they are
    /// looked at (timing a draw must time the drawing, not the handing over of quads).
    virtual void finishFrame() {}
    /// The next frame is drawn over the whole surface, for a backend that otherwise draws only
    /// what changed (timing a draw must time all of it).
    virtual void redrawWholeNextFrame() {}
    /// A texture is going away; drop any copy of it.
    virtual void forgetTexture(std::uint64_t /*textureId*/) {}
    /// The pixel format the backend draws textures from; the texture cache decodes pictures into
    /// it once, when they are loaded.
    virtual PixelFormat textureFormat() const { return PixelFormat::StraightRgba; }
};

} // namespace engine
