/*
 * Rasterises shapes, gradients and block text into an RGBA byte image. The public shape methods
 * scale their points by density_ and hand fillShape a bounding box and an inside test, both in
 * pixels; fillShape turns the test into a coverage for each pixel. Everything painted after
 * construction ends in blend, which clips to the image and composites over what is there, so later
 * calls cover earlier ones. toTexture passes the finished image on with its density and its size
 * in points.
 */
#include "platform/host/PixelCanvas.hpp"

#include "platform/host/PixelFont.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Projects the point onto the line, clamps the position t to the segment and measures to the spot
// found. For (0,0) to (10,0), the point (13,4) has t = 1.3, clamped to 1, so the distance is that
// to (10,0): 5.
float distanceToSegment(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float lengthSquared = dx * dx + dy * dy;
    // A segment of no length has no direction to project on; t = 0 measures to its single point
    // and avoids dividing by zero.
    float t = lengthSquared > 0.0f ? ((px - x0) * dx + (py - y0) * dy) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = px - (x0 + t * dx);
    const float ey = py - (y0 + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// The design surface's height at the densest the texture cache reads pictures at: the longest side
// any overlay asks for, and small enough that a side asked for in error still fits in memory.
constexpr float kLargestSide = 4096.0f;

} // namespace

PixelCanvas::PixelCanvas(int width, int height, Rgba fill)
    : PixelCanvas(static_cast<float>(width), static_cast<float>(height), 1.0f, fill) {}

// density_ is settled in the initialiser list because both lambdas below scale by it.
PixelCanvas::PixelCanvas(float width, float height, float density, Rgba fill)
    : density_(std::isfinite(density) && density > 0.0f ? density : 1.0f) {
    const auto pixelsFor = [this](float points) {
        const float pixels = points * density_;
        // A side asked for in error (none, or beyond any screen) is painted small rather than not at all.
        if (!std::isfinite(pixels) || pixels < 1.0f) {
            return 1;
        }
        // The cap comes before the rounding, so a huge finite side cannot overflow the int. 100.4
        // points at density 1.5 are 150.6 pixels, stored as 151.
        return static_cast<int>(std::lround(std::min(pixels, kLargestSide)));
    };
    image_.width = pixelsFor(width);
    image_.height = pixelsFor(height);
    // Keeps the size asked for where it gave at least one pixel, even if rounding or the cap
    // changed the pixel count. Otherwise the size is worked back from the pixels: a width of 0 at
    // density 2 becomes 1 pixel, or 0.5 points.
    const auto pointsFor = [this](float points, int pixels) {
        return std::isfinite(points) && points > 0.0f && points * density_ >= 1.0f
                   ? points
                   : static_cast<float>(pixels) / density_;
    };
    pointSize_ = {pointsFor(width, image_.width), pointsFor(height, image_.height)};
    image_.pixels.resize(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height) *
                         4);
    for (std::size_t i = 0; i < image_.pixels.size(); i += 4) {
        image_.pixels[i] = fill.r;
        image_.pixels[i + 1] = fill.g;
        image_.pixels[i + 2] = fill.b;
        image_.pixels[i + 3] = fill.a;
    }
}

// Outside the image it reads as fully transparent, so callers may probe past the edges.
PixelCanvas::Rgba PixelCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) {
        return {0, 0, 0, 0};
    }
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)) *
        4;
    return {image_.pixels[i], image_.pixels[i + 1], image_.pixels[i + 2], image_.pixels[i + 3]};
}

// Source-over compositing with straight alpha: coverage scales the colour's own alpha, and the
// mixed channels are divided by the resulting alpha again. Opaque black at coverage 0.5 over
// opaque white gives 127.5, rounded to 128, with alpha still 255; over a transparent pixel it
// stays pure black with alpha 128. Pixels outside the image are skipped, which lets the text and
// coverage loops run over the edges.
void PixelCanvas::blend(int x, int y, Rgba color, float coverage) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || coverage <= 0.0f) {
        return;
    }
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)) *
        4;
    std::uint8_t* p = &image_.pixels[i];
    const float sa = static_cast<float>(color.a) / 255.0f * std::min(coverage, 1.0f);
    const float da = static_cast<float>(p[3]) / 255.0f;
    const float outA = sa + da * (1.0f - sa);
    // Nothing is visible in either layer, and the division by outA below needs it above zero.
    if (outA <= 0.0f) {
        return;
    }
    const auto channel = [&](std::uint8_t src, std::uint8_t dst) {
        const float v = (static_cast<float>(src) * sa + static_cast<float>(dst) * da * (1.0f - sa)) / outA;
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    p[0] = channel(color.r, p[0]);
    p[1] = channel(color.g, p[1]);
    p[2] = channel(color.b, p[2]);
    p[3] = static_cast<std::uint8_t>(std::clamp(std::lround(outA * 255.0f), 0L, 255L));
}

