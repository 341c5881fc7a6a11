/*
 * Draws the make-up parts of a face with cairo: irises, lashes, liner, eyeshadow, brows, blush and
 * lips, in ten variants each. A painter that takes a variant turns it into a row of a constant
 * style table, and the row's shape then selects the geometry. The eye parts run once per eye
 * through an EyeFrame, whose sign mirrors one description onto both sides, and lashes, liner and
 * shadow follow the same lid curves. Several helpers only lay out a path, so the fill, stroke or
 * clip that uses it has to come straight after the call.
 */
#include "FaceParts.hpp"

#include "CharacterArt.hpp"
#include "Draw.hpp"
#include "Layout.hpp"
#include "Palette.hpp"
#include "Random.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace lumi::assets {

namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;
// Lids are written as fractions of these two sizes and rescale with them. Lash lengths, liner
// widths and shadow heights are plain points and stay as they are when the eye size changes.
constexpr double kW = FaceParts::kEyeWidth;
constexpr double kH = FaceParts::kEyeHeight;

/// One eye of the portrait: its centre and which way is outward (toward the ear).
struct EyeFrame {
    // Centre of the eye in points, with y growing upward, so adding to y moves toward the brow.
    double x;
    double y;
    double s; ///< +1 for the screen-left eye (its outer corner on the left), -1 for the right
    /// Screen point of normalised eye coordinates (u across from outer -0.5 to inner 0.5).
    Point at(double u, double v) const { return {x + s * u * kW, y + v * kH}; }
    // Sign of a step toward the ear: -1 on the screen-left eye, +1 on the other. It is the
    // opposite of s, so x + s * d goes toward the nose and x + outward() * d away from it.
    double outward() const { return -s; }
};

// Eye 0 is the screen-left one; any other number gives the right one.
EyeFrame eyeFrame(int eye) {
    const layout::Pt p = eye == 0 ? layout::kMakeupEyeLeft : layout::kMakeupEyeRight;
    return EyeFrame{p.x, p.y, eye == 0 ? 1.0 : -1.0};
}

// Cubic Bezier point: t = 0 gives a and t = 1 gives d. A t slightly outside that range runs on
// past the end of the curve, which spikyLashes uses at its first spike.
Point bezier(const Point& a, const Point& b, const Point& c, const Point& d, double t) {
    const double u = 1.0 - t;
    return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
            u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
}

// The upper lid, outer corner (t = 0) to inner corner (t = 1), as CharacterArt draws the opening.
Point upperLid(const EyeFrame& e, double t) {
    // At t = 0.5, close to the crest, y = (0.08 + 3 * 0.5 + 3 * 0.6 + 0.02) / 8 = 0.425 of the eye
    // height; lidArea uses 0.42 for the same spot. If these control points stop matching the drawn
    // opening, lashes, liner and shadow drift off its edge.
    const Point p = bezier({-0.5, 0.08}, {-0.38, 0.5}, {0.22, 0.6}, {0.5, 0.02}, t);
    return e.at(p.x, p.y);
}
Point lowerLid(const EyeFrame& e, double t) {
    // Has the same end points as upperLid, so the two curves meet at both corners. At t = 0.5 it
    // is about 0.36 of the eye height below the centre.
    const Point p = bezier({-0.5, 0.08}, {-0.25, -0.52}, {0.42, -0.46}, {0.5, 0.02}, t);
    return e.at(p.x, p.y);
}
/// Unit normal of the upper lid pointing away from the eye.
Point lidNormal(const EyeFrame& e, double t, bool upper = true) {
    // The tangent is the difference of two lid points 0.01 either side of t. At a corner one of
    // them is clamped to the end of the curve, so the difference becomes one-sided but keeps a
    // length above zero, which the division by len needs.
    const double dt = 0.01;
    const Point a = upper ? upperLid(e, std::fmax(0.0, t - dt)) : lowerLid(e, std::fmax(0.0, t - dt));
    const Point b = upper ? upperLid(e, std::fmin(1.0, t + dt)) : lowerLid(e, std::fmin(1.0, t + dt));
    double nx = -(b.y - a.y);
    double ny = b.x - a.x;
    const double len = std::hypot(nx, ny);
    nx /= len;
    ny /= len;
    // The perpendicular can come out on either side, because the right eye runs its lid from right
    // to left. The vertical sign settles it: up for the upper lid, down for the lower, on both
    // eyes.
    if (upper ? ny < 0 : ny > 0) {
        nx = -nx;
        ny = -ny;
    }
    return {nx, ny};
}

// Runs one drawing for the screen-left eye, then for the right. f should take its sideways offsets
// through the frame's sign, as a fixed x offset would shift the second eye's picture instead of
// mirroring it.
void bothEyes(const auto& f) {
    f(eyeFrame(0));
    f(eyeFrame(1));
}

/// A band along the upper lid whose width follows `width(t)`, from t0 to t1.
template <class Width>
void lidBand(cairo_t* cr, const EyeFrame& e, double t0, double t1, Width width, double lift) {
    // Both edges are sampled at 25 lid points, the inner one `lift` off the lid and the outer one
    // a further width(t). width receives the lid's own t, not the share of the band covered, so a
    // band from 0 to 0.5 is asked for values up to 0.5.
    std::vector<Point> outer;
    std::vector<Point> inner;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = t0 + (t1 - t0) * i / kSteps;
        const Point p = upperLid(e, t);
        const Point n = lidNormal(e, t);
        inner.push_back({p.x + n.x * lift, p.y + n.y * lift});
        outer.push_back({p.x + n.x * (lift + width(t)), p.y + n.y * (lift + width(t))});
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, inner[0].x, inner[0].y);
    for (const Point& p : inner) {
        cairo_line_to(cr, p.x, p.y);
    }
    // The outer edge is walked backward so that the outline closes as one ribbon; taken forward,
    // it would cross itself. The path is left for the caller to fill.
    for (auto it = outer.rbegin(); it != outer.rend(); ++it) {
        cairo_line_to(cr, it->x, it->y);
    }
    cairo_close_path(cr);
}

// ---------------------------------------------------------------- irises

enum class Pupil { Round, Heart, Star, Sparkle, Cat, Flower, Rings, Twin, Sun, Rainbow };
// For Rainbow the colour tints just the rim, since the disc is filled from iris's own band
// colours.
struct IrisStyle {
    Colour colour;
    Pupil pupil;
};
// The row number is the variant minus 1, so moving a row changes which picture a variant number
// shows. The other style tables here work the same way.
const IrisStyle kIrises[10] = {
    {rgb(0x7A4A2A), Pupil::Round},   {rgb(0x4FA3E8), Pupil::Heart}, {rgb(0x4FB866), Pupil::Star},
    {rgb(0x9B6BE8), Pupil::Sparkle}, {rgb(0xC98A2E), Pupil::Cat},   {rgb(0xF27AAE), Pupil::Flower},
    {rgb(0x22A89C), Pupil::Rings},   {rgb(0x6F86C8), Pupil::Twin},  {rgb(0xE8A82A), Pupil::Sun},
    {rgb(0xE86A6A), Pupil::Rainbow},
};

