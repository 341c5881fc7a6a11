/*
 * Paints the 768 x 1024 backgrounds and the splash picture with cairo. Each paint function first
 * calls screen(), so that what follows can use screen positions with y growing upward, then fills
 * the whole picture with a gradient and lays the rest over it from back to front. The helpers in
 * the unnamed namespace draw the motifs that several screens share. Random decorations come from a
 * generator made for each call and seeded with its own text, so changing the count of one scatter
 * leaves the others where they are.
 */
#include "SceneryArt.hpp"

#include "Draw.hpp"
#include "HomeArt.hpp"
#include "Layout.hpp"
#include "Lettering.hpp"
#include "Palette.hpp"
#include "Random.hpp"

#include <cmath>
#include <numbers>

namespace lumi::assets {

namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;
// The origin is the lower left corner of the screen, so kH is the top edge.
constexpr double kW = 768.0;
constexpr double kH = 1024.0;

// Has to run before the first shape, since the positions in the paint functions are all screen
// positions.
void screen(Canvas& c) {
    c.useScreenSpace(layout::kCentre.x, layout::kCentre.y);
}

// The default y0 and y1 put the first colour at the top edge and the second at y 0. The rectangle
// covers the whole picture, so this has to come first or it hides what is already painted.
void verticalGradient(cairo_t* cr, const Colour& top, const Colour& bottom, double y0 = kH, double y1 = 0.0) {
    cairo_rectangle(cr, 0.0, 0.0, kW, kH);
    Draw::gradientFill(cr, top, bottom, y0, y1);
}

// Three round puffs and a flat bar share one path and one fill. Filled one by one, they would show
// denser patches where they overlap, because the clouds are painted with alpha 0.9.
void cloud(cairo_t* cr, double x, double y, double s, const Colour& c) {
    Draw::circle(cr, x - 0.55 * s, y, 0.42 * s);
    Draw::circle(cr, x, y + 0.22 * s, 0.55 * s);
    Draw::circle(cr, x + 0.6 * s, y + 0.02 * s, 0.4 * s);
    Draw::roundRect(cr, x, y - 0.18 * s, 1.9 * s, 0.46 * s, 0.23 * s);
    Draw::fill(cr, c);
}

// The random values are taken in a fixed order, so adding or removing one shifts the marks after
// it. Circles take no value for a turn, so the same seed places them differently from the other
// shapes.
void scatter(cairo_t* cr, const char* seed, int count, double yMin, double yMax, const Colour& c, int shape) {
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(20.0, kW - 20.0);
        const double y = rnd.range(yMin, yMax);
        const double r = rnd.range(6.0, 14.0);
        switch (shape) {
        case 0:
            Draw::twinkle(cr, x, y, r, rnd.range(0.0, 40.0));
            break;
        case 1:
            Draw::heart(cr, x, y, 1.6 * r, rnd.range(-20.0, 20.0));
            break;
        case 2:
            Draw::star(cr, x, y, r, 0.45 * r, 5, 90.0 + rnd.range(-15.0, 15.0));
            break;
        default:
            Draw::circle(cr, x, y, r);
            break;
        }
        // The alpha passed in is the upper limit: white at 0.9 gives marks between 0.45 and 0.9.
        Draw::fill(cr, c.withAlpha(c.a * rnd.range(0.5, 1.0)));
    }
}

void bubbles(cairo_t* cr, const char* seed, int count, double yMin, double yMax) {
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(20.0, kW - 20.0);
        const double y = rnd.range(yMin, yMax);
        const double r = rnd.range(8.0, 26.0);
        Draw::circle(cr, x, y, r);
        Draw::fillStroke(cr, kWhite.withAlpha(0.18), kWhite.withAlpha(0.7), 2.0);
        // The gleam scales with the radius and sits up and to the left, so bubbles of all sizes
        // look lit from the same side.
        Draw::gleam(cr, x - 0.35 * r, y + 0.35 * r, 0.28 * r, 0.16 * r, 30.0, 0.8);
    }
}

