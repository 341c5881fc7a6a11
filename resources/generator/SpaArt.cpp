/*
 * Paints the spa screen's pictures: the tools and their icons, the panel, the character, and the
 * things that lie on the face. Character, towel, masks and panel are drawn in screen coordinates
 * from shared layout positions, so the separate pictures line up when laid over each other. Tools,
 * blemishes and drops are drawn round a local origin instead. bandEdge() gives both the towel's
 * lower edge and the masks' upper edge. A tool number from 1 to 12 picks the size, description,
 * picture and icon, so those switches and tables have to agree.
 */
#include "SpaArt.hpp"

#include "CharacterArt.hpp"
#include "Draw.hpp"
#include "Palette.hpp"
#include "Random.hpp"
#include "UiArt.hpp"

#include <cmath>
#include <numbers>

namespace lumi::assets {

namespace {

using namespace palette;
using layout::kSpaHead;
constexpr double kPi = std::numbers::pi;
// Used for the character's own face; the masks pass 0.95 in its place, so a change here does not
// reach them.
constexpr double kChin = 0.98;
// The eye openings of the masks have their own radii in paintMask(), so check those when changing
// the size of the eyes.
constexpr double kEyeW = 86.0;
constexpr double kEyeH = 58.0;
// Centre of the smile. The masks cut their mouth opening 4 below it, so both move together.
constexpr layout::Pt kSpaMouth{362, 506};

/// The lower edge of the towel's band across the forehead: flat over the middle, dropping at
/// the temples, always above the forehead pimples (their tops are at y 781 and 800).
double bandEdge(double x) {
    // d is the distance from the middle of the head. At d 0 the edge is at 814 and at d 100 at
    // 803. Beyond 150 the second term sets in, starting from zero so that there is no step: at d
    // 200 the edge is 814 - 44 - 10 = 760.
    const double d = x - kSpaHead.x;
    const double flat = 814.0 - 0.0011 * d * d;
    const double side = std::fabs(d) > 150.0 ? 0.004 * (std::fabs(d) - 150.0) * (std::fabs(d) - 150.0) : 0.0;
    return flat - side;
}

// Adds the band's edge to the current path as 40 short lines and paints nothing itself. x0 may be
// larger than x1, which runs the edge from right to left. With moveFirst false the first point is
// joined to the path so far; with true it starts a new piece.
void bandEdgePath(cairo_t* cr, double x0, double x1, bool moveFirst) {
    constexpr int kSteps = 40;
    for (int i = 0; i <= kSteps; ++i) {
        const double x = x0 + (x1 - x0) * i / kSteps;
        if (i == 0 && moveFirst) {
            cairo_move_to(cr, x, bandEdge(x));
        } else {
            cairo_line_to(cr, x, bandEdge(x));
        }
    }
}

void backHair(cairo_t* cr) {
    const Colour c = kHair;
    // The outline has a lobe of hair on each side and a notch at (362, 330) between them, where
    // the neck and robe are painted later.
    Draw::smoothClosed(cr,
                       {{362, 930},
                        {560, 890},
                        {650, 720},
                        {668, 480},
                        {660, 300},
                        {600, 170},
                        {480, 190},
                        {362, 330},
                        {245, 190},
                        {124, 170},
                        {64, 300},
                        {56, 480},
                        {74, 720},
                        {164, 890}},
                       0.9);
    Draw::fillStroke(cr, c, c.darker(0.35), 4.0);
    cairo_new_path(cr);
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 3; ++i) {
            // Three strands a side, mirrored by the sign of side. Each further one starts 22 more
            // to the outside and 40 lower, and all six are stroked as one path.
            const double x = kSpaHead.x + side * (250.0 + 22.0 * i);
            cairo_move_to(cr, x, 700.0 - 40.0 * i);
            cairo_curve_to(cr, x + side * 20.0, 560.0, x + side * 10.0, 400.0, x - side * 10.0,
                           230.0 + 20.0 * i);
        }
    }
    Draw::stroke(cr, c.darker(0.2), 3.5);
}

void robe(cairo_t* cr) {
    // Neck, shoulders and a fluffy white robe with a pink trim.
    cairo_rectangle(cr, kSpaHead.x - 52.0, 300.0, 104.0, 140.0);
    // The neck comes before the robe, whose collar then covers its lower end.
    Draw::fillStroke(cr, kSkin, kSkinLine, 4.0);
    Draw::ellipse(cr, kSpaHead.x, 420.0, 70.0, 26.0);
    Draw::fill(cr, kSkinShade);
    cairo_new_path(cr);
    cairo_move_to(cr, 40.0, 100.0);
    cairo_curve_to(cr, 40.0, 270.0, 150.0, 330.0, 300.0, 340.0);
    // The collar's V dips to y 230 in the middle of the head; the trim below follows it with
    // points of its own, so the two have to be changed together.
    cairo_line_to(cr, kSpaHead.x, 230.0);
    cairo_line_to(cr, 425.0, 340.0);
    cairo_curve_to(cr, 575.0, 330.0, 685.0, 270.0, 685.0, 100.0);
    cairo_close_path(cr);
    Draw::fillStroke(cr, kWhite, rgb(0xD8C8E8), 4.0);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, kSpaHead.x + side * 64.0, 342.0);
        cairo_line_to(cr, kSpaHead.x + side * 4.0, 226.0);
        // From the bottom of the V the trim goes straight down, so the two strokes form the robe's
        // front opening.
        cairo_line_to(cr, kSpaHead.x + side * 4.0, 100.0);
        Draw::stroke(cr, kPink, 16.0);
    }
    Random rnd(std::string_view("robe dots"));
    for (int i = 0; i < 26; ++i) {
        const double x = rnd.range(60.0, 670.0);
        const double y = rnd.range(110.0, 300.0);
        // Keeps the dots off the trim. The skip comes after x and y are taken but before the
        // radius, so a skipped dot uses two random values, a drawn one three, and fewer than 26
        // dots may appear.
        if (std::fabs(x - kSpaHead.x) < 80.0) {
            continue;
        }
        Draw::circle(cr, x, y, rnd.range(3.0, 6.0));
        Draw::fill(cr, rgb(0xEDE4F5));
    }
}

