#pragma once
// Paints the host overlays' pictures in memory: filled shapes (smoothed at the edges), lines and
// block text, composited with straight alpha. Coordinates and lengths are points with the origin at
// the top left, as the image rows are stored; the canvas holds `density` pixels a point and scales
// every one of them, so the same drawing code paints a picture as sharp as the screen it is shown on.

#include "engine/scene/Geometry.hpp"
#include "engine/scene/Texture.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PixelCanvas {
public:
    struct Rgba {
        std::uint8_t r = 0, g = 0, b = 0, a = 255;
    };

    /// `width` x `height` pixels at one pixel a point.
    PixelCanvas(int width, int height, Rgba fill = {0, 0, 0, 0});
    /// `width` x `height` points at `density` pixels a point: round(width * density) x
    /// round(height * density) pixels, at least one each way (a density that is not positive is 1).
    PixelCanvas(float width, float height, float density, Rgba fill = {0, 0, 0, 0});

    /// The size in pixels.
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    /// The size in points, as asked for: what a sprite showing the picture covers.
    engine::Size pointSize() const { return pointSize_; }
    float density() const { return density_; }
    /// The pixel at pixel (x, y).
    Rgba pixel(int x, int y) const;

    void fillRect(float x, float y, float w, float h, Rgba color);
    void fillRoundedRect(float x, float y, float w, float h, float radius, Rgba color);
    void fillCircle(float cx, float cy, float radius, Rgba color);
    void fillRing(float cx, float cy, float inner, float outer, Rgba color);
    /// Any simple or self-crossing outline (even-odd rule).
    void fillPolygon(const std::vector<engine::Vec2>& points, Rgba color);
    void drawLine(float x0, float y0, float x1, float y1, float thickness, Rgba color);
    /// A five-pointed star.
    void fillStar(float cx, float cy, float outer, float inner, Rgba color);
    /// Top-to-bottom blend over the whole canvas.
    void verticalGradient(Rgba top, Rgba bottom);
    /// Block text in PixelFont, each font pixel `scale` points wide (fontPixels(scale) pixels),
    /// centred on `centreX`.
    void drawText(const std::string& text, float centreX, float topY, int scale, Rgba color);
    /// The same with each font pixel `pixelScale` pixels wide, placed in pixels: for text that
    /// has to fit the canvas to the pixel.
    void drawTextInPixels(const std::string& text, float centreX, float topY, int pixelScale, Rgba color);
    /// Ink of `rgb` over the canvas where `coverage` (`width` x `height`, 0 to 255 a pixel) has
    /// some, its top-left corner on pixel (left, top): a picture of words laid out elsewhere.
    void drawCoverage(const std::vector<std::uint8_t>& coverage, int width, int height, int left, int top,
                      Rgba color);
    /// The whole pixels a font pixel `scale` points wide is drawn with: scale x density, rounded
    /// (a pixel font stays crisp only on whole pixels), at least one.
    int fontPixels(int scale) const;
    /// Width of `text` drawn at `scale`, in the units of `scale` (points or pixels).
    static int textWidth(const std::string& text, int scale);

    const engine::Image& image() const { return image_; }
    /// An autoreleased texture of the picture, named `name` (for logs and the dump), at the
    /// canvas's density and of its size in points.
    engine::Texture* toTexture(const std::string& name) const;

private:
    /// Fills the pixels of `bounds` whose area `inside` covers, sampled 4 times a pixel.
    void fillShape(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                   Rgba color);
    void blend(int x, int y, Rgba color, float coverage);

    engine::Image image_;
    engine::Size pointSize_;
    float density_ = 1.0f;
};
