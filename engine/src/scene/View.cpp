/*
 * Keeps a frame size and a design size, equal until one is changed, and converts points between
 * them with a separate scale for each axis. The resolution policy is stored but plays no part in
 * these conversions.
 */
#include "engine/scene/View.hpp"

namespace engine {

namespace {
SurfaceAttributes gSurfaceAttributes;
}

View* View::create(const std::string& name, Size designSize) {
    return createAutoreleased<View>(name, designSize);
}

bool View::init(const std::string& name, Size designSize) {
    name_ = name;
    frameSize_ = designSize;
    designSize_ = designSize;
    return true;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A size without two positive sides leaves the old one standing, though the policy is still
    // taken.
    if (width > 0.0f && height > 0.0f) {
        designSize_ = {width, height};
    }
    policy_ = policy;
}

Vec2 View::frameToView(Vec2 pixel) const {
    // Exact fit: each axis stretched on its own, no borders.
    const float sx = frameSize_.width > 0.0f ? designSize_.width / frameSize_.width : 1.0f;
    const float sy = frameSize_.height > 0.0f ? designSize_.height / frameSize_.height : 1.0f;
    return {pixel.x * sx, pixel.y * sy};
}

Vec2 View::designToFrame(Vec2 design) const {
    const float sx = designSize_.width > 0.0f ? frameSize_.width / designSize_.width : 1.0f;
    const float sy = designSize_.height > 0.0f ? frameSize_.height / designSize_.height : 1.0f;
    // Height is turned over here and not in frameToView(): with a 320 x 480 design in a 640 x 960
    // frame, (10, 470) becomes (20, 20).
    return {design.x * sx, (designSize_.height - design.y) * sy};
}

void View::setSurfaceAttributes(const SurfaceAttributes& attributes) {
    gSurfaceAttributes = attributes;
}

SurfaceAttributes View::getSurfaceAttributes() {
    return gSurfaceAttributes;
}

} // namespace engine