// The flag before eyesOpen is false for the screen-left eye and true for the other, as it is for
// the brows. Positions are fixed screen points, so this needs the same coordinates as the face.
void faceFeatures(cairo_t* cr, bool eyesOpen) {
    CharacterArt::eye(cr, layout::kSpaEyeScreenLeft.x, layout::kSpaEyeScreenLeft.y, kEyeW, kEyeH, false,
                      eyesOpen);
    CharacterArt::eye(cr, layout::kSpaEyeScreenRight.x, layout::kSpaEyeScreenRight.y, kEyeW, kEyeH, true,
                      eyesOpen);
    // Neat brows under the bushy ones that get plucked.
    CharacterArt::brow(cr, 263.0, 710.0, 88.0, false, 7.0);
    CharacterArt::brow(cr, 466.0, 710.0, 88.0, true, 7.0);
    CharacterArt::nose(cr, kSpaHead.x, 572.0, 26.0);
    CharacterArt::smile(cr, kSpaMouth.x, kSpaMouth.y, 72.0, true);
    CharacterArt::cheek(cr, 232.0, 548.0, 40.0, 26.0);
    CharacterArt::cheek(cr, 494.0, 548.0, 40.0, 26.0);
}

// Painted from back to front: the hair lies behind the robe, the ears go before the face so that
// it covers their inner edges, and the front locks come last, over the face. The towel is left out
// because it is a picture of its own; drawCardScene() adds it.
void character(cairo_t* cr) {
    backHair(cr);
    robe(cr);
    CharacterArt::ear(cr, kSpaHead, false);
    CharacterArt::ear(cr, kSpaHead, true);
    CharacterArt::face(cr, kSpaHead, 0.98, kChin);
    faceFeatures(cr, true);
    // Front locks at the temples, left out from under the towel.
    for (int side = -1; side <= 1; side += 2) {
        Draw::smoothClosed(cr,
                           {{kSpaHead.x + side * 236.0, 800.0},
                            {kSpaHead.x + side * 262.0, 690.0},
                            {kSpaHead.x + side * 250.0, 560.0},
                            {kSpaHead.x + side * 226.0, 610.0},
                            {kSpaHead.x + side * 214.0, 740.0}},
                           0.8);
        Draw::fillStroke(cr, kHair, kHair.darker(0.35), 3.5);
    }
}

// Needs screen coordinates, since the towel is shaped to the head's fixed position and to
// bandEdge(). The wrap is painted first, then the band, folds and knot on top of it.
void towel(cairo_t* cr) {
    const Colour c = rgb(0xFFC4DD);
    const Colour line = rgb(0xE48AB4);
    // The wrap: a dome over the head down to the band's edge.
    cairo_new_path(cr);
    cairo_move_to(cr, 96.0, 700.0);
    cairo_curve_to(cr, 78.0, 850.0, 200.0, 952.0, 362.0, 954.0);
    cairo_curve_to(cr, 520.0, 952.0, 646.0, 850.0, 630.0, 700.0);
    cairo_line_to(cr, 600.0, 700.0);
    // The edge runs from right to left here and is joined to the dome, which closes the wrap in
    // one outline. Starting a new piece instead would break the outline in two and spoil the fill.
    bandEdgePath(cr, 600.0, 124.0, false);
    cairo_close_path(cr);
    Draw::fillStroke(cr, c, line, 5.0);
    // The rolled band above the forehead.
    cairo_new_path(cr);
    bandEdgePath(cr, 118.0, 606.0, true);
    Draw::stroke(cr, line, 8.0);
    cairo_new_path(cr);
    // x moves in steps of 8 from 118 to exactly 606. Such steps are exact in a double, so the
    // comparison with 118.0 reliably picks out the first point.
    for (double x = 118.0; x <= 606.0; x += 8.0) {
        if (x == 118.0) {
            cairo_move_to(cr, x, bandEdge(x) + 34.0);
        } else {
            cairo_line_to(cr, x, bandEdge(x) + 34.0);
        }
    }
    // The roll's middle line is 34 above the edge and its width is 20, so it covers the strip from
    // 24 to 44 above the edge.
    Draw::stroke(cr, c.lighter(0.4), 20.0);
    // Soft folds running up to a twist on the crown, and the terry's stripes along the band.
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        // Each pair of curves mirrors the other about x 363, and all end beside the knot, whose
        // ellipses are painted afterwards and hide the ends.
        cairo_move_to(cr, 150.0 + 30.0 * i, 820.0 + 20.0 * i);
        cairo_curve_to(cr, 200.0 + 40.0 * i, 900.0, 300.0 + 20.0 * i, 920.0, 350.0, 912.0);
        cairo_move_to(cr, 576.0 - 30.0 * i, 820.0 + 20.0 * i);
        cairo_curve_to(cr, 526.0 - 40.0 * i, 900.0, 426.0 - 20.0 * i, 920.0, 376.0, 912.0);
    }
    Draw::stroke(cr, line.withAlpha(0.55), 3.5);
    Draw::ellipse(cr, 318.0, 906.0, 66.0, 30.0, 16.0);
    Draw::fillStroke(cr, c.lighter(0.12), line, 4.0);
    Draw::ellipse(cr, 410.0, 906.0, 66.0, 30.0, -16.0);
    Draw::fillStroke(cr, c.lighter(0.12), line, 4.0);
    // The middle of the knot comes after the two loops, so it covers the place where they meet.
    Draw::ellipse(cr, 364.0, 914.0, 30.0, 26.0);
    Draw::fillStroke(cr, c.lighter(0.25), line, 4.0);
    Draw::gleam(cr, 300.0, 916.0, 24.0, 8.0, 16.0, 0.5);
    cairo_new_path(cr);
    for (double x = 126.0; x <= 598.0; x += 8.0) {
        if (x == 126.0) {
            cairo_move_to(cr, x, bandEdge(x) + 14.0);
        } else {
            cairo_line_to(cr, x, bandEdge(x) + 14.0);
        }
    }
    Draw::stroke(cr, kWhite.withAlpha(0.8), 3.0);
}