// Paints from back to front: disc, rim, pupil, gleams. s is the eye frame's sign, so x + s * d
// lies on the nose side of the iris.
void iris(cairo_t* cr, double x, double y, const IrisStyle& st, double s) {
    constexpr double r = 30.0;
    if (st.pupil == Pupil::Rainbow) {
        static const Colour kBands[] = {kRed, kOrange, kLemon, kGreen, kSky, kPurple};
        for (int i = 0; i < 6; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            // Starting at the centre and closing the path turns each arc into a wedge of 60
            // degrees; i = 1 covers 60 to 120. Six wedges fill the circle, so the loop count, the
            // colour list and the angle step belong together.
            cairo_arc(cr, x, y, r, i * kPi / 3.0, (i + 1) * kPi / 3.0);
            cairo_close_path(cr);
            Draw::fill(cr, kBands[i]);
        }
    } else {
        Draw::circle(cr, x, y, r);
        Draw::fill(cr, st.colour);
        // The lighter disc has radius 22.2 and sits 4 points low. That leaves about 3.8 points of
        // the base colour below it and 11.8 above, so the iris is darker at the top.
        Draw::circle(cr, x, y - 4.0, 0.74 * r);
        Draw::fill(cr, st.colour.lighter(0.28));
    }
    // Stroked after the fills so that the rim covers the outer edge of the disc or wedges.
    Draw::circle(cr, x, y, r);
    Draw::stroke(cr, st.colour.darker(0.45), 2.5);
    const Colour pupil = kPupil;
    switch (st.pupil) {
    case Pupil::Round:
    case Pupil::Twin:
    case Pupil::Rainbow:
        Draw::circle(cr, x, y, 13.0);
        Draw::fill(cr, pupil);
        break;
    case Pupil::Heart:
        Draw::heart(cr, x, y, 26.0);
        Draw::fill(cr, pupil);
        break;
    case Pupil::Star:
        Draw::star(cr, x, y, 15.0, 7.0, 5);
        Draw::fill(cr, pupil);
        break;
    case Pupil::Sparkle:
        Draw::circle(cr, x, y, 12.0);
        Draw::fill(cr, pupil);
        Draw::twinkle(cr, x + s * 10.0, y + 8.0, 13.0);
        Draw::fill(cr, kWhite);
        break;
    case Pupil::Cat:
        Draw::ellipse(cr, x, y, 5.0, 17.0);
        Draw::fill(cr, pupil);
        break;
    case Pupil::Flower:
        Draw::flower(cr, x, y, 14.0, 5, 90.0);
        Draw::fill(cr, pupil);
        Draw::circle(cr, x, y, 4.0);
        Draw::fill(cr, kLemon);
        break;
    case Pupil::Rings:
        // cairo_arc draws a line from any current point to the start of its arc, so the path is
        // cleared first to keep the ring free of a stray spoke.
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 21.0, 0.0, 2 * kPi);
        Draw::stroke(cr, st.colour.darker(0.35), 3.0);
        Draw::circle(cr, x, y, 11.0);
        Draw::fill(cr, pupil);
        break;
    case Pupil::Sun:
        cairo_new_path(cr);
        // Twelve rays, 30 degrees apart, run from radius 14 to 25. They start just outside the
        // 12-point pupil and end inside the 30-point rim.
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6.0;
            cairo_move_to(cr, x + 14.0 * std::cos(a), y + 14.0 * std::sin(a));
            cairo_line_to(cr, x + 25.0 * std::cos(a), y + 25.0 * std::sin(a));
        }
        Draw::stroke(cr, kLemon.lighter(0.3), 2.5);
        Draw::circle(cr, x, y, 12.0);
        Draw::fill(cr, pupil);
        break;
    }
    // Gleams: a big one up toward the nose side, a small one low; two big ones for Twin.
    Draw::circle(cr, x + s * 9.0, y + 10.0, st.pupil == Pupil::Twin ? 8.5 : 7.5);
    Draw::fill(cr, kWhite);
    Draw::circle(cr, x - s * 9.0, y - 10.0, st.pupil == Pupil::Twin ? 6.0 : 3.5);
    Draw::fill(cr, kWhite);
    // The extra gleam lies on the ear side, level with the upper part of the big one, and comes
    // last so the pupil cannot hide it.
    if (st.pupil == Pupil::Twin) {
        Draw::circle(cr, x - s * 12.0, y + 12.0, 4.0);
        Draw::fill(cr, kWhite);
    }
}

// ---------------------------------------------------------------- lashes

enum class LashShape { Natural, Long, Wing, Doll, Spiky, Feather, Flick, HeartTips, GemTips, Rainbow };
struct LashStyle {
    Colour colour;
    LashShape shape;
};
const LashStyle kLashes[10] = {
    {rgb(0x4A2A30), LashShape::Natural}, {rgb(0x1E1420), LashShape::Long},
    {rgb(0x2B2F8B), LashShape::Wing},    {rgb(0x8A4A2A), LashShape::Doll},
    {rgb(0x7A3FC0), LashShape::Spiky},   {rgb(0xD9508F), LashShape::Feather},
    {rgb(0x1E8C8C), LashShape::Flick},   {rgb(0x8A1838), LashShape::HeartTips},
    {rgb(0x24407A), LashShape::GemTips}, {rgb(0x5A3A6A), LashShape::Rainbow},
};

// Strokes one lash rooted at t on the chosen lid. `bend` places the second control point between
// mid (0) and the tip (1), so a small value holds the curve near the lid's normal for longer
// before it swings to the tip.
void lash(cairo_t* cr, const EyeFrame& e, double t, double length, double bend, double width, const Colour& c,
          bool upper = true) {
    const Point p = upper ? upperLid(e, t) : lowerLid(e, t);
    const Point n = lidNormal(e, t, upper);
    // Lean each lash toward the outer corner, more so near it.
    const double lean = (1.0 - t) * 0.9 + 0.15;
    const double dx = n.x + e.outward() * lean;
    const double dy = n.y;
    // Dividing by len puts the tip exactly `length` from the root, however strong the lean.
    const double len = std::hypot(dx, dy);
    const Point tip = {p.x + dx / len * length, p.y + dy / len * length};
    // This control point lies on the plain normal, without the lean, so the lash leaves the lid at
    // a right angle and sweeps outward further up.
    const Point mid = {p.x + n.x * length * 0.6, p.y + n.y * length * 0.6};
    cairo_new_path(cr);
    cairo_move_to(cr, p.x, p.y);
    cairo_curve_to(cr, mid.x, mid.y, mid.x + (tip.x - mid.x) * bend, mid.y + (tip.y - mid.y) * bend, tip.x,
                   tip.y);
    Draw::stroke(cr, c, width);
}

// End point of an upper lash with the same t and length, worked out as lash does it. Hearts and
// gems are placed with it, so a difference between the two would pull them off their lashes.
Point lashTip(const EyeFrame& e, double t, double length) {
    const Point p = upperLid(e, t);
    const Point n = lidNormal(e, t);
    const double lean = (1.0 - t) * 0.9 + 0.15;
    const double dx = n.x + e.outward() * lean;
    const double dy = n.y;
    const double len = std::hypot(dx, dy);
    return {p.x + dx / len * length, p.y + dy / len * length};
}

/// Six pointed spikes along the upper lid.
void spikyLashes(cairo_t* cr, const EyeFrame& e, const Colour& c) {
    for (int i = 0; i < 6; ++i) {
        // Spikes stand at t = 0.03 to 0.63 and shrink from 20 to 12.5 points. Each base spans 0.08
        // of t while the step is 0.12, which leaves lid showing between them. The first base
        // starts at t = -0.01, a hair past the corner.
        const double t = 0.03 + 0.12 * i;
        const Point p0 = upperLid(e, t - 0.04);
        const Point p1 = upperLid(e, t + 0.04);
        const Point tip = lashTip(e, t, 20.0 - 1.5 * i);
        Draw::polygon(cr, {p0, tip, p1});
        Draw::fill(cr, c);
    }
}

/// Three thick flicks curling outward.
void flickedLashes(cairo_t* cr, const EyeFrame& e, const Colour& c) {
    for (int i = 0; i < 3; ++i) {
        const double t = 0.02 + 0.16 * i;
        const Point p = upperLid(e, t);
        const Point tip = lashTip(e, t, 26.0 - 4.0 * i);
        cairo_new_path(cr);
        cairo_move_to(cr, p.x, p.y);
        // The first control point is straight above the root and the second is 6 points to the
        // nose side of the tip at the tip's height. The flick therefore rises first and ends
        // level, pointing at the ear.
        cairo_curve_to(cr, p.x, p.y + 14.0, tip.x - e.outward() * 6.0, tip.y, tip.x, tip.y);
        Draw::stroke(cr, c, 6.0);
    }
}

/// Five lashes, every other one tipped with a heart.
void heartTippedLashes(cairo_t* cr, const EyeFrame& e, const Colour& c) {
    for (int i = 0; i < 5; ++i) {
        const double t = 0.03 + 0.13 * i;
        lash(cr, e, t, 15.0, 0.7, 3.0, c);
        if (i % 2 == 0) {
            // Asking for 17 points on a 15-point lash puts the heart just past the end of the
            // stroke, along the same direction.
            const Point tip = lashTip(e, t, 17.0);
            Draw::heart(cr, tip.x, tip.y + 2.0, 9.0);
            Draw::fill(cr, kRed);
        }
    }
}

