/*
 * A small vocabulary of shapes and paints over cairo. The shape methods only append closed or open
 * outlines to the context's current path, so several can be combined before one paint call. The
 * paint methods set the colour, use up that path and leave their colour or gradient, and any line
 * width, set on the context. gleam, glow and groundShadow do both steps, so a path still pending
 * when they are called is painted along with them. Directions such as the tip of a drop assume a
 * space where y grows upward.
 */
#include "Draw.hpp"

#include <cmath>
#include <numbers>

namespace lumi::assets {

namespace {
constexpr double kPi = std::numbers::pi;
double rad(double degrees) {
    return degrees * kPi / 180.0;
}
} // namespace

void Draw::colour(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void Draw::circle(cairo_t* cr, double x, double y, double r) {
    // Without a new sub-path, cairo would join the previous point to the start of the arc with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0.0, 2.0 * kPi);
    cairo_close_path(cr);
}

void Draw::ellipse(cairo_t* cr, double x, double y, double rx, double ry, double degrees) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rad(degrees));
    // The outline is stored already transformed, so it survives the restore while the scale does
    // not. A later stroke then has an even width instead of being squashed with the ellipse. Both
    // radii must be nonzero, since cairo rejects a scale of zero and puts the context into an
    // error state.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void Draw::roundRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Limited to half the shorter side so that opposite corners cannot overlap: 100 x 40 with a
    // radius of 30 uses 20 and becomes a pill. The straight sides come from cairo, which links
    // each arc to the one before.
    const double r = std::fmin(radius, std::fmin(w, h) / 2.0);
    const double x0 = x - w / 2.0;
    const double y0 = y - h / 2.0;
    const double x1 = x + w / 2.0;
    const double y1 = y + h / 2.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -kPi / 2.0, 0.0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0.0, kPi / 2.0);
    cairo_arc(cr, x0 + r, y1 - r, r, kPi / 2.0, kPi);
    cairo_arc(cr, x0 + r, y0 + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

// Corners alternate between the two radii, starting with a tip at `degrees`, measured from the x
// axis. Five points give ten corners 36 degrees apart. `points` must be at least 1.
void Draw::star(cairo_t* cr, double x, double y, double rOuter, double rInner, int points, double degrees) {
    // Slightly rounded tips read as friendlier than sharp ones.
    std::vector<Point> pts;
    const int n = points * 2;
    for (int i = 0; i < n; ++i) {
        const double a = rad(degrees) + kPi * i / points;
        const double r = (i % 2 == 0) ? rOuter : rInner;
        pts.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        const Point& p = pts[static_cast<std::size_t>(i)];
        const Point& q = pts[static_cast<std::size_t>((i + 1) % n)];
        const double mx = (p.x + q.x) / 2.0;
        const double my = (p.y + q.y) / 2.0;
        if (i == 0) {
            cairo_move_to(cr, mx, my);
        } else {
            // The path runs from edge midpoint to edge midpoint with the corner as both control
            // points, which rounds it. The curve gets three quarters of the way to the corner, so
            // the tips end somewhat inside rOuter.
            cairo_curve_to(cr, p.x, p.y, p.x, p.y, mx, my);
        }
    }
    const Point& p0 = pts[0];
    const Point& p1 = pts[1];
    // The loop only moved to the midpoint after corner 0, so that corner is rounded here, ending
    // where the path began.
    cairo_curve_to(cr, p0.x, p0.y, p0.x, p0.y, (p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0);
    cairo_close_path(cr);
}

void Draw::heart(cairo_t* cr, double x, double y, double size, double degrees) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rad(degrees));
    // Half the size, because the sides bulge to exactly s left and right, making `size` the full
    // width. The point is at the bottom and the notch at 0.55 s.
    const double s = size / 2.0;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0.0, -0.95 * s);
    cairo_curve_to(cr, -0.35 * s, -0.55 * s, -1.0 * s, -0.2 * s, -1.0 * s, 0.3 * s);
    cairo_curve_to(cr, -1.0 * s, 0.8 * s, -0.35 * s, 1.0 * s, 0.0, 0.55 * s);
    cairo_curve_to(cr, 0.35 * s, 1.0 * s, 1.0 * s, 0.8 * s, 1.0 * s, 0.3 * s);
    cairo_curve_to(cr, 1.0 * s, -0.2 * s, 0.35 * s, -0.55 * s, 0.0, -0.95 * s);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void Draw::twinkle(cairo_t* cr, double x, double y, double r, double degrees) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rad(degrees));
    // Both control points of each side sit at this small offset from the centre, which pulls the
    // sides inward. A larger factor gives fatter arms; the tips stay at r.
    const double k = 0.18 * r;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0.0, r);
    cairo_curve_to(cr, k, k, k, k, r, 0.0);
    cairo_curve_to(cr, k, -k, k, -k, 0.0, -r);
    cairo_curve_to(cr, -k, -k, -k, -k, -r, 0.0);
    cairo_curve_to(cr, -k, k, -k, k, 0.0, r);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void Draw::flower(cairo_t* cr, double x, double y, double r, int petals, double degrees) {
    // Petals are sized to overlap their neighbours and reach past `r`. With five petals and r 10,
    // each has radius 6.17 and is centred 6.30 out, so the flower extends to about 12.5. Each
    // petal is its own sub-path: the winding rule fills the overlaps solid, even-odd would cut
    // them out, and a stroke outlines each one in full.
    const double pr = r * std::sin(kPi / petals) * 1.05;
    for (int i = 0; i < petals; ++i) {
        const double a = rad(degrees) + 2.0 * kPi * i / petals;
        circle(cr, x + (r - pr * 0.6) * std::cos(a), y + (r - pr * 0.6) * std::sin(a), pr);
    }
}

