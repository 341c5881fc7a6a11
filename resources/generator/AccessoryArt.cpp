/*
 * Paints hair, ear and neck accessories with cairo, each picked by a variant number. The public
 * methods save the context, move and scale it to the head or neck they are given, call a switch
 * that runs one drawing routine, and restore the context. Headpieces and earrings therefore use
 * coordinates in which the head's radius is 1, while necklaces use a smaller unit, with
 * coordinates in the tens. Paint order decides what shows: later shapes cover the seams and edges
 * of earlier ones.
 */
#include "AccessoryArt.hpp"

#include "Draw.hpp"
#include "Palette.hpp"

#include <cmath>
#include <numbers>

namespace lumi::assets {

namespace {

using namespace palette;

constexpr double kPi = std::numbers::pi;
constexpr double kLine = 0.022; // in head units

// Cairo's own arcs and rotations take radians, while the Draw helpers take degrees.
double rad(double d) {
    return d * kPi / 180.0;
}

// Draws loops about 1 unit long and scales them by s, which must not be zero. The scale would
// change the outlines too, so their width is divided by it: 0.022 / 0.4 is 0.055, which the scale
// brings back to 0.022.
void bowShape(cairo_t* cr, double x, double y, double s, const Colour& c, double degrees, double line) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rad(degrees));
    cairo_scale(cr, s, s);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.0, 0.0);
        cairo_curve_to(cr, side * 0.5, 0.6, side * 1.05, 0.5, side * 1.0, 0.0);
        cairo_curve_to(cr, side * 1.05, -0.5, side * 0.5, -0.6, 0.0, 0.0);
        cairo_close_path(cr);
        Draw::fillStroke(cr, c, c.darker(0.3), line / s);
        Draw::polygon(cr, {{side * 0.1, -0.1}, {side * 0.55, -1.0}, {side * 0.3, -0.95}, {side * 0.0, -0.2}});
        Draw::fillStroke(cr, c.darker(0.08), c.darker(0.3), line / s);
    }
    // The knot comes last so that it hides the point where both loops meet.
    Draw::ellipse(cr, 0.0, 0.0, 0.24, 0.28);
    Draw::fillStroke(cr, c.lighter(0.15), c.darker(0.3), line / s);
    Draw::gleam(cr, -0.55, 0.22, 0.16, 0.08, 30.0);
    Draw::gleam(cr, 0.55, 0.22, 0.16, 0.08, -30.0);
    cairo_restore(cr);
}

void gem(cairo_t* cr, double x, double y, double r, const Colour& c, double line) {
    Draw::polygon(cr, {{x, y + r},
                       {x + 0.8 * r, y + 0.25 * r},
                       {x + 0.5 * r, y - r},
                       {x - 0.5 * r, y - r},
                       {x - 0.8 * r, y + 0.25 * r}});
    Draw::fillStroke(cr, c, c.darker(0.35), line);
    Draw::polygon(cr, {{x - 0.3 * r, y + 0.5 * r}, {x + 0.1 * r, y + 0.7 * r}, {x - 0.05 * r, y + 0.1 * r}});
    Draw::fill(cr, kWhite.withAlpha(0.7));
}

// The outline width is passed separately from r because callers work in two units: head units for
// headpieces and earrings, necklace units for the daisy chain.
void flowerBloom(cairo_t* cr, double x, double y, double r, const Colour& petals, const Colour& middle,
                 double line, int count = 5) {
    Draw::flower(cr, x, y, r, count, 90.0);
    Draw::fillStroke(cr, petals, petals.darker(0.3), line);
    Draw::circle(cr, x, y, 0.36 * r);
    Draw::fillStroke(cr, middle, middle.darker(0.3), line);
}

void band(cairo_t* cr, const Colour& c, double width) {
    // A headband lying over the top of the hair.
    cairo_new_path(cr);
    // With its centre at (0, 0.08) and radius 1.08, the arc peaks at y 1.16, just above the head's
    // edge at 1. The dark stroke is 2 * kLine wider than the light one and shows as a rim of kLine
    // on each side: a band of 0.09 lies on 0.134. The path is built again because a cairo stroke
    // consumes it.
    cairo_arc(cr, 0.0, 0.08, 1.08, rad(37.0), rad(143.0));
    Draw::stroke(cr, c.darker(0.3), width + 2 * kLine);
    cairo_new_path(cr);
    cairo_arc(cr, 0.0, 0.08, 1.08, rad(37.0), rad(143.0));
    Draw::stroke(cr, c, width);
}