/// Five lashes, each tipped with a gem.
void gemTippedLashes(cairo_t* cr, const EyeFrame& e, const Colour& c) {
    for (int i = 0; i < 5; ++i) {
        const double t = 0.03 + 0.13 * i;
        lash(cr, e, t, 15.0, 0.7, 3.0, c);
        // One point more than the lash length, so the 3.4-point gem covers the end of the stroke.
        const Point tip = lashTip(e, t, 16.0);
        Draw::circle(cr, tip.x, tip.y, 3.4);
        Draw::fillStroke(cr, kSky, kBlue, 1.0);
    }
}

void lashesOn(cairo_t* cr, const EyeFrame& e, const LashStyle& st) {
    const Colour& c = st.colour;
    // One colour for each of the seven Rainbow lashes below; a longer loop would read past the end
    // of the list.
    static const Colour kRainbow[] = {kRed, kOrange, kGold, kGreen, kBlue, kPurple, kHotPink};
    switch (st.shape) {
    case LashShape::Natural:
        for (int i = 0; i < 5; ++i) {
            lash(cr, e, 0.04 + 0.13 * i, 12.0 - i, 0.6, 3.0, c);
        }
        break;
    case LashShape::Long:
        for (int i = 0; i < 7; ++i) {
            lash(cr, e, 0.02 + 0.1 * i, 22.0 - 1.6 * i, 0.8, 3.2, c);
        }
        break;
    case LashShape::Wing:
        // The band's width reaches zero at t = 1 / 1.8, about 0.56, and would turn negative after
        // it. Stopping at 0.5 ends it 0.9 points wide. The four thick lashes that follow are
        // crowded into t = 0.01 to 0.19 to form the wing.
        lidBand(
            cr, e, 0.0, 0.5, [](double t) { return 9.0 * (1.0 - t * 1.8); }, 0.0);
        Draw::fill(cr, c);
        for (int i = 0; i < 4; ++i) {
            lash(cr, e, 0.01 + 0.06 * i, 24.0 - 3.0 * i, 0.9, 5.0 - 0.8 * i, c);
        }
        break;
    case LashShape::Doll:
        for (int i = 0; i < 6; ++i) {
            lash(cr, e, 0.03 + 0.12 * i, 16.0, 0.4, 3.2, c);
        }
        // Passing false roots these shorter lashes on the lower lid, where the normal points down.
        // They begin at t = 0.15, away from the outer corner.
        for (int i = 0; i < 5; ++i) {
            lash(cr, e, 0.15 + 0.14 * i, 9.0, 0.4, 2.4, c, false);
        }
        break;
    case LashShape::Spiky:
        spikyLashes(cr, e, c);
        break;
    case LashShape::Feather:
        // Each dark lash is paired with a shorter, thinner and lighter one 0.03 further along the
        // lid, so the pairs interleave.
        for (int i = 0; i < 9; ++i) {
            lash(cr, e, 0.02 + 0.075 * i, 17.0 - 0.8 * i, 1.0, 2.2, c);
            lash(cr, e, 0.05 + 0.075 * i, 11.0, 1.0, 1.6, c.lighter(0.3));
        }
        break;
    case LashShape::Flick:
        flickedLashes(cr, e, c);
        break;
    case LashShape::HeartTips:
        heartTippedLashes(cr, e, c);
        break;
    case LashShape::GemTips:
        gemTippedLashes(cr, e, c);
        break;
    case LashShape::Rainbow:
        for (int i = 0; i < 7; ++i) {
            lash(cr, e, 0.02 + 0.1 * i, 18.0 - 1.0 * i, 0.8, 3.6, kRainbow[i]);
        }
        break;
    }
}

// ---------------------------------------------------------------- eyeliner

enum class LinerShape { Thin, Thick, Wing, DoubleWing, Dotted, Glitter, Lower, Floating, Smudge, Stars };
struct LinerStyle {
    Colour colour;
    LinerShape shape;
};
const LinerStyle kLiners[10] = {
    {rgb(0x6A3A3A), LinerShape::Thin},   {rgb(0x1A1220), LinerShape::Thick},
    {rgb(0x5A1A6A), LinerShape::Wing},   {rgb(0x3F6FE0), LinerShape::DoubleWing},
    {rgb(0x8A4FD0), LinerShape::Dotted}, {rgb(0xE0A830), LinerShape::Glitter},
    {rgb(0x2F9A58), LinerShape::Lower},  {rgb(0xF0609A), LinerShape::Floating},
    {rgb(0x28A0A8), LinerShape::Smudge}, {rgb(0x9AA2C8), LinerShape::Stars},
};

// Lays out a four-cornered wing from the outer corner to a tip `length` out and `rise` up, with
// its base at t = 0.22 on the lid. `lift` raises the whole shape, so a second wing can float above
// the first; the caller fills it.
void wing(cairo_t* cr, const EyeFrame& e, double length, double rise, double thickness, double lift) {
    const Point corner = upperLid(e, 0.0);
    const Point base = upperLid(e, 0.22);
    const Point n = lidNormal(e, 0.22);
    const Point tip = {corner.x + e.outward() * length, corner.y + rise + lift};
    Draw::polygon(cr, {{corner.x, corner.y + lift},
                       tip,
                       {base.x + n.x * (thickness + lift), base.y + n.y * (thickness + lift)},
                       {base.x + n.x * lift, base.y + n.y * lift}});
}

/// A line with two wings, the upper one lighter.
void doubleWingLiner(cairo_t* cr, const EyeFrame& e, const Colour& c) {
    lidBand(
        cr, e, 0.0, 1.0, [](double t) { return 3.0 + 3.0 * (1.0 - t); }, 0.0);
    Draw::fill(cr, c);
    wing(cr, e, 28.0, 18.0, 6.0, 0.0);
    Draw::fill(cr, c);
    // A lift of 9 starts this wing above the first. Its tip is 22 out and 24 + 9 = 33 up, against
    // 28 out and 18 up for the lower one, so the two spread apart.
    wing(cr, e, 22.0, 24.0, 4.0, 9.0);
    Draw::fill(cr, c.lighter(0.35));
}

/// A line with twinkles scattered above it.
void glitterLiner(cairo_t* cr, const EyeFrame& e, const Colour& c) {
    lidBand(
        cr, e, 0.0, 1.0, [](double t) { return 3.5 + 4.0 * (1.0 - t); }, 0.0);
    Draw::fill(cr, c);
    // Each eye gives Random its own key, so the scatter is not tied to being a mirror image of the
    // other eye's.
    Random rnd(e.s > 0 ? "glitter-left" : "glitter-right");
    for (int i = 0; i < 9; ++i) {
        const double t = rnd.range(0.0, 1.0);
        const Point p = upperLid(e, t);
        const Point n = lidNormal(e, t);
        // The line is 3.5 to 7.5 points thick, so a distance of 3 to 11 puts some twinkles on it
        // and others above it.
        const double d = rnd.range(3.0, 11.0);
        Draw::twinkle(cr, p.x + n.x * d, p.y + n.y * d, rnd.range(2.5, 4.5));
        Draw::fill(cr, kWhite);
    }
}

/// A thin upper line and a thicker one along the lower lid.
void lowerLiner(cairo_t* cr, const EyeFrame& e, const Colour& c) {
    lidBand(
        cr, e, 0.0, 1.0, [](double) { return 2.5; }, 0.0);
    Draw::fill(cr, c);
    cairo_new_path(cr);
    for (int i = 0; i <= 20; ++i) {
        // Runs from t = 0.05 to 0.75 and stops short of the inner corner. The path is 2 points
        // below the lid and the stroke 4.5 wide, so its upper edge just about meets the lid.
        const Point p = lowerLid(e, 0.05 + 0.7 * i / 20.0);
        if (i == 0) {
            cairo_move_to(cr, p.x, p.y - 2.0);
        } else {
            cairo_line_to(cr, p.x, p.y - 2.0);
        }
    }
    Draw::stroke(cr, c, 4.5);
}

/// A line with three stars trailing from the outer corner.
void starLiner(cairo_t* cr, const EyeFrame& e, const Colour& c) {
    lidBand(
        cr, e, 0.0, 1.0, [](double t) { return 2.5 + 3.0 * (1.0 - t); }, 0.0);
    Draw::fill(cr, c.darker(0.2));
    const Point corner = upperLid(e, 0.0);
    for (int i = 0; i < 3; ++i) {
        // The stars climb away from the corner at 8, 18 and 28 points out and 6, 15 and 24 up,
        // while their outer radius shrinks from 6.5 to 4.1.
        Draw::star(cr, corner.x + e.outward() * (8.0 + 10.0 * i), corner.y + 6.0 + 9.0 * i, 6.5 - 1.2 * i,
                   2.8 - 0.5 * i, 5);
        Draw::fillStroke(cr, kSilver.lighter(0.3), c.darker(0.3), 1.2);
    }
}

