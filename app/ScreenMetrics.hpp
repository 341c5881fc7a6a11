#pragma once
// Design space and ratios. Every position a screen names is a design point on the 768 x 1024
// portrait reference (origin bottom-left, y up). The ratios come from `screenSize` at the moment
// of use; start-up fixes it at 768 x 1024, so they are all 1 at run time, but a different
// `screenSize` scales every screen the same way.

#include "engine/scene/Geometry.hpp"

namespace engine {
class Node;
class Sprite;
} // namespace engine

class ScreenMetrics {
public:
    /// `screenSize` is taller than wide.
    static bool isPortrait();
    /// Horizontal ratio: width / 768 in portrait, width / 1024 in landscape.
    static float rx();
    /// Vertical ratio: height / 1024 in portrait, height / 768 in landscape.
    static float ry();
    /// (rx + ry) / 2: the one factor of particle systems and uniform scale effects.
    static float mean();

    /// Where the design point (x, y) is placed: (rx * x, ry * y).
    static engine::Vec2 point(float x, float y);
    static engine::Vec2 point(engine::Vec2 designPoint) { return point(designPoint.x, designPoint.y); }

    /// Ratio scale: horizontal rx, vertical ry.
    static void applyRatioScale(engine::Node* node);
    /// Uniform scale by the mean ratio.
    static void applyMeanScale(engine::Node* node);
    /// Fill scale: the picture covers the whole screen whatever its own size (stretched when its
    /// aspect ratio differs).
    static void applyFillScale(engine::Sprite* sprite);
};
