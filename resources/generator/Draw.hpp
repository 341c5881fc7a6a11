#pragma once
// Path builders and fills of the game's flat, soft-edged style. Every shape is drawn in the
// current user space (see Canvas), y up; sizes are in user units.

#include "Colour.hpp"

#include <cairo.h>
#include <vector>

namespace lumi::assets {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

class Draw {
public:
    static void colour(cairo_t* cr, const Colour& c);

    // Paths (each starts a new sub-path and closes it).
    static void circle(cairo_t* cr, double x, double y, double r);
    static void ellipse(cairo_t* cr, double x, double y, double rx, double ry, double degrees = 0.0);
    /// Rectangle with corners rounded by `radius`, centred at (x, y).
    static void roundRect(cairo_t* cr, double x, double y, double w, double h, double radius);
    static void star(cairo_t* cr, double x, double y, double rOuter, double rInner, int points,
                     double degrees = 90.0);
    /// A round-lobed heart centred at (x, y), `size` across, point down.
    static void heart(cairo_t* cr, double x, double y, double size, double degrees = 0.0);
    /// A four-pointed twinkle with concave sides.
    static void twinkle(cairo_t* cr, double x, double y, double r, double degrees = 0.0);
    /// A flower of `petals` round petals around (x, y).
    static void flower(cairo_t* cr, double x, double y, double r, int petals, double degrees = 0.0);
    /// A drop with its point up.
    static void drop(cairo_t* cr, double x, double y, double r, double degrees = 0.0);
    /// A crescent moon opening to the right.
    static void moon(cairo_t* cr, double x, double y, double r, double degrees = 0.0);
    /// A smooth closed curve through the points (Catmull-Rom).
    static void smoothClosed(cairo_t* cr, const std::vector<Point>& pts, double tension = 1.0);
    /// A smooth open curve through the points (the path is left open for stroking).
    static void smoothOpen(cairo_t* cr, const std::vector<Point>& pts, double tension = 1.0);
    static void polygon(cairo_t* cr, const std::vector<Point>& pts);

    // Fills.
    /// Fills the current path with `fill` and outlines it with a deeper tone of it.
    static void flat(cairo_t* cr, const Colour& fill, double lineWidth);
    static void fillStroke(cairo_t* cr, const Colour& fill, const Colour& line, double lineWidth);
    static void fill(cairo_t* cr, const Colour& fill);
    static void stroke(cairo_t* cr, const Colour& line, double lineWidth);
    /// Fills the current path with a vertical gradient from `top` to `bottom` over [y0, y1].
    static void gradientFill(cairo_t* cr, const Colour& top, const Colour& bottom, double yTop,
                             double yBottom);
    /// The soft white gleam of the style.
    static void gleam(cairo_t* cr, double x, double y, double rx, double ry, double degrees = -30.0,
                      double alpha = 0.55);
    /// A soft round glow fading out from `c` at the centre.
    static void glow(cairo_t* cr, double x, double y, double r, const Colour& c);
    /// A soft shadow on the ground under an object.
    static void groundShadow(cairo_t* cr, double x, double y, double rx, double ry, double alpha = 0.18);
};

} // namespace lumi::assets