// rx and ry are the outer radii of the slice and turn rotates its seeds, in degrees. The rind is 6
// wide whatever the size, so both radii have to be larger than 6.
void cucumber(cairo_t* cr, double x, double y, double rx, double ry, double turn) {
    Draw::ellipse(cr, x, y, rx, ry);
    Draw::fillStroke(cr, rgb(0x58B04A), rgb(0x3A8030), 3.0);
    Draw::ellipse(cr, x, y, rx - 6.0, ry - 6.0);
    Draw::fill(cr, rgb(0xD8F5B0));
    Draw::ellipse(cr, x, y, 0.55 * rx, 0.55 * ry);
    Draw::fill(cr, rgb(0xC2EC92));
    for (int i = 0; i < 8; ++i) {
        // Eight seeds stand 45 degrees apart, so a turn of 22.5 puts them halfway between those of
        // an unturned slice.
        const double a = 2.0 * kPi * i / 8.0 + turn * kPi / 180.0;
        // At 0.36 of the radii the seeds stay inside the paler core, which reaches 0.55. The angle
        // is turned back into degrees so that each seed points away from the middle.
        Draw::ellipse(cr, x + 0.36 * rx * std::cos(a), y + 0.36 * ry * std::sin(a), 3.5, 2.0,
                      a * 180.0 / kPi);
        Draw::fill(cr, kWhite.withAlpha(0.9));
    }
    Draw::gleam(cr, x - 0.4 * rx, y + 0.4 * ry, 0.22 * rx, 0.1 * ry, 25.0, 0.6);
}

// Drawn round the origin with all measures as parts of s, so the caller places it by moving the
// context. The lid comes after the cream and covers its upper edge.
void jar(cairo_t* cr, double s, const Colour& cream, const Colour& lid) {
    Draw::roundRect(cr, 0.0, -0.12 * s, 0.8 * s, 0.56 * s, 0.14 * s);
    Draw::flat(cr, kWhite, 0.05 * s);
    Draw::roundRect(cr, 0.0, -0.16 * s, 0.8 * s, 0.24 * s, 0.06 * s);
    Draw::fill(cr, cream);
    Draw::roundRect(cr, 0.0, 0.24 * s, 0.9 * s, 0.22 * s, 0.08 * s);
    Draw::flat(cr, lid, 0.05 * s);
    Draw::heart(cr, 0.0, -0.16 * s, 0.2 * s);
    Draw::fill(cr, kWhite);
}

// hx and hy are the middle of the face the water leaves from, and s scales the head and the
// handle's thickness. The handle's ends are given in the caller's units and do not scale with s.
// They are not read when withHandle is false.
void showerHead(cairo_t* cr, double s, const Colour& c, bool withHandle, double handleFromX,
                double handleFromY, double handleToX, double handleToY, double hx, double hy) {
    // Face turned toward the spray (down and to the left).
    const double dirDeg = -120.8;
    if (withHandle) {
        cairo_new_path(cr);
        cairo_move_to(cr, handleFromX, handleFromY);
        cairo_line_to(cr, handleToX, handleToY);
        // The same line is stroked twice, first darker and 5 wider, which leaves an outline of 2.5
        // on each side of the colour.
        Draw::stroke(cr, c.darker(0.35), 0.2 * s + 5.0);
        cairo_new_path(cr);
        cairo_move_to(cr, handleFromX, handleFromY);
        cairo_line_to(cr, handleToX, handleToY);
        Draw::stroke(cr, c, 0.2 * s);
        cairo_new_path(cr);
        cairo_move_to(cr, handleFromX + 0.3 * (handleToX - handleFromX),
                      handleFromY + 0.3 * (handleToY - handleFromY));
        cairo_line_to(cr, handleFromX + 0.9 * (handleToX - handleFromX),
                      handleFromY + 0.9 * (handleToY - handleFromY));
        Draw::stroke(cr, kWhite.withAlpha(0.45), 0.06 * s);
    }
    // The housing sits 0.2 * s behind the face, against the direction of the spray. With s 100
    // that is about 10 to the right and 17 up.
    const double back = 0.2 * s;
    const double a = dirDeg * kPi / 180.0;
    Draw::ellipse(cr, hx - back * std::cos(a), hy - back * std::sin(a), 0.42 * s, 0.3 * s, dirDeg + 90.0);
    Draw::flat(cr, c, 4.0);
    Draw::ellipse(cr, hx, hy, 0.42 * s, 0.2 * s, dirDeg + 90.0);
    Draw::fillStroke(cr, kSilver.lighter(0.3), c.darker(0.35), 4.0);
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    // Adding 90 degrees lays the long axis of the face across the spray, so the holes can be
    // placed in a plain grid along i and j.
    cairo_rotate(cr, (dirDeg + 90.0) * kPi / 180.0);
    for (int i = -2; i <= 2; ++i) {
        for (int j = -1; j <= 1; ++j) {
            // Leaves out the four corners of the 5 by 3 grid, which would fall near the rim of the
            // oval; 11 holes remain.
            if (std::abs(i) == 2 && j != 0) {
                continue;
            }
            Draw::circle(cr, i * 0.13 * s, j * 0.08 * s, 0.025 * s + 1.0);
            Draw::fill(cr, kBlue.darker(0.2));
        }
    }
    cairo_restore(cr);
}

// Draws a round-ended look from two strokes of one line, the dark one 5 wider than the coloured
// one, so thick is the width without the outline.
void wand(cairo_t* cr, double x0, double y0, double x1, double y1, double thick, const Colour& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Draw::stroke(cr, c.darker(0.35), thick + 5.0);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Draw::stroke(cr, c, thick);
    cairo_new_path(cr);
    // The highlight covers the middle 70 percent of the line and is raised by 0.22 * thick, so it
    // stays inside the coloured stroke.
    cairo_move_to(cr, x0 + 0.15 * (x1 - x0), y0 + 0.15 * (y1 - y0) + 0.22 * thick);
    cairo_line_to(cr, x0 + 0.85 * (x1 - x0), y0 + 0.85 * (y1 - y0) + 0.22 * thick);
    Draw::stroke(cr, kWhite.withAlpha(0.45), 0.22 * thick);
}