// ---------------------------------------------------------------- headpieces
// Drawn in head units: the head's centre at the origin, its radius 1, y up.

/// A big pink bow on the side.
void sideBow(cairo_t* cr) {
    bowShape(cr, 0.5, 1.12, 0.4, kHotPink, -18.0, kLine);
}

/// A golden tiara with a pink gem.
void tiara(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -0.62, 1.0);
    cairo_curve_to(cr, -0.4, 1.2, -0.25, 1.28, -0.18, 1.3);
    cairo_line_to(cr, -0.3, 1.45);
    cairo_line_to(cr, -0.1, 1.38);
    cairo_line_to(cr, 0.0, 1.62);
    cairo_line_to(cr, 0.1, 1.38);
    cairo_line_to(cr, 0.3, 1.45);
    cairo_line_to(cr, 0.18, 1.3);
    cairo_curve_to(cr, 0.25, 1.28, 0.4, 1.2, 0.62, 1.0);
    cairo_curve_to(cr, 0.3, 1.14, -0.3, 1.14, -0.62, 1.0);
    cairo_close_path(cr);
    Draw::fillStroke(cr, kGold, kGold.darker(0.35), kLine);
    gem(cr, 0.0, 1.33, 0.08, kHotPink, kLine);
    Draw::circle(cr, -0.3, 1.2, 0.04);
    Draw::fill(cr, kSky);
    Draw::circle(cr, 0.3, 1.2, 0.04);
    Draw::fill(cr, kSky);
}

/// A crown of seven flowers.
void flowerCrown(cairo_t* cr) {
    // Leaves get a pass of their own before the blooms; in one shared loop a leaf could land on
    // the bloom before it. Seven steps of 14 degrees from 48 end at 132, which centres the crown
    // on 90, the top of the head.
    for (int i = 0; i < 7; ++i) {
        const double a = rad(48.0 + 14.0 * i);
        const double x = 1.1 * std::cos(a);
        const double y = 0.1 + 1.1 * std::sin(a);
        // The leaf sits 0.1 from its bloom's centre, 1.2 radians (about 69 degrees) clockwise of
        // the bloom's own angle, and is turned to point that way.
        Draw::ellipse(cr, x + 0.1 * std::cos(a - 1.2), y + 0.1 * std::sin(a - 1.2), 0.09, 0.05,
                      (a - 1.2) * 180.0 / kPi);
        Draw::flat(cr, kGreen, kLine);
    }
    for (int i = 0; i < 7; ++i) {
        const double a = rad(48.0 + 14.0 * i);
        static const Colour kPetals[] = {kPink, kLemon, kWhite, kLilac};
        flowerBloom(cr, 1.1 * std::cos(a), 0.1 + 1.1 * std::sin(a), 0.13, kPetals[i % 4], kGold, kLine);
    }
}

/// Lilac cat ears on a band.
void catEars(cairo_t* cr) {
    for (int side = -1; side <= 1; side += 2) {
        // Gives 126 degrees for side -1 and 54 for side 1, on the same circle that band draws.
        // Rotating by a - kPi / 2 makes the ear's upward axis point away from the circle's centre,
        // so the left ear leans 36 degrees outwards. The band is drawn last to cover the ears'
        // bases.
        const double a = rad(90.0 - side * 36.0);
        const double x = 1.08 * std::cos(a);
        const double y = 0.08 + 1.08 * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a - kPi / 2.0);
        Draw::smoothClosed(cr, {{-0.24, -0.05}, {-0.12, 0.3}, {0.0, 0.52}, {0.12, 0.3}, {0.24, -0.05}}, 0.8);
        Draw::flat(cr, kLilac, kLine);
        Draw::smoothClosed(cr, {{-0.12, 0.02}, {-0.06, 0.24}, {0.0, 0.36}, {0.06, 0.24}, {0.12, 0.02}}, 0.8);
        Draw::fill(cr, kPink);
        cairo_restore(cr);
    }
    band(cr, kLilac, 0.09);
}

