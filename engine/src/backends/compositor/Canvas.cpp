/*
 * Holds a grid of 32-bit pixels that can be resized and filled whole or by rectangle.
 */
#include "engine/compositor/Canvas.hpp"

#include <algorithm>

namespace engine::compositor {

void Canvas::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

void Canvas::fill(std::uint32_t pixel) {
    std::fill(pixels_.begin(), pixels_.end(), pixel);
}

// Right and bottom are exclusive, and nothing is clipped: the rectangle must lie inside the
// canvas.
void Canvas::fill(std::uint32_t pixel, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
        std::fill(row(y) + left, row(y) + right, pixel);
    }
}

} // namespace engine::compositor
