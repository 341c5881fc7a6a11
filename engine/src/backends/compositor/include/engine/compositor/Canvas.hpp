#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::compositor {

/// The compositor's drawing surface: premultiplied pixels, R, G, B, A in memory (a little-endian
/// uint32 each, alpha in the top byte), rows top first and tightly packed.
class Canvas {
public:
    /// Resizes to `width` x `height` (the pixels' values are unspecified until filled).
    void resize(int width, int height);
    void fill(std::uint32_t pixel);
    /// Fills the pixels of rows [top, bottom) and columns [left, right), already inside the canvas.
    void fill(std::uint32_t pixel, int left, int top, int right, int bottom);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* row(int y) {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    const std::uint32_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    const std::uint32_t* data() const { return pixels_.data(); }
    std::size_t pixelCount() const { return pixels_.size(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

} // namespace engine::compositor