// Tests four samples in each pixel of the box, and the share that hits becomes the coverage: 3 of
// 4 blends at 0.75. The box must enclose the whole shape, since nothing beyond it is sampled. It
// may be generous, because pixels without a hit are left alone.
void PixelCanvas::fillShape(float x0, float y0, float x1, float y1,
                            const std::function<bool(float, float)>& inside, Rgba color) {
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    // right and bottom are exclusive, hence the + 1; the box is cut to the image here so that
    // off-canvas parts cost no sampling.
    const int right = std::min(image_.width, static_cast<int>(std::ceil(x1)) + 1);
    const int bottom = std::min(image_.height, static_cast<int>(std::ceil(y1)) + 1);
    static constexpr float kOffsets[2] = {0.25f, 0.75f};
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            int hits = 0;
            for (float oy : kOffsets) {
                for (float ox : kOffsets) {
                    if (inside(static_cast<float>(x) + ox, static_cast<float>(y) + oy)) {
                        ++hits;
                    }
                }
            }
            if (hits > 0) {
                blend(x, y, color, static_cast<float>(hits) / 4.0f);
            }
        }
    }
}

void PixelCanvas::fillRect(float xPoints, float yPoints, float wPoints, float hPoints, Rgba color) {
    const float x = xPoints * density_, y = yPoints * density_, w = wPoints * density_,
                h = hPoints * density_;
    // The test takes the left and top edges in and leaves the right and bottom out, so two
    // rectangles sharing an edge do not both claim a sample lying on it. One 1.5 pixels wide from
    // x = 0 hits at 1.25 but not at 1.75, so its second column is half covered.
    fillShape(
        x, y, x + w, y + h,
        [=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; }, color);
}

void PixelCanvas::fillRoundedRect(float xPoints, float yPoints, float wPoints, float hPoints,
                                  float radiusPoints, Rgba color) {
    const float x = xPoints * density_, y = yPoints * density_, w = wPoints * density_,
                h = hPoints * density_;
    const float radius = radiusPoints * density_;
    // A radius over half the shorter side would make the corner centres cross and hand the clamps
    // below a low bound above the high one. A 100 x 40 pixel box asked for radius 50 gets 20,
    // which makes its short ends half circles.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2.0f);
    fillShape(
        x, y, x + w, y + h,
        [=](float px, float py) {
            if (px < x || px >= x + w || py < y || py >= y + h) {
                return false;
            }
            // (cx, cy) is the nearest point of the box shrunk by r on each side. Along the
            // straight edges one of dx and dy is 0 and the sample passes; in a corner the
            // comparison becomes a circle of radius r.
            const float cx = std::clamp(px, x + r, x + w - r);
            const float cy = std::clamp(py, y + r, y + h - r);
            const float dx = px - cx;
            const float dy = py - cy;
            return dx * dx + dy * dy <= r * r;
        },
        color);
}

void PixelCanvas::fillCircle(float cxPoints, float cyPoints, float radiusPoints, Rgba color) {
    const float cx = cxPoints * density_, cy = cyPoints * density_, radius = radiusPoints * density_;
    fillShape(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [=](float px, float py) {
            const float dx = px - cx;
            const float dy = py - cy;
            return dx * dx + dy * dy <= radius * radius;
        },
        color);
}

void PixelCanvas::fillRing(float cxPoints, float cyPoints, float innerPoints, float outerPoints, Rgba color) {
    const float cx = cxPoints * density_, cy = cyPoints * density_;
    const float inner = innerPoints * density_, outer = outerPoints * density_;
    fillShape(
        cx - outer, cy - outer, cx + outer, cy + outer,
        [=](float px, float py) {
            const float dx = px - cx;
            const float dy = py - cy;
            // Comparing squared distances spares a square root for each sample. Both rims belong
            // to the ring.
            const float d = dx * dx + dy * dy;
            return d <= outer * outer && d >= inner * inner;
        },
        color);
}

// The outline closes itself from its last point to its first, so the first need not be repeated.
// Fewer than three points enclose no area and paint nothing.
void PixelCanvas::fillPolygon(const std::vector<engine::Vec2>& outline, Rgba color) {
    if (outline.size() < 3) {
        return;
    }
    std::vector<engine::Vec2> points;
    points.reserve(outline.size());
    for (const engine::Vec2& p : outline) {
        points.emplace_back(p.x * density_, p.y * density_);
    }
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const engine::Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    fillShape(
        minX, minY, maxX, maxY,
        [&points](float px, float py) {
            bool inside = false;
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const engine::Vec2 a = points[i];
                const engine::Vec2 b = points[j];
                // Counts the edges crossed by a ray going right from the sample; an odd count is
                // inside. In a square from 0 to 10, the sample (5, 5) has the edge at x = 10 on
                // its right and the one at x = 0 on its left, so it flips once. The first half of
                // the condition also skips horizontal edges, for which the division would be by
                // zero.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
            }
            return inside;
        },
        color);
}