void tweezers(cairo_t* cr, bool pinched) {
    const layout::Pt tip = layout::kTweezersTipLocal;
    // Two arms from the hinge; open, the tips stand 22 apart, pinched they meet at the tip.
    const double spread = pinched ? 0.0 : 11.0;
    for (int side = -1; side <= 1; side += 2) {
        // The layout's tip point lies halfway between the open tips, so opening and pinching both
        // keep the working point in place.
        const double tipY = tip.y + side * spread;
        const double midY = pinched ? side * 9.0 : side * 15.0;
        // The first pass lays a dark line of 12 and the second a pink one of 7 over it, which
        // leaves an outline of 2.5.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_new_path(cr);
            cairo_move_to(cr, -94.0, side * 2.0);
            // Both arms start 2 from the hinge's middle line and bow out to midY. The second
            // control point is already 30 percent of the way to tipY, which bends the arm toward
            // its tip.
            cairo_curve_to(cr, -50.0, midY, 20.0, midY + (tipY - midY) * 0.3, tip.x, tipY);
            Draw::stroke(cr, pass == 0 ? rgb(0xC06090) : kPink, pass == 0 ? 12.0 : 7.0);
        }
    }
    Draw::heart(cr, -78.0, 0.0, 24.0, 90.0);
    Draw::flat(cr, kHotPink, 2.5);
    if (pinched) {
        Draw::circle(cr, tip.x, tip.y, 3.0);
        Draw::fill(cr, rgb(0xC06090));
    }
}

// With s 100 the lower part spans y -35 to 15 and the upper fold 3 to 29, so the fold overlaps it.
// The two white lines lie at -18 and -8, clear of the fold.
void towelFolded(cairo_t* cr, double s, const Colour& c) {
    Draw::roundRect(cr, 0.0, -0.1 * s, 0.9 * s, 0.5 * s, 0.12 * s);
    Draw::flat(cr, c, 0.04 * s);
    Draw::roundRect(cr, 0.0, 0.16 * s, 0.9 * s, 0.26 * s, 0.12 * s);
    Draw::flat(cr, c.lighter(0.2), 0.04 * s);
    cairo_new_path(cr);
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, -0.38 * s, (-0.18 + 0.1 * i) * s);
        cairo_line_to(cr, 0.38 * s, (-0.18 + 0.1 * i) * s);
    }
    Draw::stroke(cr, kWhite.withAlpha(0.8), 0.035 * s);
}

void steamer(cairo_t* cr, double s) {
    // Origin at the grip; the nozzle is 150 above it at scale 1.
    const Colour body = kMint;
    cairo_save(cr);
    // Scaling the context also scales the line widths, so the steamer keeps its proportions in the
    // small icon.
    cairo_scale(cr, s, s);
    Draw::roundRect(cr, 0.0, -112.0, 124.0, 112.0, 34.0);
    Draw::flat(cr, body, 4.0);
    Draw::roundRect(cr, 0.0, -118.0, 70.0, 50.0, 14.0);
    Draw::fillStroke(cr, kSky.lighter(0.5), body.darker(0.3), 3.0);
    Draw::roundRect(cr, 0.0, -130.0, 62.0, 22.0, 8.0);
    Draw::fill(cr, kSky);
    Draw::circle(cr, 38.0, -80.0, 7.0);
    Draw::fill(cr, kHotPink);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.0, -58.0);
    cairo_curve_to(cr, 0.0, 10.0, -14.0, 70.0, 0.0, 128.0);
    // The hose is 22 wide in dark and then 16 in white, which leaves an outline of 3. Both passes
    // need the same curve, so change the two together.
    Draw::stroke(cr, body.darker(0.35), 22.0);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.0, -58.0);
    cairo_curve_to(cr, 0.0, 10.0, -14.0, 70.0, 0.0, 128.0);
    Draw::stroke(cr, kWhite, 16.0);
    Draw::roundRect(cr, -2.0, 0.0, 30.0, 40.0, 12.0);
    Draw::flat(cr, kHotPink, 3.0);
    Draw::polygon(cr, {{-14.0, 124.0}, {14.0, 124.0}, {22.0, 156.0}, {-22.0, 156.0}});
    Draw::flat(cr, body, 3.5);
    // The rim's middle is at y 156, the wide end of the nozzle, and is painted after it so that
    // the opening shows.
    Draw::ellipse(cr, 0.0, 156.0, 22.0, 6.0);
    Draw::fillStroke(cr, kWhite, body.darker(0.3), 3.0);
    cairo_restore(cr);
}

struct IconStyle {
    Colour tint;
};
// Indexed directly by tool number. Entry 0 fills the unused place so that tools 1 to 12 need no
// offset.
const Colour kIconTints[13] = {kWhite, kMint,         kSky,   kPink, rgb(0xFFB3D6), kLemon, kLilac,
                               kLilac, rgb(0xB8E8A0), kLemon, kPink, kPeach,        kSky};

// Draws round the origin on top of the badge. The tools that need turning or shrinking do it
// inside their own save and restore.
void iconPictogram(cairo_t* cr, int tool) {
    switch (tool) {
    case 1:
        jar(cr, 50.0, rgb(0x9FE6C0), kGreen);
        break;
    case 3:
        jar(cr, 50.0, rgb(0xFFB3C8), kRed);
        Draw::ellipse(cr, 14.0, 18.0, 4.0, 2.0);
        break;
    case 7:
        jar(cr, 50.0, rgb(0xD2B8FF), kPurple);
        break;
    case 2:
    case 4:
    case 9: {
        const Colour c = tool == 2 ? kBlue : (tool == 4 ? kHotPink : kOrange);
        // The same shower as the tool but at s 40 instead of 100, with handle ends chosen for the
        // icon because they do not scale with s.
        showerHead(cr, 40.0, c, true, -4.0, 10.0, 20.0, -24.0, -8.0, 14.0);
        for (int i = 0; i < 3; ++i) {
            Draw::drop(cr, -22.0 + 8.0 * i, -6.0 - 6.0 * i, 3.0, 30.0);
            Draw::fill(cr, kBlue.lighter(0.3));
        }
        break;
    }
    case 5:
        cairo_save(cr);
        cairo_translate(cr, 0.0, 4.0);
        steamer(cr, 0.2);
        cairo_restore(cr);
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, -8.0 + 8.0 * i, 40.0);
            cairo_curve_to(cr, -14.0 + 8.0 * i, 32.0, -2.0 + 8.0 * i, 30.0, -8.0 + 8.0 * i, 24.0);
        }
        break;
    case 6:
        cairo_save(cr);
        cairo_rotate(cr, 0.5);
        cairo_scale(cr, 0.26, 0.26);
        // The wand is drawn anew here with heavier lines than in pimpleWand(), because the scale
        // thins them: the loop's 7 comes out at about 1.8, while the tool's 3.5 would be 0.9.
        wand(cr, 110.0, 8.0, -70.0, -4.0, 26.0, kPurple);
        cairo_new_path(cr);
        cairo_move_to(cr, -70.0, -4.0);
        cairo_line_to(cr, -96.0, -7.0);
        Draw::stroke(cr, kSilver.darker(0.3), 9.0);
        cairo_new_path(cr);
        cairo_arc(cr, -105.0, -8.0, 11.0, 0.0, 2 * kPi);
        Draw::stroke(cr, kSilver.darker(0.3), 7.0);
        Draw::star(cr, 40.0, 4.0, 20.0, 9.0, 5);
        Draw::fill(cr, kLemon);
        cairo_restore(cr);
        break;
    case 8:
        Draw::ellipse(cr, 0.0, -10.0, 30.0, 10.0);
        Draw::flat(cr, kWhite, 2.5);
        cucumber(cr, -8.0, 2.0, 14.0, 11.0, 0.0);
        cucumber(cr, 10.0, 6.0, 14.0, 11.0, 20.0);
        break;
    case 10:
        cairo_save(cr);
        cairo_rotate(cr, 0.6);
        cairo_scale(cr, 0.3, 0.3);
        // Reuses the open tool picture, turned by 0.6 radian and reduced to 0.3 of its size.
        tweezers(cr, false);
        cairo_restore(cr);
        break;
    case 11:
        cairo_save(cr);
        cairo_rotate(cr, -0.6);
        cairo_scale(cr, 0.3, 0.3);
        // Thicker than the tool itself, 30 against 22, since the scale of 0.3 brings it down to 9.
        wand(cr, 100.0, -6.0, -55.0, 6.0, 30.0, kOrange);
        Draw::circle(cr, -80.0, 9.0, 18.0);
        Draw::flat(cr, kPeach, 5.0);
        cairo_restore(cr);
        break;
    default:
        towelFolded(cr, 50.0, kLemon);
        break;
    }
}

