#pragma once
// Paints the desktop overlays' pictures in memory: filled shapes (smoothed at the edges), lines and
// block text, composited with straight alpha. Coordinates are pixels with the origin at the top
// left, as the image rows are stored.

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

    PixelCanvas(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return image_.width; }
    int height() const { return image_.height; }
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
    /// Block text in PixelFont, each font pixel `scale` pixels wide, centred on `centreX`.
    void drawText(const std::string& text, float centreX, float topY, int scale, Rgba color);
    /// Width in pixels of `text` drawn at `scale`.
    static int textWidth(const std::string& text, int scale);

    const engine::Image& image() const { return image_; }
    /// An autoreleased texture of the picture, named `name` (for logs and the dump).
    engine::Texture* toTexture(const std::string& name) const;

private:
    /// Fills the pixels of `bounds` whose area `inside` covers, sampled 4 times a pixel.
    void fillShape(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                   Rgba color);
    void blend(int x, int y, Rgba color, float coverage);

    engine::Image image_;
};