/// Three star clips.
void starClips(cairo_t* cr) {
    const Colour colours[] = {kLemon, kHotPink, kSky};
    const Point at[] = {{0.26, 1.26}, {0.53, 1.12}, {0.76, 0.94}};
    for (int i = 0; i < 3; ++i) {
        Draw::star(cr, at[i].x, at[i].y, 0.14 - 0.015 * i, 0.065 - 0.007 * i, 5, 90.0 + 12.0 * i);
        Draw::fillStroke(cr, colours[i], colours[i].darker(0.35), kLine);
        Draw::gleam(cr, at[i].x - 0.03, at[i].y + 0.04, 0.035, 0.02);
    }
}

/// A little royal crown.
void royalCrown(cairo_t* cr) {
    Draw::polygon(
        cr, {{-0.36, 1.16}, {-0.42, 1.58}, {-0.2, 1.4}, {0.0, 1.66}, {0.2, 1.4}, {0.42, 1.58}, {0.36, 1.16}});
    Draw::fillStroke(cr, kGold, kGold.darker(0.35), kLine);
    Draw::roundRect(cr, 0.0, 1.18, 0.8, 0.14, 0.05);
    Draw::fillStroke(cr, kRed, kRed.darker(0.35), kLine);
    for (int i = -1; i <= 1; ++i) {
        Draw::circle(cr, 0.26 * i, 1.18, 0.04);
        Draw::fill(cr, kWhite);
    }
    // The balls are centred 0.02 above the crown's outer and middle tips and cover the points.
    for (const Point& p : {Point{-0.42, 1.6}, Point{0.0, 1.68}, Point{0.42, 1.6}}) {
        Draw::circle(cr, p.x, p.y, 0.05);
        Draw::fillStroke(cr, kRed, kRed.darker(0.3), kLine);
    }
}

/// A unicorn horn with little ears.
void unicornHorn(cairo_t* cr) {
    for (int side = -1; side <= 1; side += 2) {
        const double a = rad(90.0 - side * 40.0);
        cairo_save(cr);
        cairo_translate(cr, 1.06 * std::cos(a), 0.08 + 1.06 * std::sin(a));
        cairo_rotate(cr, a - kPi / 2.0);
        Draw::ellipse(cr, 0.0, 0.12, 0.1, 0.18);
        Draw::flat(cr, kWhite, kLine);
        Draw::ellipse(cr, 0.0, 0.12, 0.05, 0.11);
        Draw::fill(cr, kPink);
        cairo_restore(cr);
    }
    band(cr, kPink, 0.08);
    // The horn has to follow the band to stand in front of it. The flowers drawn last, at 0.22
    // with radius 0.08, just reach the horn's corners at 0.14.
    Draw::polygon(cr, {{-0.14, 1.14}, {0.0, 1.76}, {0.14, 1.14}});
    Draw::fillStroke(cr, kLemon, kGold.darker(0.3), kLine);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        const double y = 1.2 + 0.13 * i;
        // Half the groove's width, shrinking as the horn tapers: at y 1.46 it is 0.064, where the
        // horn measures about 0.068 from its middle to its edge.
        const double w = 0.12 - 0.028 * i;
        cairo_move_to(cr, -w, y);
        cairo_line_to(cr, w, y + 0.07);
    }
    Draw::stroke(cr, kGold.darker(0.2), kLine);
    flowerBloom(cr, -0.22, 1.14, 0.08, kSky, kLemon, kLine);
    flowerBloom(cr, 0.22, 1.14, 0.08, kLilac, kLemon, kLine);
}

/// A red beret, tilted.
void beret(cairo_t* cr) {
    Draw::ellipse(cr, 0.16, 1.2, 0.78, 0.3, -12.0);
    Draw::flat(cr, kRed, kLine);
    Draw::ellipse(cr, 0.1, 1.28, 0.5, 0.12, -12.0);
    Draw::fill(cr, kRed.lighter(0.2));
    Draw::roundRect(cr, 0.24, 1.5, 0.06, 0.12, 0.03);
    Draw::flat(cr, kRed.darker(0.2), kLine);
}

/// A headband with a sunflower.
void sunflowerBand(cairo_t* cr) {
    band(cr, kGreen, 0.08);
    // The flower's centre is about 1.09 from the band's centre, so it sits on the band.
    // flowerBloom would not give these colours, as it derives each outline from its fill.
    Draw::flower(cr, -0.56, 1.02, 0.32, 12, 0.0);
    Draw::fillStroke(cr, kLemon, kGold.darker(0.3), kLine);
    Draw::circle(cr, -0.56, 1.02, 0.13);
    Draw::fillStroke(cr, rgb(0x9A5A2A), rgb(0x6A3A1A), kLine);
}