/// A round brush dipped in mint cream; handle up and right.
void mintCreamBrush(cairo_t* cr) {
    // The handle goes first so that the head covers its inner end. The head is centred on the
    // origin, which is the point where this tool works.
    wand(cr, 14.0, 14.0, 46.0, 46.0, 14.0, kGreen);
    Draw::circle(cr, 0.0, 0.0, 30.0);
    Draw::flat(cr, kWhite, 3.0);
    Draw::smoothClosed(
        cr, {{-26.0, -4.0}, {-14.0, -22.0}, {8.0, -26.0}, {26.0, -10.0}, {20.0, 8.0}, {-6.0, 4.0}}, 0.9);
    Draw::fill(cr, rgb(0x9FE6C0));
    Draw::gleam(cr, -10.0, 12.0, 8.0, 4.0);
}

/// A flat spatula with strawberry cream.
void strawberrySpatula(cairo_t* cr) {
    wand(cr, 10.0, 10.0, 47.0, 45.0, 12.0, kRed);
    // Painted after the handle, whose lower end it covers; the cream and seeds then go on top.
    Draw::roundRect(cr, -2.0, -2.0, 50.0, 40.0, 16.0);
    Draw::flat(cr, kWhite, 3.0);
    Draw::ellipse(cr, -4.0, -6.0, 22.0, 14.0);
    Draw::fill(cr, rgb(0xFFB3C8));
    for (int i = 0; i < 3; ++i) {
        Draw::ellipse(cr, -12.0 + 9.0 * i, -4.0 + (i % 2) * 5.0, 1.6, 2.4);
        Draw::fill(cr, kLemon.darker(0.2));
    }
}

/// A puff sponge with a ribbon loop.
void puffSponge(cairo_t* cr) {
    cairo_new_path(cr);
    // The ribbon loop comes before the puff, so its lower part is hidden and it seems to be fixed
    // behind.
    cairo_arc(cr, 22.0, 30.0, 18.0, 0.0, 2 * kPi);
    Draw::stroke(cr, kPurple, 6.0);
    Draw::circle(cr, 0.0, 0.0, 36.0);
    Draw::flat(cr, rgb(0xD2B8FF), 3.0);
    Draw::circle(cr, 0.0, 0.0, 24.0);
    Draw::stroke(cr, kWhite.withAlpha(0.6), 3.0);
    Draw::gleam(cr, -14.0, 14.0, 10.0, 5.0);
}

/// The pimple wand; its loop tip at (-105, -8).
void pimpleWand(cairo_t* cr) {
    // Taking the tip from the layout keeps the drawn loop at the point the layout gives for this
    // tool.
    const layout::Pt tip = layout::kPimpleToolTipLocal;
    wand(cr, 102.0, 7.0, -68.0, -4.0, 18.0, kPurple);
    cairo_new_path(cr);
    cairo_move_to(cr, -68.0, -4.0);
    // The wire stops 8 short of the loop's middle. The loop has radius 7, so the wire meets its
    // edge and leaves the opening clear.
    cairo_line_to(cr, tip.x + 8.0, tip.y + 0.5);
    Draw::stroke(cr, kSilver.darker(0.3), 5.0);
    cairo_new_path(cr);
    cairo_arc(cr, tip.x, tip.y, 7.0, 0.0, 2 * kPi);
    Draw::stroke(cr, kSilver.darker(0.35), 3.5);
    Draw::star(cr, 40.0, 2.5, 12.0, 5.5, 5);
    Draw::flat(cr, kLemon, 2.0);
}

/// The concealer roller; its tip at (-90, 10).
void concealerRoller(cairo_t* cr) {
    const layout::Pt tip = layout::kShadowToolTipLocal;
    wand(cr, 88.0, -5.0, -56.0, 6.0, 22.0, kOrange);
    Draw::roundRect(cr, -60.0, 6.0, 14.0, 26.0, 4.0);
    Draw::flat(cr, kGold, 2.5);
    // The ball sits on the layout's tip point and is painted after the gold collar, so it covers
    // the collar's near end. The collar has fixed coordinates and does not follow when the tip is
    // moved.
    Draw::circle(cr, tip.x, tip.y, 12.0);
    Draw::flat(cr, kPeach, 3.0);
    Draw::gleam(cr, tip.x - 4.0, tip.y + 5.0, 5.0, 3.0);
    Draw::heart(cr, 40.0, -1.0, 14.0);
    Draw::fill(cr, kWhite);
}

} // namespace