void linerOn(cairo_t* cr, const EyeFrame& e, const LinerStyle& st) {
    const Colour& c = st.colour;
    switch (st.shape) {
    case LinerShape::Thin:
        lidBand(
            cr, e, 0.0, 1.0, [](double t) { return 2.5 + 2.0 * (1.0 - t); }, 0.0);
        Draw::fill(cr, c);
        break;
    case LinerShape::Thick:
        lidBand(
            cr, e, 0.0, 1.0, [](double t) { return 4.0 + 6.0 * (1.0 - t); }, 0.0);
        Draw::fill(cr, c);
        break;
    case LinerShape::Wing:
        lidBand(
            cr, e, 0.0, 1.0, [](double t) { return 3.0 + 4.0 * (1.0 - t); }, 0.0);
        Draw::fill(cr, c);
        wing(cr, e, 30.0, 22.0, 7.0, 0.0);
        Draw::fill(cr, c);
        break;
    case LinerShape::DoubleWing:
        doubleWingLiner(cr, e, c);
        break;
    case LinerShape::Dotted:
        for (int i = 0; i < 8; ++i) {
            // Eight dots from t = 0.02 to 0.895, set 3 points off the lid and shrinking from
            // radius 4.2 to 2.8 toward the nose.
            const double t = 0.02 + 0.125 * i;
            const Point p = upperLid(e, t);
            const Point n = lidNormal(e, t);
            Draw::circle(cr, p.x + n.x * 3.0, p.y + n.y * 3.0, 4.2 - 0.2 * i);
            Draw::fill(cr, c);
        }
        break;
    case LinerShape::Glitter:
        glitterLiner(cr, e, c);
        break;
    case LinerShape::Lower:
        lowerLiner(cr, e, c);
        break;
    case LinerShape::Floating:
        lidBand(
            cr, e, 0.0, 1.0, [](double) { return 2.0; }, 0.0);
        Draw::fill(cr, c.darker(0.3));
        // This band hangs 13 points above the lid, clear of the 2-point line on it. Its sine width
        // swells to 5.5 at t = 0.5 and thins toward both ends.
        lidBand(
            cr, e, 0.05, 0.85, [](double t) { return 2.0 + 3.5 * std::sin(t * kPi); }, 13.0);
        Draw::fill(cr, c);
        break;
    case LinerShape::Smudge:
        // The wide translucent band goes down first, 16 points at the outer corner and 10 at the
        // inner, so the solid line painted next stays crisp on top of it.
        lidBand(
            cr, e, 0.0, 1.0, [](double t) { return 10.0 + 6.0 * (1.0 - t); }, 0.0);
        Draw::fill(cr, c.withAlpha(0.35));
        lidBand(
            cr, e, 0.0, 1.0, [](double t) { return 3.0 + 4.0 * (1.0 - t); }, 0.0);
        Draw::fill(cr, c);
        break;
    case LinerShape::Stars:
        starLiner(cr, e, c);
        break;
    }
}

// ---------------------------------------------------------------- eyeshadow

enum class ShadowShape { Wash, TwoTone, Crease, Rainbow, Shimmer, Wing, Halo, Smoky, Glitter, Sunset };
// `main` is the colour of the wash over the lid and `accent` that of the second tone, wing,
// highlight or fade laid on it by the shapes that have one.
struct ShadowStyle {
    Colour main;
    Colour accent;
    ShadowShape shape;
};
const ShadowStyle kShadows[10] = {
    {rgb(0xFFA6C9), rgb(0xFF7FB0), ShadowShape::Wash},
    {rgb(0xC79AF0), rgb(0x7A4AC8), ShadowShape::TwoTone},
    {rgb(0x8CC4F5), rgb(0x3C7AD8), ShadowShape::Crease},
    {rgb(0xFFFFFF), rgb(0xFFFFFF), ShadowShape::Rainbow},
    {rgb(0xF5CE62), rgb(0xFFF2B0), ShadowShape::Shimmer},
    {rgb(0x78D896), rgb(0x3AA860), ShadowShape::Wing},
    {rgb(0xFFB58A), rgb(0xFFE6D2), ShadowShape::Halo},
    {rgb(0x5CC8C0), rgb(0x20706C), ShadowShape::Smoky},
    {rgb(0xC8D0E8), rgb(0xFFFFFF), ShadowShape::Glitter},
    {rgb(0xFFB070), rgb(0xF0507A), ShadowShape::Sunset},
};

/// The lid area between the upper lid and a curve `height` above it, reaching past the outer corner.
void lidArea(cairo_t* cr, const EyeFrame& e, double height, double reach) {
    // Lays out the area as one closed path for the caller to fill or clip with. It starts `reach`
    // beyond the outer corner, follows the lid to the inner corner, and returns over the top in
    // two curves.
    std::vector<Point> pts;
    constexpr int kSteps = 20;
    for (int i = 0; i <= kSteps; ++i) {
        pts.push_back(upperLid(e, static_cast<double>(i) / kSteps));
    }
    const Point inner = upperLid(e, 1.0);
    const Point outer = upperLid(e, 0.0);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, outer.x + e.outward() * reach, outer.y + 0.15 * height);
    for (const Point& p : pts) {
        cairo_line_to(cr, p.x, p.y);
    }
    // This curve ends above the eye's centre at 0.42 * kH + height. The lid's crest is at about
    // 0.42 * kH, so `height` is the depth of colour over the middle of the eye.
    cairo_curve_to(cr, inner.x + e.outward() * -4.0, inner.y + 0.7 * height, inner.x + e.outward() * 30.0,
                   inner.y + height * 1.15, e.x, e.y + 0.42 * kH + height);
    cairo_curve_to(cr, e.x + e.outward() * 40.0, e.y + 0.42 * kH + height,
                   outer.x + e.outward() * (reach + 4.0), outer.y + 0.75 * height,
                   outer.x + e.outward() * reach, outer.y + 0.15 * height);
    cairo_close_path(cr);
}

/// Six rainbow bands across the lid.
void rainbowShadow(cairo_t* cr, const EyeFrame& e) {
    static const Colour kBands[] = {kRed, kOrange, kLemon, kGreen, kSky, kPurple};
    // The save and restore keep the clip to this eye; left in place, it would cut off whatever is
    // drawn next.
    cairo_save(cr);
    lidArea(cr, e, 28.0, 10.0);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        const double x0 = e.x - 60.0 + 20.0 * i;
        cairo_rectangle(cr, x0, e.y - 20.0, 20.0, 120.0);
        // Bands run left to right on screen, so the order is flipped for the left eye. Band i = 0
        // is the outer one there and takes kBands[5], purple; on the right eye i = 0 is the inner
        // one and takes red. Both eyes then have red by the nose.
        Draw::fill(cr, kBands[e.s > 0 ? 5 - i : i].withAlpha(0.85));
    }
    cairo_restore(cr);
}

/// A wash with twinkles over it.
void shimmerShadow(cairo_t* cr, const EyeFrame& e, const ShadowStyle& st) {
    lidArea(cr, e, 24.0, 8.0);
    Draw::fill(cr, st.main.withAlpha(0.9));
    Random rnd(e.s > 0 ? "shimmer-left" : "shimmer-right");
    for (int i = 0; i < 7; ++i) {
        const double t = rnd.range(0.05, 0.95);
        const Point p = upperLid(e, t);
        // Twinkle centres stay 8 to 22 points above the lid, within the 24-point wash over its
        // middle.
        Draw::twinkle(cr, p.x, p.y + rnd.range(8.0, 22.0), rnd.range(3.0, 5.5));
        Draw::fill(cr, kWhite);
    }
}

/// A narrow wash with a wing swept up from the outer corner.
void wingedShadow(cairo_t* cr, const EyeFrame& e, const ShadowStyle& st) {
    const Point outer = upperLid(e, 0.0);
    lidArea(cr, e, 16.0, 4.0);
    Draw::fill(cr, st.main.withAlpha(0.9));
    const Point base = upperLid(e, 0.35);
    // The wing goes over the wash. Its outline runs from the outer corner to a point 26 out and 30
    // up, then back above the lid at t = 0.35 and down to just over the lid line.
    Draw::smoothClosed(cr,
                       {{outer.x, outer.y},
                        {outer.x + e.outward() * 26.0, outer.y + 30.0},
                        {base.x, base.y + 24.0},
                        {base.x + e.outward() * -6.0, base.y + 4.0}},
                       0.8);
    Draw::fill(cr, st.accent.withAlpha(0.95));
}

