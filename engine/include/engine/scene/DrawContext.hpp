#pragma once

#include "engine/backends/DrawQuad.hpp"

#include <vector>

namespace engine {

/// Collects one frame's quads while the tree is visited, then orders them by global z-order
/// (stable, so ties keep the tree's drawing order).
class DrawContext {
public:
    void clear();
    void add(const DrawQuad& quad);
    /// A new default quad at the end of the list (carrying the clip in force), to fill in place.
    DrawQuad& push();
    /// Clips everything added until the matching popClip to `rect` (design points), intersected
    /// with any clip already in force.
    void pushClip(const Rect& rect);
    void popClip();
    /// Sorts the quads by global z-order; call once after the visit.
    void finish();
    const std::vector<DrawQuad>& quads() const { return quads_; }
    /// Swaps the collected quads into `out`; both keep their capacity for the next frame.
    void takeQuads(std::vector<DrawQuad>& out) { out.swap(quads_); }

private:
    void applyClip(DrawQuad& quad) const;

    std::vector<DrawQuad> quads_;
    std::vector<Rect> clips_;
};

} // namespace engine