// Frames do not matter here: both pictures of the eye pad and of the tweezers have the same size,
// so switching frames does not change the picture's extent. Tool 12 and unlisted numbers get the
// towel's size.
layout::Sz SpaArt::toolSize(int tool, int /*frame*/) {
    switch (tool) {
    case 1:
    case 3:
    case 7:
        return layout::kMaskToolSize;
    case 2:
    case 4:
    case 9:
        return layout::kShowerSize;
    case 5:
        return layout::kSteamerSize;
    case 6:
        return layout::kPimpleToolSize;
    case 8:
        return layout::kEyePadSize;
    case 10:
        return layout::kTweezersSize;
    case 11:
        return layout::kShadowToolSize;
    default:
        return layout::kTowelToolSize;
    }
}

std::string SpaArt::toolRole(int tool, int frame) {
    // The index is the tool number, so the order has to match the switch in paintTool(). The
    // distances in the texts are written by hand and do not follow changes in the layout.
    static const char* const kRoles[13] = {"",
                                           "mint mask brush (works at the finger)",
                                           "blue shower (sprays from 125 left of the finger)",
                                           "strawberry mask spatula (works at the finger)",
                                           "pink shower (sprays from 125 left of the finger)",
                                           "steamer (nozzle 150 above the finger)",
                                           "pimple wand (tip 105 left, 8 below the finger)",
                                           "lavender mask puff (works at the finger)",
                                           "eye pad, first of two",
                                           "yellow shower (sprays from 125 left of the finger)",
                                           "tweezers, open (tip 120 right, 5 above the finger)",
                                           "shadow remover (tip 90 left, 10 above the finger)",
                                           "drying towel (works at the finger)"};
    // The two tools with a second frame are answered before the table, whose entries for them
    // describe frame 0.
    if (tool == 8 && frame == 1) {
        return "eye pad, second of two";
    }
    if (tool == 10 && frame == 1) {
        return "tweezers, pinched (the frame after a pluck)";
    }
    // There is no range check, so tool has to be between 0 and 12.
    return kRoles[tool];
}

// The origin is the finger's position, and each tool is drawn around it at its offset. The frame
// matters for tools 8 and 10; the others look the same whatever is passed.
void SpaArt::paintTool(Canvas& c, int tool, int frame) {
    cairo_t* cr = c.cr();
    switch (tool) {
    case 1:
        mintCreamBrush(cr);
        break;
    case 3:
        strawberrySpatula(cr);
        break;
    case 7:
        puffSponge(cr);
        break;
    case 2:
    case 4:
    case 9: {
        const Colour col = tool == 2 ? kBlue : (tool == 4 ? kHotPink : kOrange);
        const layout::Pt head = layout::kShowerHeadLocal;
        // The head comes from the layout while the handle's far end is fixed at (72, -94), so
        // moving the head also turns and stretches the handle.
        showerHead(cr, 100.0, col, true, head.x + 14.0, head.y - 20.0, 72.0, -94.0, head.x, head.y);
        break;
    }
    case 5:
        steamer(cr, 1.0);
        break;
    case 6:
        pimpleWand(cr);
        break;
    case 8:
        // The second pad is turned by 22.5 degrees, half the distance between seeds, so the two do
        // not look like copies.
        cucumber(cr, 0.0, 0.0, 41.0, 32.0, frame == 0 ? 0.0 : 22.5);
        break;
    case 10:
        tweezers(cr, frame == 1);
        break;
    case 11:
        concealerRoller(cr);
        break;
    default:
        towelFolded(cr, 100.0, kLemon);
        break;
    }
}

void SpaArt::paintIcon(Canvas& c, int tool) {
    cairo_t* cr = c.cr();
    // Taking 2 off half the width leaves a small margin, so the badge does not touch the canvas
    // edge. The tint is read without a range check, so tool has to be between 0 and 12.
    UiArt::badge(cr, c.width() / 2.0 - 2.0, kIconTints[tool]);
    cairo_save(cr);
    iconPictogram(cr, tool);
    cairo_restore(cr);
}

void SpaArt::paintPanel(Canvas& c) {
    cairo_t* cr = c.cr();
    // The last two arguments anchor the panel by the middle of its bottom edge, which is why the
    // top is its y plus the canvas height.
    c.useScreenSpace(layout::kSpaPanel.x, layout::kSpaPanel.y, 0.5, 0.0);
    const double top = layout::kSpaPanel.y + c.height();
    cairo_new_path(cr);
    // The outline starts outside the screen, 10 beyond the sides and 20 below, so its side and
    // bottom lines stay out of view and the panel seems to run on past the edges.
    cairo_move_to(cr, -10.0, -20.0);
    cairo_line_to(cr, -10.0, top - 26.0);
    cairo_curve_to(cr, -10.0, top - 4.0, 10.0, top - 4.0, 40.0, top - 4.0);
    cairo_line_to(cr, 728.0, top - 4.0);
    cairo_curve_to(cr, 758.0, top - 4.0, 778.0, top - 4.0, 778.0, top - 26.0);
    cairo_line_to(cr, 778.0, -20.0);
    cairo_close_path(cr);
    Draw::fillStroke(cr, rgb(0xFFF1E0), rgb(0xE8B98A), 6.0);
    // The band covers top - 40 to top - 26, and the dots below sit on its middle line at top - 33.
    cairo_rectangle(cr, 0.0, top - 40.0, 768.0, 14.0);
    Draw::fill(cr, rgb(0x8FE3C8));
    for (double x = 24.0; x < 768.0; x += 48.0) {
        Draw::circle(cr, x, top - 33.0, 4.0);
        Draw::fill(cr, kWhite);
    }
    cairo_new_path(cr);
    for (double x = 60.0; x < 768.0; x += 120.0) {
        // Each groove is a piece of its own in one path. The six stand 120 apart from x 60 to 660
        // and end 14 below the coloured band.
        cairo_move_to(cr, x, 10.0);
        cairo_line_to(cr, x, top - 54.0);
    }
    Draw::stroke(cr, rgb(0xF3D9BC), 3.0);
}

void SpaArt::paintCharacter(Canvas& c) {
    // character() uses screen positions, so the canvas has to be set to them first.
    c.useScreenSpace(layout::kSpaChar.x, layout::kSpaChar.y);
    character(c.cr());
}