/// A wash dotted with glitter.
void glitterShadow(cairo_t* cr, const EyeFrame& e, const ShadowStyle& st) {
    lidArea(cr, e, 24.0, 8.0);
    Draw::fill(cr, st.main.withAlpha(0.9));
    Random rnd(e.s > 0 ? "glitter-dots-left" : "glitter-dots-right");
    for (int i = 0; i < 16; ++i) {
        const double t = rnd.range(0.02, 0.98);
        const Point p = upperLid(e, t);
        Draw::circle(cr, p.x, p.y + rnd.range(5.0, 24.0), rnd.range(1.5, 3.2));
        // Every third dot, starting with the first, is blue: 6 of the 16, with 10 white.
        Draw::fill(cr, (i % 3 == 0) ? kSky : kWhite);
    }
}

/// A sunset fade up the lid, a heart at the outer corner.
void sunsetShadow(cairo_t* cr, const EyeFrame& e, const ShadowStyle& st) {
    const Point outer = upperLid(e, 0.0);
    cairo_save(cr);
    lidArea(cr, e, 26.0, 8.0);
    cairo_clip(cr);
    // The rectangle is larger than the lid area on purpose, as the clip gives the colour its
    // outline. The gradient's two heights are the top of the area and 0.2 * kH, which lies below
    // the lid's crest.
    cairo_rectangle(cr, e.x - 80.0, e.y - 40.0, 160.0, 140.0);
    Draw::gradientFill(cr, st.accent.withAlpha(0.9), st.main.withAlpha(0.9), e.y + 0.42 * kH + 26.0,
                       e.y + 0.2 * kH);
    cairo_restore(cr);
    // Drawn after the restore because its centre is 10 points out while the clipped area reaches
    // only 8; inside the clip the heart would be cut.
    Draw::heart(cr, outer.x + e.outward() * 10.0, outer.y + 10.0, 11.0);
    Draw::fill(cr, kHotPink);
}

void shadowOn(cairo_t* cr, const EyeFrame& e, const ShadowStyle& st) {
    const Point outer = upperLid(e, 0.0);
    switch (st.shape) {
    case ShadowShape::Wash:
        lidArea(cr, e, 24.0, 8.0);
        Draw::fill(cr, st.main.withAlpha(0.85));
        break;
    case ShadowShape::TwoTone:
        lidArea(cr, e, 26.0, 8.0);
        Draw::fill(cr, st.main.withAlpha(0.9));
        cairo_save(cr);
        // The same area is laid out again as a clip, with the same height and reach as the wash,
        // so the 34-point accent circle at the outer corner cannot spill past it.
        lidArea(cr, e, 26.0, 8.0);
        cairo_clip(cr);
        Draw::circle(cr, outer.x, outer.y + 8.0, 34.0);
        Draw::fill(cr, st.accent.withAlpha(0.9));
        cairo_restore(cr);
        break;
    case ShadowShape::Crease:
        lidArea(cr, e, 14.0, 4.0);
        Draw::fill(cr, st.main.withAlpha(0.9));
        // The wash is 14 points deep and this stripe starts 18 above the lid, which leaves a gap
        // of about 4 points of skin between them. The stripe is widest, 6 points, at t = 0.5.
        lidBand(
            cr, e, 0.02, 0.9, [](double t) { return 3.0 + 3.0 * std::sin(t * kPi); }, 18.0);
        Draw::fill(cr, st.accent);
        break;
    case ShadowShape::Rainbow:
        rainbowShadow(cr, e);
        break;
    case ShadowShape::Shimmer:
        shimmerShadow(cr, e, st);
        break;
    case ShadowShape::Wing:
        wingedShadow(cr, e, st);
        break;
    // The braces give `mid` its own scope; without them the later case labels would jump past its
    // initialisation, which C++ rejects.
    case ShadowShape::Halo: {
        lidArea(cr, e, 26.0, 8.0);
        Draw::fill(cr, st.main.withAlpha(0.9));
        const Point mid = upperLid(e, 0.5);
        Draw::ellipse(cr, mid.x, mid.y + 9.0, 16.0, 8.0);
        Draw::fill(cr, st.accent.withAlpha(0.95));
        break;
    }
    case ShadowShape::Smoky:
        lidArea(cr, e, 22.0, 12.0);
        Draw::fill(cr, st.main.withAlpha(0.85));
        cairo_save(cr);
        lidArea(cr, e, 22.0, 12.0);
        cairo_clip(cr);
        // The glow spreads 46 points from the outer corner, well past the lid area, so the clip
        // around it is what shapes its edge.
        Draw::glow(cr, outer.x, outer.y + 4.0, 46.0, st.accent.withAlpha(0.95));
        cairo_restore(cr);
        break;
    case ShadowShape::Glitter:
        glitterShadow(cr, e, st);
        break;
    case ShadowShape::Sunset:
        sunsetShadow(cr, e, st);
        break;
    }
}

// ---------------------------------------------------------------- eyebrows

enum class BrowShape { Arch, Straight, ThinHigh, Round, Angled, Feathered, Short, Wavy, Bold, Sparkly };
struct BrowStyle {
    Colour colour;
    BrowShape shape;
};
const BrowStyle kBrows[10] = {
    {rgb(0x6A3E2A), BrowShape::Arch},     {rgb(0x3A2620), BrowShape::Straight},
    {rgb(0xC89A50), BrowShape::ThinHigh}, {rgb(0xB8502A), BrowShape::Round},
    {rgb(0x2A1A24), BrowShape::Angled},   {rgb(0x7A4A30), BrowShape::Feathered},
    {rgb(0xE878A8), BrowShape::Short},    {rgb(0x8A5AC8), BrowShape::Wavy},
    {rgb(0x4A7AD0), BrowShape::Bold},     {rgb(0xC8962E), BrowShape::Sparkly},
};

/// A brow along a centre line from its outer end (u = 0) to its inner end (u = 1), `width(u)` thick.
template <class Centre, class Width>
void browBand(cairo_t* cr, const EyeFrame& e, Centre centre, Width width) {
    // `centre` returns mixed units: x in eye widths, y in points above the eye's centre. The
    // thickness is measured straight up and down, half on each side of the line, not across its
    // slope.
    std::vector<Point> top;
    std::vector<Point> bottom;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
        const double u = static_cast<double>(i) / kSteps;
        const Point c = centre(u);
        const double w = width(u) / 2.0;
        top.push_back(e.at(c.x, 0.0));
        // at() is used for the mirrored x alone. Its y would scale by the eye height, so it is
        // replaced by the height in points.
        top.back().y = e.y + c.y + w;
        bottom.push_back(e.at(c.x, 0.0));
        bottom.back().y = e.y + c.y - w;
    }
    std::vector<Point> all = top;
    // Adding the lower edge in reverse makes one loop of 50 points, top edge inward and bottom
    // edge back out.
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) {
        all.push_back(*it);
    }
    Draw::smoothClosed(cr, all, 0.5);
}

/// The centre line of the arched brows, its middle `lift` higher the more arched.
auto arch(double lift) {
    // The lambda copies `lift`, so it can be used after arch has returned.
    return [lift](double u) {
        const double x = -0.56 + 1.04 * u;
        const double a = 1.0 - u;
        // A quadratic Bezier through heights 54, 57 + lift and 60. The middle control point counts
        // for half at u = 0.5, where the height is 13.5 + 28.5 + lift / 2 + 15 = 57 + lift / 2, so
        // a lift of 26 raises the middle to 70.
        return Point{x, a * a * 54.0 + 2.0 * u * a * (57.0 + lift) + u * u * 60.0};
    };
}

/// A soft arch with single hairs drawn over it.
void featheredBrow(cairo_t* cr, const EyeFrame& e, const Colour& c) {
    browBand(cr, e, arch(12.0), [](double u) { return 5.0 + 7.0 * u; });
    // The band is half transparent so that the full-strength hairs stroked after it stand out.
    Draw::fill(cr, c.withAlpha(0.5));
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        const double u = 0.04 + 0.08 * i;
        const Point p = arch(12.0)(u);
        const Point a = e.at(p.x, 0.0);
        // Each hair starts 5 points below the centre line and ends 6 above it, leaning 6 points
        // toward the ear.
        cairo_move_to(cr, a.x, e.y + p.y - 5.0);
        cairo_line_to(cr, a.x + e.outward() * 6.0, e.y + p.y + 6.0);
    }
    Draw::stroke(cr, c, 2.2);
}

