/*
 * Supplies the 2D arithmetic for placing things: small structs passed by value, whose operations
 * return new values, except += and -= on Vec2, which change it in place. A point is mapped by
 * AffineTransform::apply, and a rectangle by applyToRect, which sends its corners through apply
 * and boxes the results. Maps are chained with concat and undone with inverse. Rect derives its
 * far edges from origin and size, so its tests expect sizes that are not negative.
 */
#pragma once
// Plain value types of the 2D space: points, sizes, rectangles, colours and affine transforms.
// Units are design points unless a comment says otherwise; y grows upwards.

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact float comparison with no tolerance, so results reached by different arithmetic may
    // differ in the last bit and compare unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

/// Distance between two points.
inline float distance(Vec2 a, Vec2 b) {
    return a.distance(b);
}

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMidY() const { return origin.y + size.height * 0.5f; }

    /// Edges belong to the rectangle: a point exactly on any edge is inside.
    bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& o) const {
        // True unless a gap separates the two on some axis. Touching counts: x ranges 0 to 10 and
        // 10 to 15 intersect, since 10 < 10 is false.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

/// Channels 0 to 1, straight (not premultiplied) alpha.
struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr bool operator==(const Color4F&) const = default;
};

/// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    // Empty braces leave the member defaults, a = d = 1 and the rest 0, which map each point to
    // itself.
    static constexpr AffineTransform identity() { return {}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    /// The map that applies `first`, then this.
    AffineTransform concat(const AffineTransform& first) const {
        // Order matters: doubling after a shift of 3 gives tx = 2 * 3 + 0 = 6, while shifting
        // after doubling gives tx = 3.
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }

    AffineTransform inverse() const {
        const float det = a * d - b * c;
        // A map that flattens the plane, such as a scale of 0 on one axis, has no inverse; the
        // identity comes back and avoids a division by zero.
        if (det == 0.0f) {
            return {};
        }
        const float inv = 1.0f / det;
        // The offset is the inverted linear part applied to (-tx, -ty). With a = d = 2 and tx = 6,
        // det is 4 and the new tx is -12 * 0.25 = -3, so 10 maps back to 2.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    /// The axis-aligned box that holds `r` after the map.
    Rect applyToRect(const Rect& r) const {
        // Rotation can make any corner the extreme one, so all four are mapped. A quarter turn (a
        // = 0, b = 1, c = -1, d = 0) takes a 4 x 2 box at the origin to x from -2 to 0 and y from
        // 0 to 4.
        const Vec2 p0 = apply({r.getMinX(), r.getMinY()});
        const Vec2 p1 = apply({r.getMaxX(), r.getMinY()});
        const Vec2 p2 = apply({r.getMinX(), r.getMaxY()});
        const Vec2 p3 = apply({r.getMaxX(), r.getMaxY()});
        const float minX = std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x));
        const float maxX = std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x));
        const float minY = std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y));
        const float maxY = std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y));
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

} // namespace engine