/// Bunny ears on a band.
void bunnyEars(cairo_t* cr) {
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        // The band passes through about y 1.12 at x 0.3, so the ears start on it. The rotation
        // leans each ear 14 degrees outwards.
        cairo_translate(cr, side * 0.3, 1.12);
        cairo_rotate(cr, -side * rad(14.0));
        Draw::smoothClosed(cr, {{-0.13, 0.0}, {-0.16, 0.3}, {0.0, 0.66}, {0.16, 0.3}, {0.13, 0.0}}, 0.9);
        Draw::flat(cr, kWhite, kLine);
        Draw::smoothClosed(cr, {{-0.06, 0.08}, {-0.08, 0.3}, {0.0, 0.54}, {0.08, 0.3}, {0.06, 0.08}}, 0.9);
        Draw::fill(cr, kPink);
        cairo_restore(cr);
    }
    band(cr, kWhite, 0.08);
}

void heads(cairo_t* cr, int v) {
    switch (v) {
    case 1:
        sideBow(cr);
        break;
    case 2:
        tiara(cr);
        break;
    case 3:
        flowerCrown(cr);
        break;
    case 4:
        catEars(cr);
        break;
    case 5:
        starClips(cr);
        break;
    case 6:
        royalCrown(cr);
        break;
    case 7:
        unicornHorn(cr);
        break;
    case 8:
        beret(cr);
        break;
    case 9:
        sunflowerBand(cr);
        break;
    // Stands for 10 and for every number without a case, 0 and negatives included, so an unknown
    // variant still draws a headpiece.
    default:
        bunnyEars(cr);
        break;
    }
}

// ---------------------------------------------------------------- earrings
// Each earring is drawn at its lobe (x, y) and hangs below it; `side` is -1 on the left ear and 1 on
// the right.

/// The wire from the lobe down to where the earring hangs, `length` below it.
void earringHook(cairo_t* cr, double x, double y, double length) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - length);
    Draw::stroke(cr, kGold.darker(0.2), kLine);
    Draw::circle(cr, x, y, 0.035);
    Draw::fill(cr, kGold);
}

/// A gold hoop.
void goldHoop(cairo_t* cr, double x, double y) {
    cairo_new_path(cr);
    // The centre is one radius below the lobe, so the hoop passes through the lobe.
    cairo_arc(cr, x, y - 0.16, 0.16, 0.0, 2 * kPi);
    Draw::stroke(cr, kGold.darker(0.3), 0.075);
    cairo_new_path(cr);
    cairo_arc(cr, x, y - 0.16, 0.16, 0.0, 2 * kPi);
    Draw::stroke(cr, kGold, 0.045);
}

/// A pink heart.
void heartEarring(cairo_t* cr, double x, double y) {
    earringHook(cr, x, y, 0.12);
    Draw::heart(cr, x, y - 0.26, 0.26);
    Draw::fillStroke(cr, kHotPink, kHotPink.darker(0.35), kLine);
    Draw::gleam(cr, x - 0.05, y - 0.2, 0.04, 0.025);
}

/// A star dangling from a star stud.
void starDangle(cairo_t* cr, double x, double y) {
    Draw::star(cr, x, y, 0.06, 0.03, 5);
    Draw::fill(cr, kGold);
    earringHook(cr, x, y, 0.2);
    Draw::star(cr, x, y - 0.32, 0.15, 0.07, 5);
    Draw::fillStroke(cr, kLemon, kGold.darker(0.3), kLine);
}

/// A blue teardrop gem.
void teardropGem(cairo_t* cr, double x, double y) {
    earringHook(cr, x, y, 0.1);
    Draw::drop(cr, x, y - 0.34, 0.11, 0.0);
    Draw::fillStroke(cr, kBlue, kBlue.darker(0.35), kLine);
    Draw::gleam(cr, x - 0.03, y - 0.3, 0.03, 0.05, 0.0);
}

