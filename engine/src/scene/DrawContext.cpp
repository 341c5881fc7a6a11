/*
 * Collects one frame's quads in drawing order, stamps each with the clip on top of a stack, and
 * finally orders them by global z. A clip affects just the quads added while it is pushed, so
 * clear() comes first, pushes and pops enclose the drawing, and finish() comes last.
 */
#include "engine/scene/DrawContext.hpp"

#include <algorithm>

namespace engine {

void DrawContext::clear() {
    quads_.clear();
    clips_.clear();
}

void DrawContext::add(const DrawQuad& quad) {
    quads_.push_back(quad);
    applyClip(quads_.back());
}

DrawQuad& DrawContext::push() {
    DrawQuad& quad = quads_.emplace_back();
    applyClip(quad);
    return quad;
}

void DrawContext::applyClip(DrawQuad& quad) const {
    if (!clips_.empty()) {
        quad.clipped = true;
        quad.clip = clips_.back();
    }
}

void DrawContext::pushClip(const Rect& rect) {
    if (clips_.empty()) {
        clips_.push_back(rect);
        return;
    }
    const Rect& outer = clips_.back();
    const float minX = std::max(outer.getMinX(), rect.getMinX());
    const float minY = std::max(outer.getMinY(), rect.getMinY());
    const float maxX = std::min(outer.getMaxX(), rect.getMaxX());
    const float maxY = std::min(outer.getMaxY(), rect.getMaxY());
    // Nested clips can only shrink: x from 0 to 10 inside x from 20 to 30 starts at 20 with width
    // max(0, 10 - 20) = 0.
    clips_.push_back({minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)});
}

void DrawContext::popClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
}

void DrawContext::finish() {
    // Most frames have few distinct global z-orders and are often already in order.
    const auto byGlobalZ = [](const DrawQuad& l, const DrawQuad& r) {
        return l.globalZOrder < r.globalZOrder;
    };
    if (std::is_sorted(quads_.begin(), quads_.end(), byGlobalZ)) {
        return;
    }
    // Stable, so quads of equal z keep the order they were added in.
    std::stable_sort(quads_.begin(), quads_.end(),
                     [](const DrawQuad& l, const DrawQuad& r) { return l.globalZOrder < r.globalZOrder; });
}

} // namespace engine