void SpaArt::paintPimple(Canvas& c) {
    cairo_t* cr = c.cr();
    // The soft red glow reaches 14.5, well past the bead's 8.5, so the redness fades into the
    // skin. It goes first to lie underneath.
    Draw::glow(cr, 0.0, 0.0, 14.5, rgb(0xFF7A90, 0.5));
    Draw::circle(cr, 0.0, -1.0, 8.5);
    Draw::fillStroke(cr, rgb(0xFF8A9E), rgb(0xE0607A), 1.5);
    Draw::circle(cr, 0.5, 0.0, 4.0);
    Draw::fill(cr, rgb(0xFFD6A0));
    Draw::gleam(cr, -3.0, 3.0, 2.6, 1.6);
}

// Draws one crescent in its own coordinates and mirrors it for the right eye.
void SpaArt::paintShadow(Canvas& c, bool right) {
    cairo_t* cr = c.cr();
    const double s = right ? -1.0 : 1.0;
    cairo_save(cr);
    cairo_scale(cr, s, 1.0);
    cairo_new_path(cr);
    cairo_move_to(cr, -50.0, 12.0);
    cairo_curve_to(cr, -30.0, -16.0, 30.0, -18.0, 52.0, 10.0);
    cairo_curve_to(cr, 30.0, 0.0, -26.0, 2.0, -50.0, 12.0);
    cairo_close_path(cr);
    // Cairo stores path points as they were transformed when added, so the crescent stays mirrored
    // after the restore. The gradient is then set in unmirrored coordinates, which makes no
    // difference because it runs straight up and down.
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0.0, 8.0, 0.0, -18.0);
    // Strongest toward the eye and fading downward: alpha is 0.75 at y 8 and above, and about 0.4
    // at y -10, the crescent's lowest part.
    cairo_pattern_add_color_stop_rgba(p, 0.0, 0.55, 0.4, 0.62, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0.55, 0.4, 0.62, 0.25);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void SpaArt::paintBushyBrow(Canvas& c, bool characterLeft) {
    cairo_t* cr = c.cr();
    // Outer end on the left for the brow above the screen-left eye, mirrored for the other.
    const double s = characterLeft ? -1.0 : 1.0;
    cairo_save(cr);
    cairo_scale(cr, s, 1.0);
    const Colour c0 = kHair.darker(0.15);
    Draw::smoothClosed(cr,
                       {{-56.0, -8.0},
                        {-30.0, 12.0},
                        {10.0, 16.0},
                        {54.0, 6.0},
                        {52.0, -10.0},
                        {10.0, -6.0},
                        {-30.0, -10.0}},
                       0.8);
    Draw::fill(cr, c0);
    // Each brow has its own seed, so the hairs differ and the pair is not an exact mirror image.
    Random rnd(characterLeft ? "bushy left" : "bushy right");
    cairo_new_path(cr);
    for (int i = 0; i < 34; ++i) {
        const double x = rnd.range(-54.0, 54.0);
        const double y = rnd.range(-8.0, 10.0);
        // Up to 1.4 radian (about 80 degrees) either way, with half a turn added about half the
        // time, so hairs point to both sides.
        const double a = rnd.range(-1.4, 1.4) + (rnd.unit() < 0.5 ? 0.0 : kPi);
        const double len = rnd.range(7.0, 12.0);
        cairo_move_to(cr, x, y);
        // Shortening the sideways part to 0.6 makes the hairs stand steeper than their angle alone
        // would.
        cairo_line_to(cr, x + len * std::cos(a) * 0.6, y + len * std::sin(a));
    }
    Draw::stroke(cr, c0, 2.4);
    cairo_restore(cr);
}

// mask is 1 to 3 and also indexes the colours, where entry 0 is a filler. Mask 1 has a position of
// its own, while 2 and 3 share one.
void SpaArt::paintMask(Canvas& c, int mask) {
    cairo_t* cr = c.cr();
    const layout::Pt at = mask == 1 ? layout::kMask1 : layout::kMask23;
    c.useScreenSpace(at.x, at.y);
    const Colour colours[4] = {kWhite, rgb(0xA6EBC8), rgb(0xFFB8CF), rgb(0xCDB6FF)};
    const Colour col = colours[mask];
    // The mask is built on a separate layer, so the openings cut later remove the mask alone and
    // nothing already on the canvas. The group also saves the drawing state, so the clips set
    // inside it end when it is popped.
    cairo_push_group(cr);
    // The face, a little narrower, below the towel's band.
    cairo_save(cr);
    cairo_translate(cr, kSpaHead.x, 0.0);
    // Between the two shifts, the scale works about the middle of the head: a point 200 to the
    // side moves to 186, which leaves a margin of skin around the mask.
    cairo_scale(cr, 0.93, 1.0);
    cairo_translate(cr, -kSpaHead.x, 0.0);
    CharacterArt::faceOutline(cr, layout::Head{kSpaHead.x, kSpaHead.y + 6.0, kSpaHead.r}, 0.98, 0.95);
    cairo_restore(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    // This second clip narrows the first, so what remains is the part of the face that lies below
    // the towel's edge. The lower limit of 380 is a plain straight line.
    bandEdgePath(cr, 100.0, 630.0, true);
    cairo_line_to(cr, 630.0, 380.0);
    cairo_line_to(cr, 100.0, 380.0);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, col.r, col.g, col.b, 1.0);
    // Fills all that the two clips leave open, so no separate shape is needed for the mask's body.
    cairo_paint(cr);
    Random rnd(mask == 1 ? "mask dots 1" : (mask == 2 ? "mask dots 2" : "mask dots 3"));
    // The dots are scattered over a block wider than the face; the clip trims those that cross its
    // outline.
    for (int i = 0; i < 40; ++i) {
        const double x = rnd.range(140.0, 600.0);
        const double y = rnd.range(400.0, 820.0);
        switch (mask) {
        case 1:
            Draw::circle(cr, x, y, rnd.range(3.0, 7.0));
            Draw::fill(cr, kWhite.withAlpha(0.45));
            break;
        case 2:
            Draw::heart(cr, x, y, rnd.range(10.0, 18.0), rnd.range(-20.0, 20.0));
            Draw::fill(cr, kWhite.withAlpha(0.55));
            break;
        default:
            Draw::star(cr, x, y, rnd.range(5.0, 9.0), 3.0, 5, rnd.range(60.0, 120.0));
            Draw::fill(cr, kWhite.withAlpha(0.6));
            break;
        }
    }
    // With this operator an opaque source erases what it covers, so the black below is never seen
    // and just its alpha of 1 counts.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    Draw::ellipse(cr, layout::kSpaEyeScreenLeft.x, layout::kSpaEyeScreenLeft.y, 56.0, 38.0);
    Draw::ellipse(cr, layout::kSpaEyeScreenRight.x, layout::kSpaEyeScreenRight.y, 56.0, 38.0);
    Draw::ellipse(cr, kSpaMouth.x, kSpaMouth.y - 4.0, 50.0, 30.0);
    Draw::fill(cr, Colour{0, 0, 0, 1});
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Ends the layer and paints it, openings included, onto the canvas.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // A soft rim so the mask reads as lying on the skin.
    cairo_save(cr);
    cairo_translate(cr, kSpaHead.x, 0.0);
    cairo_scale(cr, 0.93, 1.0);
    cairo_translate(cr, -kSpaHead.x, 0.0);
    CharacterArt::faceOutline(cr, layout::Head{kSpaHead.x, kSpaHead.y + 6.0, kSpaHead.r}, 0.98, 0.95);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    // The clips of the layer are gone, so the band's edge is set again. Otherwise the rim would be
    // drawn round the forehead above the mask.
    bandEdgePath(cr, 100.0, 630.0, true);
    cairo_line_to(cr, 630.0, 380.0);
    cairo_line_to(cr, 100.0, 380.0);
    cairo_close_path(cr);
    cairo_clip(cr);
    CharacterArt::faceOutline(cr, layout::Head{kSpaHead.x, kSpaHead.y + 6.0, kSpaHead.r * 0.93}, 0.98, 0.95);
    Draw::stroke(cr, col.darker(0.2), 4.0);
    cairo_restore(cr);
    cairo_new_path(cr);
    for (const layout::Pt& e : {layout::kSpaEyeScreenLeft, layout::kSpaEyeScreenRight}) {
        // The rims repeat the radii and the offset of the openings cut above, 56 by 38 and 50 by
        // 30, so both places have to be changed together.
        Draw::ellipse(cr, e.x, e.y, 56.0, 38.0);
    }
    Draw::ellipse(cr, kSpaMouth.x, kSpaMouth.y - 4.0, 50.0, 30.0);
    Draw::stroke(cr, col.darker(0.2), 4.0);
}