// r is the middle line of the outermost band. Each further band lies one band width inward, so
// neighbours touch: with r 360 and band 26 the middle lines run 360, 334, 308 and on down to 230.
void rainbow(cairo_t* cr, double x, double y, double r, double band) {
    const Colour bands[] = {kRed, kOrange, kLemon, kGreen, kSky, kPurple};
    for (int i = 0; i < 6; ++i) {
        // cairo_arc joins the arc to a current point with a straight line, so the path is emptied
        // first. The angles 0 to pi give the upper half because y grows upward.
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r - band * i, 0.0, kPi);
        Draw::stroke(cr, bands[i].lighter(0.35).withAlpha(0.85), band);
    }
}

// rx and ry are the radii of the glass. The frame reaches 26 further out, and the bulbs' glow a
// little beyond that, so the mirror needs more room than its radii.
void bulbMirror(cairo_t* cr, double x, double y, double rx, double ry, const Colour& frame) {
    Draw::ellipse(cr, x, y, rx + 26.0, ry + 26.0);
    Draw::fillStroke(cr, frame, frame.darker(0.3), 5.0);
    Draw::ellipse(cr, x, y, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - rx, y + ry, x + rx, y - ry);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 0.86, 0.95, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.95, 0.88, 1.0);
    cairo_set_source(cr, p);
    // The ellipse stays on the path for the white rim below. The context holds its own reference
    // to the pattern, so this one can be released at once.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Draw::stroke(cr, kWhite, 6.0);
    Draw::polygon(cr, {{x - 0.6 * rx, y + 0.5 * ry},
                       {x - 0.35 * rx, y + 0.75 * ry},
                       {x + 0.2 * rx, y - 0.1 * ry},
                       {x - 0.05 * rx, y - 0.35 * ry}});
    Draw::fill(cr, kWhite.withAlpha(0.45));
    for (int i = 0; i < 14; ++i) {
        const double a = 2.0 * kPi * i / 14.0 + 0.1;
        // 13 is half the frame's width of 26, which puts the bulbs on its middle line.
        const double bx = x + (rx + 13.0) * std::cos(a);
        const double by = y + (ry + 13.0) * std::sin(a);
        Draw::glow(cr, bx, by, 18.0, kLemon.withAlpha(0.6));
        Draw::circle(cr, bx, by, 8.0);
        Draw::fillStroke(cr, kLemon.lighter(0.6), kGold, 2.0);
    }
}

void floorTiles(cairo_t* cr, double top, const Colour& a, const Colour& b) {
    cairo_rectangle(cr, 0.0, 0.0, kW, top);
    Draw::fill(cr, a);
    // Rows are counted down from the floor's far edge and the last may run below the picture. With
    // top 260 there are six rows, the lowest ending at -28.
    for (int row = 0; row * 48.0 < top; ++row) {
        for (int col = 0; col < 17; ++col) {
            if ((row + col) % 2 == 0) {
                // Odd rows move 24 to the left, so squares in neighbouring rows share half their
                // width. All of them collect in one path for the single fill below.
                cairo_rectangle(cr, col * 48.0 - (row % 2) * 24.0, top - (row + 1) * 48.0, 48.0, 48.0);
            }
        }
    }
    Draw::fill(cr, b);
    // The strip runs from 10 below the edge to 2 above it and covers the join with the wall.
    cairo_rectangle(cr, 0.0, top - 10.0, kW, 12.0);
    Draw::fill(cr, kWhite.withAlpha(0.6));
}

} // namespace

void SceneryArt::paintSplash(Canvas& c) {
    screen(c);
    cairo_t* cr = c.cr();
    verticalGradient(cr, rgb(0xFFD1EA), rgb(0xC9B6FF));
    rainbow(cr, 384.0, 430.0, 360.0, 26.0);
    cloud(cr, 150.0, 420.0, 110.0, kWhite.withAlpha(0.9));
    cloud(cr, 620.0, 450.0, 120.0, kWhite.withAlpha(0.9));
    scatter(cr, "splash twinkles", 40, 80.0, 1000.0, kWhite.withAlpha(0.9), 0);
    cairo_save(cr);
    // Without the save and restore around it, this shift would also move the lettering below.
    cairo_translate(cr, 384.0, 300.0);
    HomeArt::drawGirl(cr, true, 1.2);
    cairo_restore(cr);
    const double h = 110.0;
    // The lettering's width is given relative to its height, so it is scaled by h before half of
    // it is taken off to centre the title on x 384.
    const double w = Lettering::width() * h;
    Lettering::draw(cr, 384.0 - w / 2.0, 760.0, h, 0.5, 0.03);
}