void PixelCanvas::drawLine(float x0Points, float y0Points, float x1Points, float y1Points,
                           float thicknessPoints, Rgba color) {
    const float x0 = x0Points * density_, y0 = y0Points * density_;
    const float x1 = x1Points * density_, y1 = y1Points * density_;
    const float half = thicknessPoints * density_ / 2.0f;
    // Measuring to the segment gives the line round ends reaching half a thickness past each end
    // point, so the box is widened by as much. A line of no length comes out as a dot.
    fillShape(
        std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
        [=](float px, float py) { return distanceToSegment(px, py, x0, y0, x1, y1) <= half; }, color);
}

void PixelCanvas::fillStar(float cx, float cy, float outer, float inner, Rgba color) {
    std::vector<engine::Vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, as y grows downwards, and turns 36 degrees a step, with outer tips
        // on even steps and inner notches on odd ones.
        const double angle = -std::numbers::pi / 2.0 + static_cast<double>(i) * std::numbers::pi / 5.0;
        const float r = i % 2 == 0 ? outer : inner;
        points.emplace_back(cx + r * static_cast<float>(std::cos(angle)),
                            cy + r * static_cast<float>(std::sin(angle)));
    }
    // The corners are still in points; fillPolygon does the scaling, so doing it here too would
    // apply the density twice.
    fillPolygon(points, color);
}

void PixelCanvas::verticalGradient(Rgba top, Rgba bottom) {
    for (int y = 0; y < image_.height; ++y) {
        // The first row is exactly top and the last exactly bottom; a single row takes top, which
        // avoids dividing by zero. The colours are blended, so a translucent gradient keeps what
        // was painted under it.
        const float t =
            image_.height > 1 ? static_cast<float>(y) / static_cast<float>(image_.height - 1) : 0.0f;
        const auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(
                std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
        };
        const Rgba c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
        for (int x = 0; x < image_.width; ++x) {
            blend(x, y, c, 1.0f);
        }
    }
}

int PixelCanvas::textWidth(const std::string& text, int scale) {
    if (text.empty()) {
        return 0;
    }
    // The gap after the last glyph is not counted: three characters at scale 2 are (3 x 6 - 1) x 2
    // = 34 wide. Bytes are counted, so a multi-byte character takes several cells.
    return (static_cast<int>(text.size()) * PixelFont::kAdvance - 1) * scale;
}

int PixelCanvas::fontPixels(int scale) const {
    // Scale 3 at density 1.5 is 4.5, which lround takes away from zero to 5.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(scale) * density_)));
}

void PixelCanvas::drawText(const std::string& text, float centreX, float topY, int scale, Rgba color) {
    drawTextInPixels(text, centreX * density_, topY * density_, fontPixels(scale), color);
}

void PixelCanvas::drawTextInPixels(const std::string& text, float centreX, float topY, int scale,
                                   Rgba color) {
    const int width = textWidth(text, scale);
    // left may be negative when the text is wider than the canvas; the overhang is clipped rather
    // than the text moved.
    const int left = static_cast<int>(std::lround(centreX)) - width / 2;
    const int top = static_cast<int>(std::lround(topY));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto rows = PixelFont::glyph(text[i]);
        const int glyphLeft = left + static_cast<int>(i) * PixelFont::kAdvance * scale;
        for (int r = 0; r < PixelFont::kGlyphHeight; ++r) {
            for (int c = 0; c < PixelFont::kGlyphWidth; ++c) {
                // Column 0 tests bit 4 and column 4 tests bit 0.
                if ((rows[static_cast<std::size_t>(r)] & (1u << (PixelFont::kGlyphWidth - 1 - c))) == 0) {
                    continue;
                }
                for (int sy = 0; sy < scale; ++sy) {
                    for (int sx = 0; sx < scale; ++sx) {
                        blend(glyphLeft + c * scale + sx, top + r * scale + sy, color, 1.0f);
                    }
                }
            }
        }
    }
}

void PixelCanvas::drawCoverage(const std::vector<std::uint8_t>& coverage, int width, int height, int left,
                               int top, Rgba color) {
    // A buffer shorter than the stated size would be read past its end, so nothing is drawn. A
    // longer one is accepted and its tail ignored.
    if (width <= 0 || height <= 0 ||
        coverage.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t ink = coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(x)];
            if (ink != 0) {
                blend(left + x, top + y, color, static_cast<float>(ink) / 255.0f);
            }
        }
    }
}

engine::Texture* PixelCanvas::toTexture(const std::string& name) const {
    return engine::Texture::createFromImage(image_, name, false, density_, pointSize_);
}