/// A pair of cherries, mirrored on the other ear.
void cherries(cairo_t* cr, double x, double y, double side) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    // Each x offset carries side, which makes the two ears mirror images with the shorter stem
    // nearer the face. The second move below starts a new sub-path, so one stroke draws both stems
    // without a line joining their ends.
    cairo_curve_to(cr, x - side * 0.05, y - 0.12, x - side * 0.12, y - 0.2, x - side * 0.12, y - 0.3);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + side * 0.04, y - 0.14, x + side * 0.08, y - 0.26, x + side * 0.1, y - 0.36);
    Draw::stroke(cr, kGreen.darker(0.2), kLine * 1.3);
    Draw::ellipse(cr, x + side * 0.03, y + 0.01, 0.06, 0.03, 30.0);
    Draw::fill(cr, kGreen);
    // Each cherry's centre is 0.06 below its stem's end and its radius is 0.085, so the fruit
    // hides the last 0.025 of the stem.
    for (const Point& p : {Point{x - side * 0.12, y - 0.36}, Point{x + side * 0.1, y - 0.42}}) {
        Draw::circle(cr, p.x, p.y, 0.085);
        Draw::fillStroke(cr, kRed, kRed.darker(0.35), kLine);
        Draw::gleam(cr, p.x - 0.025, p.y + 0.03, 0.025, 0.018);
    }
}

/// A silver crescent moon, mirrored on the other ear.
void crescentMoon(cairo_t* cr, double x, double y, double side) {
    earringHook(cr, x, y, 0.12);
    // The other ear gets a half turn here, not the flipped x offsets that cherries uses.
    Draw::moon(cr, x, y - 0.3, 0.15, side > 0 ? 0.0 : 180.0);
    Draw::fillStroke(cr, kSilver, kSilver.darker(0.35), kLine);
}

/// A daisy stud.
void daisyStud(cairo_t* cr, double x, double y) {
    flowerBloom(cr, x, y - 0.08, 0.13, kWhite, kLemon, kLine, 6);
}

/// A purple tassel.
void tassel(cairo_t* cr, double x, double y) {
    earringHook(cr, x, y, 0.1);
    Draw::roundRect(cr, x, y - 0.13, 0.1, 0.08, 0.03);
    Draw::fill(cr, kGold);
    cairo_new_path(cr);
    // Threads start 0.012 apart and end 0.03 apart, which is also their stroke width. They overlap
    // at the top and just touch at the bottom, so the tassel reads as one solid shape that widens
    // downwards.
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, x + 0.012 * i, y - 0.16);
        cairo_line_to(cr, x + 0.03 * i, y - 0.62);
    }
    Draw::stroke(cr, kPurple, 0.03);
}

/// A pearl drop.
void pearlDrop(cairo_t* cr, double x, double y) {
    Draw::circle(cr, x, y, 0.04);
    Draw::fill(cr, kGold);
    earringHook(cr, x, y, 0.14);
    // The pearl's top, 0.24 - 0.1 below the lobe, meets the hook's end at 0.14.
    Draw::circle(cr, x, y - 0.24, 0.1);
    Draw::fillStroke(cr, kCream, kSilver.darker(0.3), kLine);
    Draw::gleam(cr, x - 0.03, y - 0.2, 0.035, 0.025);
}

/// A butterfly.
void butterfly(cairo_t* cr, double x, double y) {
    earringHook(cr, x, y, 0.08);
    const double bx = x;
    const double by = y - 0.24;
    // The tilt flips along with the offset; otherwise both sides would slant the same way. The
    // body is drawn afterwards, over the middle where the wings meet.
    for (int s = -1; s <= 1; s += 2) {
        Draw::ellipse(cr, bx + s * 0.09, by + 0.05, 0.09, 0.07, s * 30.0);
        Draw::fillStroke(cr, kOrange, kOrange.darker(0.35), kLine);
        Draw::ellipse(cr, bx + s * 0.07, by - 0.07, 0.06, 0.05, -s * 30.0);
        Draw::fillStroke(cr, kMint, kMint.darker(0.4), kLine);
    }
    Draw::ellipse(cr, bx, by, 0.02, 0.09);
    Draw::fill(cr, kInk);
}

// Only cherries and crescentMoon take side; the other earrings are drawn alike on both ears. A
// number without a case gets the butterfly.
void oneEarring(cairo_t* cr, double x, double y, double side, int v) {
    switch (v) {
    case 1:
        goldHoop(cr, x, y);
        break;
    case 2:
        heartEarring(cr, x, y);
        break;
    case 3:
        starDangle(cr, x, y);
        break;
    case 4:
        teardropGem(cr, x, y);
        break;
    case 5:
        cherries(cr, x, y, side);
        break;
    case 6:
        crescentMoon(cr, x, y, side);
        break;
    case 7:
        daisyStud(cr, x, y);
        break;
    case 8:
        tassel(cr, x, y);
        break;
    case 9:
        pearlDrop(cr, x, y);
        break;
    default:
        butterfly(cr, x, y);
        break;
    }
}