/// An arch with three little stars above it.
void sparklyBrow(cairo_t* cr, const EyeFrame& e, const Colour& c) {
    browBand(cr, e, arch(14.0), [](double u) { return 5.0 + 7.0 * u; });
    Draw::fill(cr, c);
    for (int i = 0; i < 3; ++i) {
        const Point p = arch(14.0)(0.2 + 0.3 * i);
        const Point a = e.at(p.x, 0.0);
        // The brow reaches at most 6 points above its centre line, at the inner end. A star of
        // radius 5 placed 11 above that line sits over the brow rather than on it.
        Draw::star(cr, a.x, e.y + p.y + 11.0, 5.0, 2.2, 5);
        Draw::fill(cr, kLemon);
    }
}

void browOn(cairo_t* cr, const EyeFrame& e, const BrowStyle& st) {
    const Colour& c = st.colour;
    // Centre lines in eye units across (u from outer -0.56 to inner 0.48) and points up (y).
    switch (st.shape) {
    // The width takes a fractional power of a sine, which is NaN for a negative sine. The factor
    // 0.92 holds the angle below pi at u = 1; the width there is about 6 points, against 10 at its
    // thickest and 3 at the outer end.
    case BrowShape::Arch:
        // A soft rainbow arch, thickest a little inward of its middle.
        browBand(
            cr, e,
            [](double u) {
                return Point{-0.56 + 1.04 * u, 55.0 + 14.0 * std::sin(u * kPi) + 2.0 * u};
            },
            [](double u) { return 3.0 + 7.0 * std::pow(std::sin(u * kPi * 0.92), 0.6); });
        Draw::fill(cr, c);
        break;
    case BrowShape::Straight:
        browBand(
            cr, e,
            [](double u) {
                return Point{-0.55 + 1.02 * u, 58.0 + 6.0 * std::sin(u * kPi * 0.8)};
            },
            [](double u) { return 8.0 + 5.0 * std::sin(u * kPi * 0.6); });
        Draw::fill(cr, c);
        break;
    case BrowShape::ThinHigh:
        browBand(cr, e, arch(26.0), [](double u) { return 2.5 + 3.5 * u; });
        Draw::fill(cr, c);
        break;
    case BrowShape::Round:
        browBand(
            cr, e,
            [](double u) {
                const double x = -0.54 + 1.0 * u;
                return Point{x, 52.0 + 16.0 * std::sin(u * kPi)};
            },
            [](double u) { return 8.0 + 6.0 * std::sin(u * kPi * 0.8); });
        Draw::fill(cr, c);
        break;
    case BrowShape::Angled:
        browBand(
            cr, e,
            [](double u) {
                const double x = -0.56 + 1.04 * u;
                // The two straight pieces must agree at the bend: 52 + 40 * 0.4 = 68 and 68 - 12 *
                // 0 = 68. Changing one without the other puts a step in the brow. The inner end
                // comes down to 60.8.
                const double y = u < 0.4 ? 52.0 + 40.0 * u : 68.0 - 12.0 * (u - 0.4);
                return Point{x, y};
            },
            [](double u) { return 5.0 + 9.0 * u; });
        Draw::fill(cr, c);
        break;
    case BrowShape::Feathered:
        featheredBrow(cr, e, c);
        break;
    case BrowShape::Short:
        browBand(
            cr, e,
            [](double u) {
                // Covers 0.62 of the eye width, from -0.2 to 0.42, where the long brows cover
                // about 1.04.
                return Point{-0.2 + 0.62 * u, 60.0 + 4.0 * std::sin(u * kPi)};
            },
            [](double u) { return 11.0 + 4.0 * std::sin(u * kPi); });
        Draw::fill(cr, c);
        break;
    case BrowShape::Wavy:
        browBand(
            cr, e,
            [](double u) {
                const double x = -0.56 + 1.04 * u;
                // One and a half waves: 5 points up at u = 1/6, 5 down at the middle and 5 up
                // again at 5/6.
                return Point{x, 60.0 + 5.0 * std::sin(u * kPi * 3.0)};
            },
            [](double u) { return 6.0 + 5.0 * u; });
        Draw::fill(cr, c);
        break;
    case BrowShape::Bold:
        browBand(cr, e, arch(10.0), [](double u) { return 12.0 + 8.0 * u; });
        Draw::fill(cr, c);
        break;
    case BrowShape::Sparkly:
        sparklyBrow(cr, e, c);
        break;
    }
}

// ---------------------------------------------------------------- blush

enum class BlushShape { Round, Oval, Hearts, Lines, Stars, Freckles, Swoosh, Flowers, Glow, TinyHearts };
struct BlushStyle {
    Colour colour;
    BlushShape shape;
};
const BlushStyle kBlushes[10] = {
    {rgb(0xFF8FA8), BlushShape::Round},  {rgb(0xFFA070), BlushShape::Oval},
    {rgb(0xFF6F7F), BlushShape::Hearts}, {rgb(0xF05060), BlushShape::Lines},
    {rgb(0x6FA8FF), BlushShape::Stars},  {rgb(0xE08A6A), BlushShape::Freckles},
    {rgb(0xF06A9A), BlushShape::Swoosh}, {rgb(0xFF7FBF), BlushShape::Flowers},
    {rgb(0xC08AF0), BlushShape::Glow},   {rgb(0xE0407A), BlushShape::TinyHearts},
};

// Paints an ellipse of colour that fades out at its edge, by drawing a unit circle in a space
// scaled to rx by ry. Both radii must be non-zero, as cairo cannot use a scale of zero.
void softSpot(cairo_t* cr, double x, double y, double rx, double ry, const Colour& c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.0, c.r, c.g, c.b, c.a);
    // Opacity drops slowly to three quarters at 65 percent of the radius and then quickly to
    // nothing at the rim, so the spot has no visible outline.
    cairo_pattern_add_color_stop_rgba(p, 0.65, c.r, c.g, c.b, c.a * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 0.0);
    // Set after the scale, because cairo fixes a pattern to the transformation in force at this
    // call; set earlier, the fade would not stretch with the ellipse.
    cairo_set_source(cr, p);
    Draw::circle(cr, 0.0, 0.0, 1.0);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases just the one made here.
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// `outward` is -1 for the screen-left cheek and +1 for the right, the same sense as
// EyeFrame::outward(). Shapes that use it are mirrored; the others look alike on both cheeks.
void blushOn(cairo_t* cr, double x, double y, double outward, const BlushStyle& st) {
    const Colour& c = st.colour;
    switch (st.shape) {
    case BlushShape::Round:
        softSpot(cr, x, y, 36.0, 30.0, c.withAlpha(0.7));
        break;
    case BlushShape::Oval:
        softSpot(cr, x + outward * 4.0, y + 4.0, 44.0, 22.0, c.withAlpha(0.75));
        break;
    case BlushShape::Hearts:
        Draw::heart(cr, x, y, 44.0);
        Draw::fill(cr, c.withAlpha(0.75));
        break;
    case BlushShape::Lines:
        softSpot(cr, x, y, 34.0, 22.0, c.withAlpha(0.35));
        cairo_new_path(cr);
        for (int i = -1; i <= 1; ++i) {
            // Three slanted strokes 14 points apart. They lean to the right on both cheeks, as
            // `outward` plays no part in them.
            cairo_move_to(cr, x + 14.0 * i - 6.0, y - 10.0);
            cairo_line_to(cr, x + 14.0 * i + 6.0, y + 10.0);
        }
        Draw::stroke(cr, c, 5.0);
        break;
    case BlushShape::Stars:
        softSpot(cr, x, y, 32.0, 26.0, c.withAlpha(0.35));
        Draw::star(cr, x, y, 20.0, 9.0, 5);
        Draw::fill(cr, c.withAlpha(0.85));
        Draw::star(cr, x + outward * 24.0, y + 18.0, 8.0, 3.6, 5);
        Draw::fill(cr, c.withAlpha(0.85));
        break;
    // The braces keep `rnd` local to this case, so that later labels do not jump over its
    // construction.
    case BlushShape::Freckles: {
        softSpot(cr, x, y, 36.0, 26.0, kCheek.withAlpha(0.35));
        Random rnd(outward < 0 ? "freckles-left" : "freckles-right");
        for (int i = 0; i < 9; ++i) {
            Draw::circle(cr, x + rnd.range(-26.0, 26.0), y + rnd.range(-14.0, 16.0), rnd.range(2.4, 3.6));
            Draw::fill(cr, c.darker(0.25));
        }
        break;
    }
    case BlushShape::Swoosh:
        // The outline starts low on the nose side and widens as it rises toward the ear, 26 to 36
        // points from the centre.
        Draw::smoothClosed(cr,
                           {{x - outward * 26.0, y - 16.0},
                            {x + outward * 34.0, y + 18.0},
                            {x + outward * 36.0, y + 30.0},
                            {x - outward * 30.0, y - 2.0}},
                           0.7);
        Draw::fill(cr, c.withAlpha(0.7));
        break;
    case BlushShape::Flowers:
        softSpot(cr, x, y, 32.0, 26.0, c.withAlpha(0.3));
        Draw::flower(cr, x, y, 18.0, 5, 90.0);
        Draw::fill(cr, c.withAlpha(0.85));
        Draw::circle(cr, x, y, 5.5);
        Draw::fill(cr, kLemon);
        break;
    case BlushShape::Glow:
        softSpot(cr, x, y + 4.0, 46.0, 40.0, c.withAlpha(0.65));
        break;
    case BlushShape::TinyHearts:
        for (int i = 0; i < 3; ++i) {
            // The hearts stand at -18, 0 and +18, the middle one 14 points higher than its
            // neighbours.
            Draw::heart(cr, x - 18.0 + 18.0 * i, y + (i == 1 ? 10.0 : -4.0), 16.0, (i - 1) * 15.0);
            Draw::fill(cr, c.withAlpha(0.85));
        }
        break;
    }
}