void SceneryArt::paintHome(Canvas& c) {
    screen(c);
    cairo_t* cr = c.cr();
    verticalGradient(cr, rgb(0xFFE0F0), rgb(0xE6D8FF));
    rainbow(cr, 384.0, 600.0, 330.0, 22.0);
    cloud(cr, 110.0, 700.0, 90.0, kWhite.withAlpha(0.9));
    cloud(cr, 660.0, 740.0, 100.0, kWhite.withAlpha(0.9));
    scatter(cr, "home hearts", 14, 620.0, 1000.0, rgb(0xFF9EC4, 0.5), 1);
    // A vanity mirror between the friends, on the floor of a sunny salon.
    floorTiles(cr, 300.0, rgb(0xFFD6E8), rgb(0xFFC2DC));
    bulbMirror(cr, 384.0, 520.0, 100.0, 130.0, rgb(0xFFB3D6));
    Draw::roundRect(cr, 384.0, 330.0, 300.0, 60.0, 16.0);
    Draw::flat(cr, rgb(0xFFE3F1), 4.0);
    Draw::roundRect(cr, 384.0, 300.0, 280.0, 30.0, 10.0);
    Draw::flat(cr, rgb(0xF58CC0), 4.0);
    scatter(cr, "home twinkles", 24, 320.0, 1000.0, kWhite, 0);
}

void SceneryArt::paintLevel(Canvas& c) {
    screen(c);
    cairo_t* cr = c.cr();
    verticalGradient(cr, rgb(0xFF8CCB), rgb(0x9A7BFF));
    Draw::glow(cr, 384.0, 560.0, 520.0, rgb(0xFFE6A0, 0.55));
    Draw::moon(cr, 640.0, 900.0, 60.0, 200.0);
    Draw::fill(cr, rgb(0xFFF1A8));
    scatter(cr, "level stars", 46, 40.0, 1010.0, rgb(0xFFF6B0), 2);
    scatter(cr, "level twinkles", 30, 40.0, 1010.0, kWhite, 0);
    // The centre lies 60 below the picture, so the feet are cut off and just the crown shows, its
    // outer edge at y 375 (420 + 15 - 60).
    rainbow(cr, 384.0, -60.0, 420.0, 30.0);
}

void SceneryArt::paintSpa(Canvas& c) {
    screen(c);
    cairo_t* cr = c.cr();
    verticalGradient(cr, rgb(0xC8F4EE), rgb(0x9FE3E8));
    // Rounded wall tiles.
    for (int row = 0; row < 22; ++row) {
        for (int col = 0; col < 17; ++col) {
            // Tiles of 42 on a pitch of 48 leave joints of 6. The last column and row reach past
            // the right and top edges, so no bare strip is left there.
            Draw::roundRect(cr, col * 48.0 + (row % 2) * 24.0, row * 48.0 + 24.0, 42.0, 42.0, 10.0);
        }
    }
    Draw::fill(cr, kWhite.withAlpha(0.22));
    // Shelves with towels and a plant in the top corners.
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 96.0 : 672.0;
        Draw::roundRect(cr, x, 880.0, 170.0, 18.0, 8.0);
        Draw::flat(cr, rgb(0xF7D9B5), 3.0);
        for (int i = 0; i < 3; ++i) {
            // The middle towel is 8 taller and its centre 4 higher, so all three stand on the
            // shelf's top edge at y 889: 904 - 15 and 908 - 19.
            Draw::roundRect(cr, x - 40.0 + 40.0 * i, 904.0 + (i % 2) * 4.0, 36.0, 30.0 + (i % 2) * 8.0, 9.0);
            const Colour towels[] = {kPink, kLemon, kSky};
            Draw::flat(cr, towels[(i + side) % 3], 3.0);
        }
    }
    for (int i = 0; i < 3; ++i) {
        Draw::ellipse(cr, 60.0 + 14.0 * i, 960.0 + 10.0 * i, 10.0, 24.0, -30.0 + 30.0 * i);
        Draw::flat(cr, kGreen, 2.5);
    }
    bubbles(cr, "spa bubbles", 22, 220.0, 1000.0);
}