// ---------------------------------------------------------------- necklaces

struct Bead {
    double t;
    Point p;
};

// Takes t from 0 to 1: 0 gives (52, 8), 0.5 the lowest point (0, -40) and 1 gives (-52, 8). The
// sine slows x near the ends, where y changes fastest, so equal steps of t lie at roughly equal
// distances and beads can be spaced by t alone.
Point chainPoint(double t) {
    // From the left side of the neck round under the throat to the right side.
    const double u = 2.0 * t - 1.0;
    return {-52.0 * std::sin(u * kPi / 2.0), 8.0 - 48.0 * (1.0 - u * u)};
}

void chain(cairo_t* cr, const Colour& c, double width) {
    cairo_new_path(cr);
    for (int i = 0; i <= 32; ++i) {
        const Point p = chainPoint(i / 32.0);
        if (i == 0) {
            cairo_move_to(cr, p.x, p.y);
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
    // The extra 1.5 shows as a rim of 0.75 on each side of the lighter stroke, which retraces the
    // same points.
    Draw::stroke(cr, c.darker(0.25), width + 1.5);
    cairo_new_path(cr);
    for (int i = 0; i <= 32; ++i) {
        const Point p = chainPoint(i / 32.0);
        if (i == 0) {
            cairo_move_to(cr, p.x, p.y);
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
    Draw::stroke(cr, c, width);
}

// The colour index wraps at colourCount, which must be above zero and no larger than the array.
void beads(cairo_t* cr, int count, double r, const Colour* colours, int colourCount) {
    for (int i = 0; i < count; ++i) {
        // The half step centres each bead in its share of the chain, with none on the ends. An odd
        // count puts one at the very bottom: the eighth of 15 gets 7.5 / 15 = 0.5. Beads there are
        // about 10.9 apart, so with radius 5.2 they almost touch.
        const Point p = chainPoint((i + 0.5) / count);
        const Colour& c = colours[i % colourCount];
        Draw::circle(cr, p.x, p.y, r);
        Draw::fillStroke(cr, c, c.darker(0.3), 1.2);
        Draw::gleam(cr, p.x - 0.3 * r, p.y + 0.3 * r, 0.3 * r, 0.2 * r);
    }
}

/// A ribbon choker with a bow.
void ribbonChoker(cairo_t* cr) {
    cairo_new_path(cr);
    // This curve is much flatter than chainPoint's: its middle lies at about -0.5, against -40 for
    // a chain.
    cairo_move_to(cr, -44.0, 10.0);
    cairo_curve_to(cr, -20.0, -4.0, 20.0, -4.0, 44.0, 10.0);
    Draw::stroke(cr, kHotPink.darker(0.3), 9.0);
    cairo_new_path(cr);
    cairo_move_to(cr, -44.0, 10.0);
    cairo_curve_to(cr, -20.0, -4.0, 20.0, -4.0, 44.0, 10.0);
    Draw::stroke(cr, kHotPink, 6.0);
    bowShape(cr, 0.0, -1.0, 16.0, kHotPink, 0.0, 1.8);
}

/// A ribbed seashell centred on (x, y), to hang on a cord.
void seashell(cairo_t* cr, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.0, 10.0);
    cairo_curve_to(cr, 18.0, 8.0, 18.0, -10.0, 0.0, -12.0);
    cairo_curve_to(cr, -18.0, -10.0, -18.0, 8.0, 0.0, 10.0);
    cairo_close_path(cr);
    Draw::fillStroke(cr, kCoral.lighter(0.3), kCoral.darker(0.3), 1.8);
    cairo_new_path(cr);
    // The ribs fan out from one point near the top and share a single path and stroke.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 0.0, 9.0);
        cairo_line_to(cr, 5.5 * i, -10.0);
    }
    Draw::stroke(cr, kCoral.darker(0.2), 1.4);
    cairo_restore(cr);
}

void necklaces(cairo_t* cr, int v) {
    // Pendants are placed relative to this lowest point, (0, -40), and painted after the chain so
    // that they lie over it.
    const Point bottom = chainPoint(0.5);
    switch (v) {
    // The braces give the array its own scope; without them the later case labels would jump past
    // its initialisation, which C++ forbids.
    case 1: { // pearls
        const Colour c[] = {kCream};
        beads(cr, 15, 5.2, c, 1);
        break;
    }
    case 2: // gold chain, heart locket
        chain(cr, kGold, 2.5);
        Draw::heart(cr, bottom.x, bottom.y - 14.0, 26.0);
        Draw::fillStroke(cr, kHotPink, kHotPink.darker(0.35), 2.0);
        Draw::gleam(cr, bottom.x - 5.0, bottom.y - 9.0, 4.0, 2.5);
        break;
    case 3: { // rainbow beads
        const Colour c[] = {kRed, kOrange, kLemon, kGreen, kSky, kPurple};
        beads(cr, 13, 6.0, c, 6);
        break;
    }
    case 4: // silver chain, star
        chain(cr, kSilver, 2.5);
        // The centre is one outer radius below the chain, so the star's outer circle touches it.
        Draw::star(cr, bottom.x, bottom.y - 15.0, 15.0, 7.0, 5);
        Draw::fillStroke(cr, kLemon, kGold.darker(0.3), 2.0);
        break;
    case 5: // daisy chain
        chain(cr, kGreen, 2.0);
        for (int i = 0; i < 7; ++i) {
            // The fourth daisy falls at 3.5 / 7 = 0.5, the bottom. Daisies there are about 23
            // apart and 14 across, so the chain shows between them.
            const Point p = chainPoint((i + 0.5) / 7.0);
            flowerBloom(cr, p.x, p.y, 7.0, kWhite, kLemon, 1.0, 6);
        }
        break;
    case 6: // big blue gem
        chain(cr, kGold, 2.5);
        Draw::drop(cr, bottom.x, bottom.y - 22.0, 10.0, 180.0);
        Draw::fillStroke(cr, kBlue, kBlue.darker(0.35), 2.0);
        Draw::gleam(cr, bottom.x - 3.0, bottom.y - 18.0, 3.0, 5.0, 0.0);
        break;
    case 7: { // candy beads
        const Colour c[] = {kPink, kMint, kLemon, kLilac};
        beads(cr, 9, 8.0, c, 4);
        break;
    }
    case 8:
        ribbonChoker(cr);
        break;
    case 9: // seashell on a cord
        chain(cr, rgb(0xC89A6A), 2.0);
        seashell(cr, bottom.x, bottom.y - 14.0);
        break;
    default: // 10 crescent moon
        chain(cr, kSilver, 2.5);
        Draw::moon(cr, bottom.x, bottom.y - 16.0, 14.0, 300.0);
        Draw::fillStroke(cr, kPurple, kPurple.darker(0.35), 2.0);
        // Painted after the moon and within its radius of 14: the star's centre is about 8.9 from
        // the moon's and its points reach 4.5 further.
        Draw::star(cr, bottom.x + 8.0, bottom.y - 12.0, 4.5, 2.0, 5);
        Draw::fill(cr, kLemon);
        break;
    }
}

} // namespace

// The scale is positive, so y must already point up in cr, or the headpiece comes out upside down.
// h.r must not be zero: cairo rejects a matrix it cannot invert and leaves the context in an error
// state.
void AccessoryArt::headpiece(cairo_t* cr, const layout::Head& h, int variant) {
    cairo_save(cr);
    cairo_translate(cr, h.x, h.y);
    cairo_scale(cr, h.r, h.r);
    heads(cr, variant);
    cairo_restore(cr);
}

void AccessoryArt::earrings(cairo_t* cr, const layout::Head& h, int variant) {
    cairo_save(cr);
    cairo_translate(cr, h.x, h.y);
    cairo_scale(cr, h.r, h.r);
    // The lobes lie about 1.02 from the head's centre, just outside its edge.
    oneEarring(cr, -0.97, -0.3, -1.0, variant);
    oneEarring(cr, 0.97, -0.3, 1.0, variant);
    cairo_restore(cr);
}

// f.scale multiplies line widths as well as positions, so a chain of width 2.5 at scale 2 is 5
// wide. Like h.r, it must not be zero.
void AccessoryArt::necklace(cairo_t* cr, const NeckFrame& f, int variant) {
    cairo_save(cr);
    cairo_translate(cr, f.x, f.y);
    cairo_scale(cr, f.scale, f.scale);
    necklaces(cr, variant);
    cairo_restore(cr);
}

} // namespace lumi::assets
