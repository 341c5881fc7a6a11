/*
 * Turns design points and node scales into screen ones, working from `screenSize` on each call and
 * caching nothing, with every factor built on `rx` and `ry` except the fill scale.
 */
#include "app/ScreenMetrics.hpp"

#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/scene/Sprite.hpp"

namespace {
constexpr float kShortSide = kDesignSize.width;
constexpr float kLongSide = kDesignSize.height;
} // namespace

bool ScreenMetrics::isPortrait() {
    // Equal sides count as landscape.
    return screenSize.width < screenSize.height;
}

float ScreenMetrics::rx() {
    // The reference sides swap with orientation: a 2048 x 768 screen gives rx 2048 / 1024 = 2 and
    // ry 768 / 768 = 1.
    return screenSize.width / (isPortrait() ? kShortSide : kLongSide);
}

float ScreenMetrics::ry() {
    return screenSize.height / (isPortrait() ? kLongSide : kShortSide);
}

float ScreenMetrics::mean() {
    return (rx() + ry()) / 2.0f;
}

engine::Vec2 ScreenMetrics::point(float x, float y) {
    return {rx() * x, ry() * y};
}

void ScreenMetrics::applyRatioScale(engine::Node* node) {
    if (node != nullptr) {
        node->setScale(rx(), ry());
    }
}

void ScreenMetrics::applyMeanScale(engine::Node* node) {
    if (node != nullptr) {
        node->setScale(mean());
    }
}

void ScreenMetrics::applyFillScale(engine::Sprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    const engine::Size picture = sprite->getContentSize();
    // A picture of no size cannot be stretched; leave it as it is rather than divide by zero.
    if (picture.width <= 0.0f || picture.height <= 0.0f) {
        return;
    }
    // The ratios play no part: on 768 x 1024, a 768 x 512 picture gets scales 1 and 2.
    sprite->setScale(screenSize.width / picture.width, screenSize.height / picture.height);
}