void SceneryArt::paintMakeup(Canvas& c) {
    screen(c);
    cairo_t* cr = c.cr();
    verticalGradient(cr, rgb(0xFFE3F2), rgb(0xF3D4FF));
    // Wallpaper of little hearts in rows.
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 9; ++col) {
            Draw::heart(cr, col * 92.0 + (row % 2) * 46.0 + 20.0, row * 68.0 + 30.0, 14.0);
        }
    }
    Draw::fill(cr, rgb(0xFFB3D6, 0.45));
    // Curtains at both sides.
    for (int side = 0; side < 2; ++side) {
        // s points from the screen's edge inward, so one path serves both curtains: the top runs
        // from 0 to 120 on the left and from 768 to 648 on the right.
        const double s = side == 0 ? 1.0 : -1.0;
        const double x0 = side == 0 ? 0.0 : kW;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, kH);
        cairo_line_to(cr, x0 + s * 120.0, kH);
        cairo_curve_to(cr, x0 + s * 70.0, 760.0, x0 + s * 40.0, 600.0, x0 + s * 70.0, 420.0);
        cairo_line_to(cr, x0, 400.0);
        cairo_close_path(cr);
        Draw::flat(cr, rgb(0xC9A0F5), 4.0);
    }
    // The big mirror with its lights behind the portrait's head.
    bulbMirror(cr, 364.0, 640.0, 270.0, 300.0, rgb(0xFFB3D6));
    scatter(cr, "makeup twinkles", 20, 100.0, 1000.0, kWhite, 0);
}

void SceneryArt::paintDressup(Canvas& c) {
    screen(c);
    cairo_t* cr = c.cr();
    verticalGradient(cr, rgb(0xEBDDFF), rgb(0xFFDCEF));
    // Vertical stripes of a boutique wall.
    for (int i = 0; i < 12; ++i) {
        // The stripes start at the floor's edge, and their height of kH takes them beyond the top,
        // where the canvas cuts them off.
        cairo_rectangle(cr, i * 64.0, 260.0, 32.0, kH);
    }
    Draw::fill(cr, kWhite.withAlpha(0.25));
    // A clothes rail with little hangers high on the wall.
    cairo_new_path(cr);
    cairo_move_to(cr, 140.0, 990.0);
    cairo_line_to(cr, 620.0, 990.0);
    Draw::stroke(cr, kGold.darker(0.2), 8.0);
    const Colour clothes[] = {kPink, kSky, kLemon, kMint, kLilac, kCoral};
    for (int i = 0; i < 6; ++i) {
        // Six garments 80 apart and 68 wide at the hem leave gaps of 12 and stay within the rail,
        // which runs from 140 to 620.
        const double x = 180.0 + 80.0 * i;
        cairo_new_path(cr);
        cairo_move_to(cr, x, 990.0);
        cairo_line_to(cr, x, 975.0);
        Draw::stroke(cr, kSilver.darker(0.3), 3.0);
        Draw::polygon(cr, {{x - 26.0, 972.0}, {x + 26.0, 972.0}, {x + 34.0, 930.0}, {x - 34.0, 930.0}});
        Draw::flat(cr, clothes[i].withAlpha(0.7), 3.0);
    }
    // Floor and a round rug the figure stands on, with soft spotlights.
    floorTiles(cr, 260.0, rgb(0xF5E1FF), rgb(0xEBD2FA));
    // The rug spans y 94 to 206, below the floor's edge at 260. It has to follow floorTiles(),
    // which would otherwise cover it.
    Draw::ellipse(cr, 345.0, 150.0, 210.0, 56.0);
    Draw::flat(cr, rgb(0xFF9EC4), 5.0);
    Draw::ellipse(cr, 345.0, 150.0, 170.0, 40.0);
    Draw::stroke(cr, kWhite.withAlpha(0.7), 4.0);
    Draw::glow(cr, 345.0, 520.0, 300.0, kWhite.withAlpha(0.5));
    scatter(cr, "dressup twinkles", 20, 280.0, 1000.0, kWhite, 0);
}

} // namespace lumi::assets