// ---------------------------------------------------------------- lips

enum class LipShape { Smile, Classic, Grin, HeartPout, Oh, Wide, Glossy, Ombre, Glitter, Tongue };
struct LipStyle {
    Colour colour;
    LipShape shape;
};
const LipStyle kLipStyles[10] = {
    {rgb(0xF27A93), LipShape::Smile},   {rgb(0xE83A50), LipShape::Classic},
    {rgb(0xFF7F66), LipShape::Grin},    {rgb(0xB0306A), LipShape::HeartPout},
    {rgb(0xFF9A70), LipShape::Oh},      {rgb(0xB77BE0), LipShape::Wide},
    {rgb(0xD81E4A), LipShape::Glossy},  {rgb(0xFF3FA0), LipShape::Ombre},
    {rgb(0xFF8A2A), LipShape::Glitter}, {rgb(0xE06A7A), LipShape::Tongue},
};

/// Closed lips: `w` across, upper and lower heights, corners raised by `smile`.
void closedLips(cairo_t* cr, double x, double y, double w, double up, double down, double smile, double bow) {
    // Upper and lower lip are two closed shapes in one path, left for the caller to paint. They
    // share the curve between the corners, so no gap shows between them.
    const double hw = w / 2.0;
    // Upper lip.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - hw, y + smile);
    cairo_curve_to(cr, x - hw * 0.6, y + up * 0.9, x - hw * 0.35, y + up * 1.1, x - hw * 0.18, y + up);
    // The cupid's bow: the lip peaks at 0.18 of the half width on either side and dips to up * (1
    // - bow) in the middle. With up = 11 and bow = 0.25 the dip is at 8.25.
    cairo_curve_to(cr, x - hw * 0.08, y + up * 0.95, x, y + up * (1.0 - bow), x, y + up * (1.0 - bow));
    cairo_curve_to(cr, x, y + up * (1.0 - bow), x + hw * 0.08, y + up * 0.95, x + hw * 0.18, y + up);
    cairo_curve_to(cr, x + hw * 0.35, y + up * 1.1, x + hw * 0.6, y + up * 0.9, x + hw, y + smile);
    cairo_curve_to(cr, x + hw * 0.5, y - smile * 0.2, x - hw * 0.5, y - smile * 0.2, x - hw, y + smile);
    cairo_close_path(cr);
    // Lower lip.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - hw, y + smile);
    cairo_curve_to(cr, x - hw * 0.5, y - smile * 0.2, x + hw * 0.5, y - smile * 0.2, x + hw, y + smile);
    // `down` steers the control points and is not the depth itself. The lowest point is 0.825 *
    // down - 0.25 * smile below y; down = 14 and smile = 7 give 9.8.
    cairo_curve_to(cr, x + hw * 0.7, y - down * 1.1, x - hw * 0.7, y - down * 1.1, x - hw, y + smile);
    cairo_close_path(cr);
}

// Repeats the curve that closedLips uses between the lips. It needs the same `w` and `smile` as
// that call, or the line leaves the place where the lips meet.
void seam(cairo_t* cr, double x, double y, double w, double smile, const Colour& c) {
    const double hw = w / 2.0;
    cairo_new_path(cr);
    cairo_move_to(cr, x - hw, y + smile);
    cairo_curve_to(cr, x - hw * 0.5, y - smile * 0.2, x + hw * 0.5, y - smile * 0.2, x + hw, y + smile);
    Draw::stroke(cr, c, 2.4);
}

// Lays out an open mouth with its corners 6 points above y and the middle of its top edge 3 above.
// The bottom reaches 0.75 * depth - 1.5 below y, so a depth of 34 gives 24.
void openSmile(cairo_t* cr, double x, double y, double w, double depth) {
    const double hw = w / 2.0;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - hw, y + 6.0);
    cairo_curve_to(cr, x - hw * 0.5, y + 2.0, x + hw * 0.5, y + 2.0, x + hw, y + 6.0);
    cairo_curve_to(cr, x + hw * 0.8, y - depth, x - hw * 0.8, y - depth, x - hw, y + 6.0);
    cairo_close_path(cr);
}

/// An open grin showing the teeth and the tongue.
void grin(cairo_t* cr, double x, double y, const Colour& c, const Colour& line) {
    openSmile(cr, x, y, 96.0, 34.0);
    Draw::fillStroke(cr, c.darker(0.45), line, 3.0);
    cairo_save(cr);
    // The mouth is laid out again as a clip so that teeth and tongue stay inside it. All the
    // openSmile calls here need the same numbers to line up.
    openSmile(cr, x, y, 96.0, 34.0);
    cairo_clip(cr);
    cairo_rectangle(cr, x - 50.0, y - 4.0, 100.0, 12.0);
    Draw::fill(cr, kWhite);
    // Centred 24 points down, right on the bottom edge of the mouth, so the clip leaves the upper
    // half of the ellipse as a tongue.
    Draw::ellipse(cr, x, y - 24.0, 24.0, 10.0);
    Draw::fill(cr, kPink);
    cairo_restore(cr);
    // The lips are a thick stroke along the opening. It comes after the restore, so its outer half
    // is not clipped, and it covers the cut edges of teeth and tongue.
    openSmile(cr, x, y, 96.0, 34.0);
    Draw::stroke(cr, c, 6.0);
}

/// Closed lips with a lemon-yellow middle.
void ombreLips(cairo_t* cr, double x, double y, const Colour& c, const Colour& line) {
    closedLips(cr, x, y, 86.0, 14.0, 18.0, 5.0, 0.35);
    Draw::fillStroke(cr, c, line, 2.0);
    cairo_save(cr);
    closedLips(cr, x, y, 86.0, 14.0, 18.0, 5.0, 0.35);
    cairo_clip(cr);
    // Clipped to the lips, because the 12-point half height can pass the lip edge near the middle.
    Draw::ellipse(cr, x, y, 24.0, 12.0);
    Draw::fill(cr, kLemon.withAlpha(0.8));
    cairo_restore(cr);
    // Drawn last, as the yellow would otherwise cover the line between the lips.
    seam(cr, x, y, 86.0, 5.0, line);
}