void Draw::drop(cairo_t* cr, double x, double y, double r, double degrees) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rad(degrees));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0.0, 2.0 * r);
    cairo_curve_to(cr, 0.4 * r, 1.2 * r, r, 0.6 * r, r, 0.0);
    // The negative direction takes the arc from the right through the bottom to the left;
    // cairo_arc would go over the top and cut through the tip. (x, y) is the centre of the round
    // part, and the whole drop is 3 r tall.
    cairo_arc_negative(cr, 0.0, 0.0, r, 0.0, -kPi);
    cairo_curve_to(cr, -r, 0.6 * r, -0.4 * r, 1.2 * r, 0.0, 2.0 * r);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void Draw::moon(cairo_t* cr, double x, double y, double r, double degrees) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rad(degrees));
    cairo_new_sub_path(cr);
    // The outer arc passes through the left side and the inner one returns the same way around a
    // centre shifted right, so the crescent opens toward positive x. It is 0.77 r thick in the
    // middle, and short lines join the arc ends into blunt horns.
    cairo_arc(cr, 0.0, 0.0, r, rad(60.0), rad(300.0));
    cairo_arc_negative(cr, 0.55 * r, 0.0, 0.78 * r, rad(282.0), rad(78.0));
    cairo_close_path(cr);
    cairo_restore(cr);
}

namespace {
// Draws a curve through every point by turning each Catmull-Rom segment into a Bezier. Fewer than
// two points add nothing to the path.
void catmull(cairo_t* cr, const std::vector<Point>& pts, bool closed, double tension) {
    const std::size_t n = pts.size();
    if (n < 2) {
        return;
    }
    auto at = [&](long i) -> const Point& {
        const long m = static_cast<long>(n);
        if (closed) {
            // The second modulo handles index -1, whose remainder is negative in C++: with five
            // points, (-1 + 5) % 5 gives 4, the last point.
            return pts[static_cast<std::size_t>(((i % m) + m) % m)];
        }
        // An open curve repeats its end points in place of the neighbours they lack.
        return pts[static_cast<std::size_t>(i < 0 ? 0 : (i >= m ? m - 1 : i))];
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    const long segments = static_cast<long>(closed ? n : n - 1);
    // A tension of 1 gives the standard curve and 0 gives straight lines. For an open curve
    // through (0,0), (6,0), (6,6) at tension 1, the first segment has control points (1,0) and
    // (5,-1).
    const double t = tension / 6.0;
    for (long i = 0; i < segments; ++i) {
        const Point& p0 = at(i - 1);
        const Point& p1 = at(i);
        const Point& p2 = at(i + 1);
        const Point& p3 = at(i + 2);
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) * t, p1.y + (p2.y - p0.y) * t, p2.x - (p3.x - p1.x) * t,
                       p2.y - (p3.y - p1.y) * t, p2.x, p2.y);
    }
    if (closed) {
        cairo_close_path(cr);
    }
}
} // namespace

void Draw::smoothClosed(cairo_t* cr, const std::vector<Point>& pts, double tension) {
    catmull(cr, pts, true, tension);
}

void Draw::smoothOpen(cairo_t* cr, const std::vector<Point>& pts, double tension) {
    catmull(cr, pts, false, tension);
}

void Draw::polygon(cairo_t* cr, const std::vector<Point>& pts) {
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr, pts[i].x, pts[i].y);
        } else {
            cairo_line_to(cr, pts[i].x, pts[i].y);
        }
    }
    cairo_close_path(cr);
}

void Draw::flat(cairo_t* cr, const Colour& fill, double lineWidth) {
    fillStroke(cr, fill, fill.darker(0.32), lineWidth);
}

void Draw::fillStroke(cairo_t* cr, const Colour& fill, const Colour& line, double lineWidth) {
    colour(cr, fill);
    // The path is kept for the outline, which is painted over the fill and straddles its edge,
    // half inside and half outside.
    cairo_fill_preserve(cr);
    if (lineWidth > 0.0) {
        colour(cr, line);
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
    } else {
        // Without an outline nothing else would use up the preserved path, and it would leak into
        // the next shape.
        cairo_new_path(cr);
    }
}

void Draw::fill(cairo_t* cr, const Colour& c) {
    colour(cr, c);
    cairo_fill(cr);
}

void Draw::stroke(cairo_t* cr, const Colour& line, double lineWidth) {
    colour(cr, line);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void Draw::gradientFill(cairo_t* cr, const Colour& top, const Colour& bottom, double yTop, double yBottom) {
    // The colours run between two heights in current coordinates, independent of the shape's own
    // bounds. Parts of the shape beyond either height keep the end colour.
    cairo_pattern_t* p = cairo_pattern_create_linear(0.0, yTop, 0.0, yBottom);
    cairo_pattern_add_color_stop_rgba(p, 0.0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1.0, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Draw::gleam(cairo_t* cr, double x, double y, double rx, double ry, double degrees, double alpha) {
    ellipse(cr, x, y, rx, ry, degrees);
    fill(cr, Colour{1.0, 1.0, 1.0, alpha});
}

void Draw::glow(cairo_t* cr, double x, double y, double r, const Colour& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0.0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, c.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 0.0);
    cairo_set_source(cr, p);
    // The circle has the same radius as the gradient, where the alpha has reached zero, so no edge
    // shows.
    circle(cr, x, y, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Draw::groundShadow(cairo_t* cr, double x, double y, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The unit circle and its gradient are stretched together, giving a soft ellipse. Both radii
    // must be nonzero, as in ellipse.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 0.25, 0.12, 0.35, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.25, 0.12, 0.35, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0.25, 0.12, 0.35, 0.0);
    cairo_set_source(cr, p);
    circle(cr, 0.0, 0.0, 1.0);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

} // namespace lumi::assets
