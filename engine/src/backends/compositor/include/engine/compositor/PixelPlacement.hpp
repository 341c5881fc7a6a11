#pragma once
// Where one DrawQuad's pixels land on the compositor's canvas, and which texel each of them shows.
// The rules are the SDL renderer's (QuadPlacement): an axis-aligned quad covers the whole pixels
// between its rounded edges, so neighbouring quads meet without gaps and a moving sprite keeps its
// size; the shear tolerance that counts a transform as axis-aligned is the same. Everything is
// worked out in canvas pixels, `pixelsPerPoint` of them to a design point.

#include "engine/backends/DrawQuad.hpp"

#include <cstdint>

namespace engine::compositor {

/// Fixed-point texel positions carry this many fraction bits.
constexpr int kTexelFractionBits = 16;
constexpr std::int64_t kTexelOne = std::int64_t{1} << kTexelFractionBits;

/// The texel rectangle a solid quad is mapped onto: solid quads have no texels, but a turned one
/// still needs a position inside itself to tell which pixels it covers.
constexpr int kSolidExtent = 4096;

/// Integer pixel rectangle, right and bottom exclusive, origin top-left.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    PixelRect intersect(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
};

struct PixelPlacement {
    enum class Kind {
        Skip,        ///< nothing to draw: no area, fully clear, degenerate or off the canvas
        Rectangle,   ///< axis-aligned: exactly the pixels of `bounds`
        Transformed, ///< turned or sheared: the pixels of `bounds` whose centre falls inside the quad
    };
    Kind kind = Kind::Skip;
    /// The pixels that may be covered, already cut to the canvas and the quad's clip.
    PixelRect bounds;
    /// The texel rectangle drawn (the quad's source rounded to whole texels and cut to the picture),
    /// or (0, 0, kSolidExtent, kSolidExtent) for a solid quad.
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    /// A pixel (x, y) shows the texel position (u, v) relative to the source rectangle's top-left,
    /// in 16.16 fixed point: u = u0 + x * uPerX + y * uPerY and v likewise, for its centre. Being
    /// integer and linear, a row can be walked by adding uPerX and land on the very same values.
    std::int64_t u0 = 0;
    std::int64_t uPerX = 0;
    std::int64_t uPerY = 0;
    std::int64_t v0 = 0;
    std::int64_t vPerX = 0;
    std::int64_t vPerY = 0;
    /// A Rectangle whose pixels are its texels one for one (no scaling, no mirroring): pixel
    /// (x, y) shows texel (sourceX + x - unclippedLeft, sourceY + y - unclippedTop).
    bool oneToOne = false;
    int unclippedLeft = 0;
    int unclippedTop = 0;

    std::int64_t uAt(int x, int y) const { return u0 + x * uPerX + y * uPerY; }
    std::int64_t vAt(int x, int y) const { return v0 + x * vPerX + y * vPerY; }
    /// Whether pixel (x, y) of `bounds` is the quad's: always for a Rectangle, when its centre
    /// maps inside the source rectangle for a Transformed quad.
    bool covers(int x, int y) const;
};

/// Places `quad` on a canvas of `canvasWidth` x `canvasHeight` pixels, `pixelsPerPoint` a point,
/// with the quad's own clip (when it has one) already applied. `textureWidth` and `textureHeight`
/// are the picture's pixels (ignored for a solid quad).
PixelPlacement placeOnCanvas(const DrawQuad& quad, int canvasWidth, int canvasHeight, float pixelsPerPoint,
                             int textureWidth, int textureHeight);

/// The quad's clip in canvas pixels: each edge rounded, so adjoining clips share no pixel row.
PixelRect clipInPixels(const Rect& clip, int canvasHeight, float pixelsPerPoint);

} // namespace engine::compositor