/// Closed lips with twinkles over them.
void glitterLips(cairo_t* cr, double x, double y, const Colour& c, const Colour& line) {
    closedLips(cr, x, y, 84.0, 12.0, 16.0, 8.0, 0.3);
    Draw::fillStroke(cr, c, line, 2.0);
    seam(cr, x, y, 84.0, 8.0, line);
    Random rnd("lip-glitter");
    for (int i = 0; i < 10; ++i) {
        // Offsets up to 34 keep the twinkle centres inside the half width of 42. There is no clip
        // here, so these ranges are what holds them near the lips.
        Draw::twinkle(cr, x + rnd.range(-34.0, 34.0), y + rnd.range(-12.0, 10.0), rnd.range(2.2, 3.8));
        Draw::fill(cr, kWhite);
    }
}

/// An open smile with the tongue poking out.
void tongueOut(cairo_t* cr, double x, double y, const Colour& c, const Colour& line) {
    openSmile(cr, x + 4.0, y, 72.0, 22.0);
    Draw::fillStroke(cr, c.darker(0.45), line, 3.0);
    cairo_save(cr);
    openSmile(cr, x + 4.0, y, 72.0, 22.0);
    cairo_clip(cr);
    // The part of the tongue inside the mouth, clipped to the opening.
    Draw::ellipse(cr, x + 12.0, y - 16.0, 16.0, 10.0);
    Draw::fill(cr, kPink);
    cairo_restore(cr);
    openSmile(cr, x + 4.0, y, 72.0, 22.0);
    Draw::stroke(cr, c, 5.0);
    // The part that hangs out. It is drawn after the lip stroke and without a clip, reaching 28
    // points below y while the mouth ends at about 15, so it overlaps the lower lip.
    Draw::ellipse(cr, x + 12.0, y - 19.0, 12.0, 9.0);
    Draw::fillStroke(cr, kPink, kPink.darker(0.3), 2.0);
}

// Shapes built with closedLips are followed by a seam with the same width and smile, and gleams go
// on last so that no line crosses them.
void lipsAt(cairo_t* cr, double x, double y, const LipStyle& st) {
    const Colour& c = st.colour;
    const Colour line = c.darker(0.3);
    switch (st.shape) {
    case LipShape::Smile:
        closedLips(cr, x, y, 80.0, 11.0, 14.0, 7.0, 0.25);
        Draw::fillStroke(cr, c, line, 2.0);
        seam(cr, x, y, 80.0, 7.0, line);
        Draw::gleam(cr, x + 8.0, y - 7.0, 8.0, 3.0, 0.0, 0.5);
        break;
    case LipShape::Classic:
        closedLips(cr, x, y, 92.0, 16.0, 19.0, 3.0, 0.45);
        Draw::fillStroke(cr, c, line, 2.0);
        seam(cr, x, y, 92.0, 3.0, line);
        Draw::gleam(cr, x + 10.0, y - 9.0, 10.0, 4.0, 0.0, 0.5);
        break;
    case LipShape::Grin:
        grin(cr, x, y, c, line);
        break;
    case LipShape::HeartPout:
        Draw::heart(cr, x, y - 2.0, 58.0);
        Draw::fillStroke(cr, c, line, 2.0);
        // A heart has no corners for seam to join, so the mouth line is a short curve of its own.
        cairo_new_path(cr);
        cairo_move_to(cr, x - 18.0, y + 2.0);
        cairo_curve_to(cr, x - 6.0, y - 3.0, x + 6.0, y - 3.0, x + 18.0, y + 2.0);
        Draw::stroke(cr, line, 2.2);
        Draw::gleam(cr, x + 8.0, y - 10.0, 6.0, 3.0, 0.0, 0.55);
        break;
    case LipShape::Oh:
        Draw::ellipse(cr, x, y, 22.0, 20.0);
        Draw::fillStroke(cr, c, line, 2.0);
        Draw::ellipse(cr, x, y - 1.0, 9.0, 9.0);
        Draw::fill(cr, c.darker(0.5));
        Draw::gleam(cr, x + 9.0, y + 9.0, 4.0, 2.5, 30.0, 0.6);
        break;
    case LipShape::Wide:
        // The corners rise 15 points while the lip is just 8 high, so they end above its peaks and
        // the whole mouth bends into a broad smile.
        closedLips(cr, x, y, 108.0, 8.0, 10.0, 15.0, 0.2);
        Draw::fillStroke(cr, c, line, 2.0);
        seam(cr, x, y, 108.0, 15.0, line);
        break;
    case LipShape::Glossy:
        closedLips(cr, x, y, 88.0, 15.0, 20.0, 4.0, 0.4);
        Draw::fillStroke(cr, c, line, 2.0);
        seam(cr, x, y, 88.0, 4.0, line);
        Draw::gleam(cr, x + 6.0, y - 10.0, 18.0, 5.5, 0.0, 0.75);
        Draw::gleam(cr, x - 14.0, y + 9.0, 7.0, 3.0, 0.0, 0.7);
        break;
    case LipShape::Ombre:
        ombreLips(cr, x, y, c, line);
        break;
    case LipShape::Glitter:
        glitterLips(cr, x, y, c, line);
        break;
    case LipShape::Tongue:
        tongueOut(cr, x, y, c, line);
        break;
    }
}

// Turns a variant counted from 1 into a table row: 1 gives 0, 10 gives 9, and 11 wraps back to 0.
// Variants must start at 1, since % keeps the sign in C++ and 0 would give -1.
int index(int variant) {
    return (variant - 1) % 10;
}

constexpr layout::Pt kLipsAt{364, 446};
// Both cheeks are 114 points from the lips' x of 364. Moving the lips sideways means moving these
// too, or the face loses its symmetry.
constexpr layout::Pt kCheeks[2] = {{250, 500}, {478, 500}};

} // namespace

void FaceParts::eyeOpening(cairo_t* cr, int eye, double grow) {
    const layout::Pt p = eye == 0 ? layout::kMakeupEyeLeft : layout::kMakeupEyeRight;
    // `grow` is added to the full width and the full height, not to each side. The last argument
    // is true for the right eye.
    CharacterArt::eyeOpening(cr, p.x, p.y, kEyeWidth + grow, kEyeHeight + grow, eye == 1);
}

void FaceParts::irises(cairo_t* cr, int variant) {
    const IrisStyle& st = kIrises[index(variant)];
    // The iris is shifted 3 points toward the nose and 2 down from the eye's centre. No clip is
    // set here, so the whole 30-point disc is drawn even where it passes the lids.
    bothEyes([&](const EyeFrame& e) { iris(cr, e.x + e.s * 3.0, e.y - 2.0, st, e.s); });
}

void FaceParts::lashes(cairo_t* cr, int variant) {
    const LashStyle& st = kLashes[index(variant)];
    bothEyes([&](const EyeFrame& e) { lashesOn(cr, e, st); });
}

void FaceParts::liner(cairo_t* cr, int variant) {
    const LinerStyle& st = kLiners[index(variant)];
    bothEyes([&](const EyeFrame& e) { linerOn(cr, e, st); });
}

void FaceParts::shadow(cairo_t* cr, int variant) {
    const ShadowStyle& st = kShadows[index(variant)];
    // Drawn as one layer with the openings cut out, so no colour ever lies on the eye itself.
    cairo_push_group(cr);
    bothEyes([&](const EyeFrame& e) { shadowOn(cr, e, st); });
    // DEST_OUT erases what is already there wherever the next fill lands. It acts on the group
    // alone; without the group it would cut holes in the face painted before.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    eyeOpening(cr, 0);
    eyeOpening(cr, 1);
    // Only the alpha counts for this operator. At 1 the shadow is removed completely, while a
    // lower value would leave a tint over the eye.
    Draw::fill(cr, Colour{0, 0, 0, 1});
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Ends the group and makes it the source, so the paint that follows lays the trimmed shadow
    // over the face in one step.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void FaceParts::brows(cairo_t* cr, int variant) {
    const BrowStyle& st = kBrows[index(variant)];
    bothEyes([&](const EyeFrame& e) { browOn(cr, e, st); });
}

void FaceParts::blush(cairo_t* cr, int variant) {
    const BlushStyle& st = kBlushes[index(variant)];
    // The signs must match the cheek positions: -1 points to the left for the left cheek. Swapped,
    // the mirrored shapes would lean toward the nose.
    blushOn(cr, kCheeks[0].x, kCheeks[0].y, -1.0, st);
    blushOn(cr, kCheeks[1].x, kCheeks[1].y, 1.0, st);
}

void FaceParts::lips(cairo_t* cr, int variant) {
    lipsAt(cr, kLipsAt.x, kLipsAt.y, kLipStyles[index(variant)]);
}

} // namespace lumi::assets