void SpaArt::paintTowel(Canvas& c) {
    // towel() uses the same screen coordinates as the character, which makes the two fit when each
    // is placed at its layout position.
    c.useScreenSpace(layout::kTowel.x, layout::kTowel.y);
    towel(c.cr());
}

void SpaArt::paintWaterDrops(Canvas& c) {
    cairo_t* cr = c.cr();
    Random rnd(std::string_view("water drops"));
    for (int i = 0; i < 18; ++i) {
        const double a = rnd.range(0.0, 2.0 * kPi);
        // Positions are chosen by angle and distance, so the drops crowd toward the middle and
        // thin out toward 180. The lower limit of 20 keeps the very centre free.
        const double d = rnd.range(20.0, 180.0);
        const double x = d * std::cos(a);
        const double y = d * std::sin(a);
        const double r = rnd.range(7.0, 12.0);
        Draw::drop(cr, x, y, r, 0.0);
        Draw::fillStroke(cr, rgb(0xBFE8FF, 0.8), rgb(0x6FB8E8), 2.0);
        Draw::gleam(cr, x - 0.3 * r, y + 0.2 * r, 0.25 * r, 0.4 * r, 0.0, 0.8);
    }
}

void SpaArt::paintDirt(Canvas& c, int n) {
    cairo_t* cr = c.cr();
    // Half the canvas less a margin of 6, so the smoothed outline has room. The canvas therefore
    // has to be more than 12 wide and high.
    const double w = c.width() / 2.0 - 6.0;
    const double h = c.height() / 2.0 - 6.0;
    Random rnd(n == 1 ? "dirt 1" : "dirt 2");
    std::vector<Point> blob;
    for (int i = 0; i < 10; ++i) {
        const double a = 2.0 * kPi * i / 10.0;
        // Pulls each of the ten points in by up to 30 percent for an uneven edge: with w 44 the
        // first lies between 30.8 and 44 to the right.
        const double k = rnd.range(0.7, 1.0);
        blob.push_back({w * k * std::cos(a), h * k * std::sin(a)});
    }
    Draw::smoothClosed(cr, blob);
    Draw::fill(cr, rgb(0xA07A5A, 0.55));
    for (int i = 0; i < 9; ++i) {
        Draw::circle(cr, rnd.range(-0.7 * w, 0.7 * w), rnd.range(-0.6 * h, 0.6 * h), rnd.range(2.0, 4.5));
        Draw::fill(cr, rgb(0x7A5538, 0.7));
    }
}

void SpaArt::paintPluckedHair(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0.0, -16.0);
    cairo_curve_to(cr, 5.0, -4.0, -5.0, 6.0, 2.0, 18.0);
    Draw::stroke(cr, kHair.darker(0.15), 2.6);
    // The root sits at the hair's lower end, at y -17, just covering the start of the line.
    Draw::ellipse(cr, 0.0, -17.0, 2.6, 3.2);
    Draw::fill(cr, kHair.darker(0.15));
}

// The caller has to set up the spa's screen coordinates, or a scaled form of them, first. The
// towel has to follow the character to cover the top of the hair, and the slices go over the open
// eyes.
void SpaArt::drawCardScene(cairo_t* cr) {
    character(cr);
    towel(cr);
    cucumber(cr, layout::kSpaEyeScreenLeft.x, layout::kSpaEyeScreenLeft.y, 42.0, 33.0, 0.0);
    cucumber(cr, layout::kSpaEyeScreenRight.x, layout::kSpaEyeScreenRight.y, 42.0, 33.0, 22.0);
}

void SpaArt::drawPictogram(cairo_t* cr, double size) {
    cairo_save(cr);
    // Moves the towel down by a tenth of the size to make room for the bubbles above it.
    cairo_translate(cr, 0.0, -0.1 * size);
    towelFolded(cr, size * 1.2, kPink);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
        // The bubbles grow from left to right and the middle one sits higher. With size 100 their
        // radii are 12, 16 and 20, at (-30, 42), (2, 52) and (34, 42).
        const double r = size * (0.12 + 0.04 * i);
        const double x = size * (-0.3 + 0.32 * i);
        const double y = size * (0.42 + 0.1 * (i % 2));
        Draw::circle(cr, x, y, r);
        Draw::fillStroke(cr, kWhite.withAlpha(0.6), kSky, 2.0);
    }
}

} // namespace lumi::assets
