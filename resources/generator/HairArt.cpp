/*
 * Draws one of ten hairstyles in head units, with the head's centre at the origin and its half
 * width as 1, then scales the result to the head passed in. Each style is plain data held by
 * styles(): a back outline, a hairline, a face width, a colour and a tag for additional pieces.
 * HairArt::draw turns that data into layers: pieces behind, the main shape, strands and sheen,
 * then a hole for the face, all inside a cairo group so that the hole cuts only hair. Pieces that
 * must lie on top are painted after the group has landed on the target.
 */
#include "HairArt.hpp"

#include "CharacterArt.hpp"
#include "Draw.hpp"
#include "Palette.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace lumi::assets {

namespace {

using palette::rgb;

// Read by the switches in extrasBehind and extrasInFront. Pigtails, Ponytail, Buns and SidePony
// have a part in both; Tufts draws only behind and Braids only in front. None and Curls reach the
// default in both, so the curls come solely from the outline made by curlyCloud.
enum class Extra { None, Pigtails, Ponytail, Braids, Buns, SidePony, Curls, Tufts };

// The style functions fill this with designated initialisers, which C++ wants in declaration
// order, so moving a member means reordering them too. Lengths are multiples of the head's half
// width: on a head with r = 80, a point at y = 0.8 lies 64 above the centre.
struct Style {
    // Outlines and strands are darkened from this value, so recolouring the hair takes one change;
    // ties, bobbles and bows use fixed palette colours instead.
    Colour colour;
    /// Outline of the hair around and behind the head, in head units (x right, y up).
    std::vector<Point> back;
    /// The lower edge of the fringe, left to right; the face below it stays clear.
    std::vector<Point> hairline;
    /// Width of the clear face window relative to the face (below 1 the hair covers its sides).
    double window;
    Extra extra;
};

// Completes a symmetric outline, so that a style lists only its right half and both sides stay
// identical when a point is edited.
std::vector<Point> mirrored(const std::vector<Point>& rightHalf) {
    // rightHalf runs from the top (x = 0) clockwise down the right side to the bottom middle.
    std::vector<Point> all = rightHalf;
    // Walking backwards carries the path on from the bottom middle up the left side to the top,
    // which keeps the closed outline from crossing itself.
    for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it) {
        // A point on the axis is its own mirror image and would otherwise appear twice in a row.
        // Twelve points with two of them on the axis therefore give 12 + 10 = 22.
        if (std::fabs(it->x) < 1e-9) {
            continue;
        }
        all.push_back({-it->x, it->y});
    }
    return all;
}

std::vector<Point> curlyCloud() {
    std::vector<Point> pts;
    // Round bumps all the way from the right jaw over the top to the left jaw.
    constexpr int kSteps = 44;
    // Both ends are included, giving 45 points from -62 to 242 degrees around (0, 0.1), about 6.9
    // degrees apart; i = 22 falls on 90 degrees, the top. An even step count gives both ends the
    // same radius and so keeps the cloud symmetric.
    for (int i = 0; i <= kSteps; ++i) {
        const double a = (-62.0 + 304.0 * i / kSteps) * std::numbers::pi / 180.0;
        // The cosine of whole multiples of pi alternates between 1 and -1, so the radius switches
        // between 1.36 * 1.06 = 1.44 and 1.36 * 0.94 = 1.28 from point to point, and smoothing
        // turns that into bumps.
        const double bump = 1.0 + 0.06 * std::cos(i * std::numbers::pi);
        pts.push_back({1.36 * bump * std::cos(a), 0.1 + 1.36 * bump * std::sin(a)});
    }
    // The arc ends at the lower left, near (-0.68, -1.17), so the underside is closed from left to
    // right; swapping these two points would make the outline cross itself.
    pts.push_back({-0.5, -0.62});
    pts.push_back({0.5, -0.62});
    return pts;
}

/// Hair variant 1: long and straight, middle parting.
Style longStraight() {
    // The outer edge falls to -2.34, well below the chin, while the inner edge climbs back to
    // -0.55 at the middle, which leaves two long panels with a gap for the neck. The hairline
    // peaks at 0.8 over x = 0 to form the parting.
    return {.colour = rgb(0x8A4B2C),
            .back = mirrored({{0, 1.16},
                              {0.62, 1.04},
                              {1.02, 0.62},
                              {1.14, 0.0},
                              {1.16, -0.9},
                              {1.2, -1.7},
                              {1.14, -2.25},
                              {0.86, -2.34},
                              {0.72, -1.6},
                              {0.64, -0.95},
                              {0.35, -0.55},
                              {0, -0.55}}),
            .hairline = {{-1.3, 0.1},
                         {-0.95, 0.42},
                         {-0.6, 0.62},
                         {-0.2, 0.74},
                         {0, 0.8},
                         {0.2, 0.74},
                         {0.6, 0.62},
                         {0.95, 0.42},
                         {1.3, 0.1}},
            .window = 0.96,
            .extra = Extra::None};
}

/// Hair variant 2: bob with straight bangs.
Style bobWithBangs() {
    // The hairline stays between 0.46 and 0.47 from x = -0.92 to 0.92, which reads as a straight
    // cut. The window of 0.88 is the narrowest of all styles, so the hair overlaps the cheeks.
    return {.colour = rgb(0x3B3152),
            .back = mirrored({{0, 1.18},
                              {0.7, 1.08},
                              {1.1, 0.7},
                              {1.22, 0.0},
                              {1.2, -0.6},
                              {1.1, -0.95},
                              {0.8, -1.04},
                              {0.62, -0.85},
                              {0.3, -0.5},
                              {0, -0.5}}),
            .hairline = {{-1.3, 0.3},
                         {-0.92, 0.46},
                         {-0.6, 0.47},
                         {-0.3, 0.46},
                         {0, 0.47},
                         {0.3, 0.46},
                         {0.6, 0.47},
                         {0.92, 0.46},
                         {1.3, 0.3}},
            .window = 0.88,
            .extra = Extra::None};
}

/// Hair variant 3: two high pigtails with bobbles.
Style highPigtails() {
    // The back stops at -0.62 because the hanging hair is added by extrasBehind, with the bobbles
    // from extrasInFront on top.
    return {.colour = rgb(0xF2C14E),
            .back = mirrored({{0, 1.14},
                              {0.65, 1.02},
                              {1.04, 0.6},
                              {1.12, 0.0},
                              {1.06, -0.55},
                              {0.9, -0.62},
                              {0.7, -0.3},
                              {0, -0.2}}),
            .hairline = {{-1.3, 0.2},
                         {-0.9, 0.5},
                         {-0.65, 0.55},
                         {-0.45, 0.5},
                         {-0.22, 0.56},
                         {0, 0.6},
                         {0.22, 0.56},
                         {0.45, 0.5},
                         {0.65, 0.55},
                         {0.9, 0.5},
                         {1.3, 0.2}},
            .window = 0.98,
            .extra = Extra::Pigtails};
}

/// Hair variant 4: high ponytail, fringe swept to the side.
Style highPonytail() {
    // The hairline is lopsided on purpose of the sweep: it drops from 0.8 at x = -0.5 to 0.35 at x
    // = 0.95, towards the side where the ponytail hangs.
    return {.colour = rgb(0xDD6A35),
            .back = mirrored({{0, 1.14},
                              {0.66, 1.02},
                              {1.04, 0.6},
                              {1.1, 0.0},
                              {1.0, -0.45},
                              {0.8, -0.4},
                              {0.55, -0.1},
                              {0, -0.1}}),
            .hairline = {{-1.3, 0.3},
                         {-0.9, 0.7},
                         {-0.5, 0.8},
                         {-0.1, 0.72},
                         {0.3, 0.6},
                         {0.65, 0.5},
                         {0.95, 0.35},
                         {1.3, 0.1}},
            .window = 0.98,
            .extra = Extra::Ponytail};
}

/// Hair variant 5: a big cloud of curls.
Style cloudOfCurls() {
    // The hairline alternates between higher and lower points, such as 0.54, 0.62, 0.55 and 0.63,
    // to echo the bumps of the outline.
    return {.colour = rgb(0x5C3522),
            .back = curlyCloud(),
            .hairline = {{-1.3, 0.35},
                         {-1.0, 0.5},
                         {-0.8, 0.6},
                         {-0.6, 0.54},
                         {-0.4, 0.62},
                         {-0.2, 0.55},
                         {0, 0.63},
                         {0.2, 0.55},
                         {0.4, 0.62},
                         {0.6, 0.54},
                         {0.8, 0.6},
                         {1.0, 0.5},
                         {1.3, 0.35}},
            .window = 0.97,
            .extra = Extra::Curls};
}

/// Hair variant 6: two braids over the shoulders.
Style twoBraids() {
    // The back ends at -0.55; the length comes from braid(), whose first segment starts at y =
    // -0.15 and so overlaps the back's lower edge.
    return {.colour = rgb(0xF49AC2),
            .back = mirrored({{0, 1.14},
                              {0.65, 1.02},
                              {1.04, 0.6},
                              {1.1, 0.0},
                              {1.02, -0.5},
                              {0.85, -0.55},
                              {0.6, -0.2},
                              {0, -0.2}}),
            .hairline =
                {{-1.3, 0.15}, {-0.9, 0.5}, {-0.5, 0.64}, {0, 0.72}, {0.5, 0.64}, {0.9, 0.5}, {1.3, 0.15}},
            .window = 0.98,
            .extra = Extra::Braids};
}

/// Hair variant 7: two space buns on top, tufty fringe.
Style spaceBuns() {
    // The tufts of the fringe come from neighbouring hairline points that jump between 0.54 and
    // about 0.44.
    return {.colour = rgb(0xA88BE6),
            .back = mirrored({{0, 1.14},
                              {0.66, 1.04},
                              {1.06, 0.62},
                              {1.14, 0.0},
                              {1.08, -0.45},
                              {0.86, -0.5},
                              {0.6, -0.2},
                              {0, -0.2}}),
            .hairline = {{-1.3, 0.2},
                         {-0.9, 0.5},
                         {-0.62, 0.54},
                         {-0.42, 0.44},
                         {-0.22, 0.54},
                         {0, 0.45},
                         {0.22, 0.54},
                         {0.42, 0.44},
                         {0.62, 0.54},
                         {0.9, 0.5},
                         {1.3, 0.2}},
            .window = 0.98,
            .extra = Extra::Buns};
}

/// Hair variant 8: long waves with a deep side parting.
Style longSideWaves() {
    // This outline is written out in full because its top point sits at x = 0.12, off the axis, so
    // mirrored() does not fit. Down each side x swings in and out (1.32, 1.22, 1.36, 1.26, 1.38)
    // to make the waves. An edit to one side has to be repeated on the other by hand.
    return {.colour = rgb(0x46BFB0),
            .back = {{0.12, 1.17},   {0.66, 1.06},   {1.06, 0.66},   {1.2, 0.0},     {1.32, -0.5},
                     {1.22, -0.95},  {1.36, -1.45},  {1.26, -1.95},  {1.38, -2.35},  {0.96, -2.32},
                     {0.98, -1.9},   {0.86, -1.45},  {0.92, -1.0},   {0.64, -0.8},   {0.3, -0.5},
                     {-0.3, -0.5},   {-0.64, -0.8},  {-0.92, -1.0},  {-0.86, -1.45}, {-0.98, -1.9},
                     {-0.96, -2.32}, {-1.38, -2.35}, {-1.26, -1.95}, {-1.36, -1.45}, {-1.22, -0.95},
                     {-1.32, -0.5},  {-1.2, 0.0},    {-1.06, 0.66},  {-0.6, 1.08}},
            .hairline = {{-1.3, 0.0},
                         {-0.95, 0.34},
                         {-0.62, 0.5},
                         {-0.3, 0.62},
                         {0.05, 0.8},
                         {0.3, 0.76},
                         {0.7, 0.64},
                         {1.0, 0.45},
                         {1.3, 0.1}},
            .window = 0.95,
            .extra = Extra::None};
}

/// Hair variant 9: short pixie cut.
Style pixieCut() {
    // The lowest point is -0.22, the shortest back of all the styles, and the window of 1.0 leaves
    // the face at its full width. The uneven hairline goes with the spikes that extrasBehind adds
    // at the crown.
    return {.colour = rgb(0xC08450),
            .back = mirrored({{0, 1.1},
                              {0.62, 1.0},
                              {1.02, 0.62},
                              {1.08, 0.1},
                              {1.04, -0.22},
                              {0.92, -0.14},
                              {0.6, 0.0},
                              {0, 0.0}}),
            .hairline = {{-1.3, 0.3},
                         {-0.9, 0.56},
                         {-0.62, 0.6},
                         {-0.38, 0.5},
                         {-0.12, 0.62},
                         {0.14, 0.55},
                         {0.4, 0.66},
                         {0.7, 0.64},
                         {1.0, 0.5},
                         {1.3, 0.25}},
            .window = 1.0,
            .extra = Extra::Tufts};
}

/// Hair variant 10: low side ponytail with a big bow.
Style lowSidePonytail() {
    // Back and hairline are symmetric; the one-sided look comes entirely from the ponytail and
    // bow, both at negative x.
    return {.colour = rgb(0x6DB3F2),
            .back = mirrored({{0, 1.14},
                              {0.66, 1.02},
                              {1.04, 0.6},
                              {1.1, 0.0},
                              {1.02, -0.45},
                              {0.82, -0.42},
                              {0.55, -0.1},
                              {0, -0.1}}),
            .hairline =
                {{-1.3, 0.25}, {-0.9, 0.52}, {-0.5, 0.6}, {0, 0.62}, {0.5, 0.6}, {0.9, 0.52}, {1.3, 0.25}},
            .window = 0.98,
            .extra = Extra::SidePony};
}

/// The styles in the order of the hair variants.
const std::vector<Style>& styles() {
    // Built on the first call and kept for the life of the program, so references into it stay
    // valid. The position in the list is the variant minus 1, and the number of entries must equal
    // HairArt::kStyles, because the callers wrap their index by that constant and not by the size
    // of this vector.
    static const std::vector<Style> kStyles = {
        longStraight(), bobWithBangs(), highPigtails(),  highPonytail(), cloudOfCurls(),
        twoBraids(),    spaceBuns(),    longSideWaves(), pixieCut(),     lowSidePonytail(),
    };
    return kStyles;
}

// Outline width in head units, so it grows with the head: 0.028 * 80 = 2.24 on a head with r = 80
// and 5.6 with r = 200.
constexpr double kLine = 0.028;
// Mostly transparent white, so the hair colour shows through and one sheen suits every style.
constexpr Colour kSheen{1.0, 1.0, 1.0, 0.3};

// Shared by the main shape and the loose pieces so that their outlines match where they meet.
void flatHair(cairo_t* cr, const Colour& c) {
    Draw::fillStroke(cr, c, c.darker(0.35), kLine);
}

// Expects the caller to have clipped to the back outline, since the strands are placed without
// regard to the style's shape. A larger length moves their lower ends further down.
void strandsOn(cairo_t* cr, const Colour& c, double length) {
    // A few soft strands from the crown and a gleam, in the hair's own darker and lighter tones.
    cairo_new_path(cr);
    for (int side = -1; side <= 1; side += 2) {
        // Each strand starts at the crown and ends further out and lower than the one before: with
        // length 1 the ends are at y = -0.4, -0.65 and -0.9.
        for (int i = 0; i < 3; ++i) {
            const double a = 0.25 + 0.22 * i;
            cairo_move_to(cr, side * 0.08, 1.06);
            cairo_curve_to(cr, side * (0.3 + a), 1.0 - 0.1 * i, side * (0.8 + 0.1 * i), 0.6 - 0.2 * i,
                           side * (0.92 + 0.06 * i), -0.1 - length * (0.3 + 0.25 * i));
        }
    }
    Draw::stroke(cr, c.darker(0.22), kLine * 0.9);
    // A soft sheen across the crown: a crescent thinning at both ends.
    constexpr double kFrom = 58.0 * std::numbers::pi / 180.0;
    constexpr double kTo = 118.0 * std::numbers::pi / 180.0;
    constexpr int kSteps = 16;
    // Starting a sub-path leaves no current point, so the first cairo_line_to acts as a move and
    // no stray line leads into the crescent.
    cairo_new_sub_path(cr);
    for (int i = 0; i <= kSteps; ++i) {
        const double a = kFrom + (kTo - kFrom) * i / kSteps;
        cairo_line_to(cr, 0.94 * std::cos(a), 0.12 + 0.94 * std::sin(a));
    }
    // The way back runs in the opposite direction on a smaller radius. The sine is 0 at both ends,
    // where the two edges meet at 0.94, and 1 at i = 8, where the radius is 0.85 and the sheen is
    // thickest.
    for (int i = kSteps; i >= 0; --i) {
        const double a = kFrom + (kTo - kFrom) * i / kSteps;
        const double r = 0.94 - 0.09 * std::sin(std::numbers::pi * i / kSteps);
        cairo_line_to(cr, r * std::cos(a), 0.12 + r * std::sin(a));
    }
    cairo_close_path(cr);
    Draw::fill(cr, kSheen);
}

void bobble(cairo_t* cr, double x, double y, const Colour& c) {
    Draw::circle(cr, x, y, 0.1);
    Draw::flat(cr, c, kLine);
    Draw::gleam(cr, x - 0.03, y + 0.03, 0.035, 0.025);
}

// Drawn around its own knot at the origin in units of s, so size and tilt need no changes to the
// coordinates. Positive degrees turn it from +x towards +y.
void bow(cairo_t* cr, double x, double y, double s, const Colour& c, double degrees) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * std::numbers::pi / 180.0);
    cairo_scale(cr, s, s);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.0, 0.0);
        cairo_curve_to(cr, side * 0.5, 0.55, side * 1.0, 0.45, side * 1.0, 0.0);
        cairo_curve_to(cr, side * 1.0, -0.45, side * 0.5, -0.55, 0.0, 0.0);
        cairo_close_path(cr);
        // The line width is divided by s because the scale above multiplies it again: at s = 0.34
        // it is 0.082 here and 0.028 in head units, like the other outlines.
        Draw::fillStroke(cr, c, c.darker(0.3), kLine / s);
        cairo_new_path(cr);
        cairo_move_to(cr, side * 0.1, -0.1);
        cairo_curve_to(cr, side * 0.3, -0.6, side * 0.45, -0.8, side * 0.55, -0.95);
        Draw::stroke(cr, c.darker(0.1), 0.2);
    }
    // The knot comes after both loops and tails to cover the point where they meet.
    Draw::ellipse(cr, 0.0, 0.0, 0.22, 0.25);
    Draw::fillStroke(cr, c.lighter(0.15), c.darker(0.3), kLine / s);
    Draw::gleam(cr, -0.5, 0.2, 0.15, 0.08, 30.0);
    Draw::gleam(cr, 0.5, 0.2, 0.15, 0.08, -30.0);
    cairo_restore(cr);
}

// Side is -1 or 1 and multiplies the x positions, placing the braid on the left or the right of
// the head.
void braid(cairo_t* cr, double side, const Colour& c) {
    // Plaited segments down over the shoulder, ending in a tie and a tuft.
    const int kSegments = 6;
    for (int i = 0; i < kSegments; ++i) {
        // Centres are 0.29 apart while each segment is about 0.4 tall, so each one overlaps the
        // one before it. Opposite shifts and tilts on odd and even segments give the plaited look,
        // and the width shrinks from 0.17 to 0.13 towards the end.
        const double y = -0.15 - 0.29 * i;
        const double x = side * (1.04 + 0.03 * std::sin(i * 1.3));
        Draw::ellipse(cr, x + side * ((i % 2) ? 0.05 : -0.05), y, 0.17 - 0.008 * i, 0.2,
                      (i % 2) ? 28.0 : -28.0);
        flatHair(cr, c);
    }
    // With six segments this is -1.77, just below the last centre at -1.6, so the tie follows if
    // kSegments changes. The tuft is painted first and the tie then covers the joint.
    const double tieY = -0.15 - 0.29 * kSegments + 0.12;
    Draw::drop(cr, side * 1.05, tieY - 0.34, 0.13, 180.0);
    flatHair(cr, c);
    Draw::roundRect(cr, side * 1.05, tieY - 0.02, 0.24, 0.09, 0.04);
    Draw::flat(cr, palette::kLilac, kLine);
}

// Runs before the main shape is painted, so the back outline hides the roots of these pieces. They
// lie in the same group and are therefore also cut away inside the face window.
void extrasBehind(cairo_t* cr, const Style& s) {
    const Colour& c = s.colour;
    switch (s.extra) {
    case Extra::Pigtails:
        for (int side = -1; side <= 1; side += 2) {
            Draw::smoothClosed(cr, {{side * 0.9, 0.82},
                                    {side * 1.22, 0.9},
                                    {side * 1.42, 0.5},
                                    {side * 1.43, -0.15},
                                    {side * 1.32, -0.72},
                                    {side * 1.2, -0.35},
                                    {side * 1.12, 0.2},
                                    {side * 1.0, 0.52}});
            flatHair(cr, c);
            cairo_new_path(cr);
            cairo_move_to(cr, side * 1.18, 0.7);
            cairo_curve_to(cr, side * 1.36, 0.3, side * 1.36, -0.1, side * 1.3, -0.5);
            Draw::stroke(cr, c.darker(0.22), kLine * 0.9);
        }
        break;
    case Extra::Ponytail:
        Draw::smoothClosed(cr, {{0.42, 1.06},
                                {0.78, 1.46},
                                {1.22, 1.46},
                                {1.42, 1.0},
                                {1.45, 0.2},
                                {1.38, -0.7},
                                {1.24, -1.32},
                                {1.14, -0.6},
                                {1.15, 0.3},
                                {1.08, 0.9},
                                {0.8, 1.14}});
        flatHair(cr, c);
        cairo_new_path(cr);
        cairo_move_to(cr, 0.9, 1.35);
        cairo_curve_to(cr, 1.3, 1.2, 1.32, 0.3, 1.28, -0.6);
        Draw::stroke(cr, c.darker(0.22), kLine * 0.9);
        break;
    case Extra::Buns:
        for (int side = -1; side <= 1; side += 2) {
            // The circle reaches down to 1.17 - 0.34 = 0.83, below the top of the back outline, so
            // the bun looks seated in the hair. The open arc inside it suggests a coil.
            Draw::circle(cr, side * 0.66, 1.17, 0.34);
            flatHair(cr, c);
            cairo_new_path(cr);
            cairo_arc(cr, side * 0.66, 1.17, 0.2, 0.3, 4.2);
            Draw::stroke(cr, c.darker(0.22), kLine * 0.9);
        }
        break;
    case Extra::SidePony:
        Draw::smoothClosed(cr, {{-0.8, -0.15},
                                {-1.22, -0.3},
                                {-1.42, -0.9},
                                {-1.36, -1.6},
                                {-1.12, -2.05},
                                {-1.06, -1.5},
                                {-0.96, -0.9},
                                {-0.82, -0.5}});
        flatHair(cr, c);
        cairo_new_path(cr);
        cairo_move_to(cr, -1.1, -0.45);
        cairo_curve_to(cr, -1.3, -0.9, -1.28, -1.4, -1.16, -1.85);
        Draw::stroke(cr, c.darker(0.22), kLine * 0.9);
        break;
    case Extra::Tufts:
        // Four spikes whose bases at y = 1.0 sit around the crown's edge. Their tips lean further
        // right and get lower with i: the first is at (-0.39, 1.3), the last at (0.63, 1.21).
        for (int i = 0; i < 4; ++i) {
            const double x = -0.45 + 0.3 * i;
            Draw::polygon(cr, {{x - 0.14, 1.0}, {x + 0.06 + 0.04 * i, 1.3 - 0.03 * i}, {x + 0.16, 1.0}});
            flatHair(cr, c);
        }
        break;
    default:
        break;
    }
}

// Runs after the group has been painted, so these pieces cover the joints of the pieces behind and
// are not affected by the cleared face.
void extrasInFront(cairo_t* cr, const Style& s) {
    switch (s.extra) {
    case Extra::Pigtails:
        bobble(cr, -1.02, 0.8, palette::kHotPink);
        bobble(cr, 1.02, 0.8, palette::kHotPink);
        break;
    case Extra::Ponytail:
        Draw::roundRect(cr, 0.66, 1.18, 0.22, 0.14, 0.06);
        Draw::flat(cr, palette::kMint, kLine);
        break;
    case Extra::Braids:
        braid(cr, -1.0, s.colour);
        braid(cr, 1.0, s.colour);
        break;
    case Extra::Buns:
        Draw::star(cr, 0.42, 1.0, 0.1, 0.045, 5);
        Draw::flat(cr, palette::kLemon, kLine);
        break;
    case Extra::SidePony:
        bow(cr, -0.92, -0.22, 0.34, palette::kHotPink, -15.0);
        break;
    default:
        break;
    }
}

} // namespace

// Uses the same index rule as draw, so the colour matches the drawn style. Variants count from 1
// and must not be lower, because the remainder of a negative number stays negative; 11 wraps round
// to the first style.
Colour HairArt::colour(int variant) {
    return styles()[static_cast<std::size_t>((variant - 1) % kStyles)].colour;
}

void HairArt::draw(cairo_t* cr, const layout::Head& h, int variant) {
    const Style& s = styles()[static_cast<std::size_t>((variant - 1) % kStyles)];
    cairo_save(cr);
    // Translation comes before scaling so that h.x and h.y are taken in the caller's units; from
    // here on 1 means the head's half width.
    cairo_translate(cr, h.x, h.y);
    cairo_scale(cr, h.r, h.r);

    // The hair goes to a temporary surface first. Clearing the face directly on the target would
    // also erase the face that is already painted there.
    cairo_push_group(cr);
    extrasBehind(cr, s);
    Draw::smoothClosed(cr, s.back, 0.9);
    flatHair(cr, s.colour);
    cairo_save(cr);
    // The same points and the same last argument as for the filled shape make the clip match it
    // exactly, so strands and sheen cannot spill outside the hair.
    Draw::smoothClosed(cr, s.back, 0.9);
    cairo_clip(cr);
    const double length = s.back.size() > 12 ? 1.0 : 0.3;
    strandsOn(cr, s.colour, length);
    cairo_restore(cr);
    // Clear the face: everything inside the face's outline below the hairline.
    cairo_save(cr);
    // The inner save limits the horizontal scaling to building the path. Cairo stores path points
    // already transformed and does not keep the path in the saved state, so the narrowed outline
    // survives the restore and can be used for the clip.
    cairo_save(cr);
    cairo_scale(cr, s.window, 1.0);
    CharacterArt::faceOutline(cr, layout::Head{0.0, 0.0, 1.0}, 0.98, 1.05);
    cairo_restore(cr);
    cairo_clip(cr);
    // The hairline runs left to right and is closed far below the chin, which makes a region of
    // everything under the fringe. Together with the clip, only the part inside the face outline
    // is cleared.
    Draw::smoothOpen(cr, s.hairline, 0.6);
    cairo_line_to(cr, 1.5, -3.0);
    cairo_line_to(cr, -1.5, -3.0);
    cairo_close_path(cr);
    // DEST_OUT removes what is already there in proportion to the source's alpha, so the fill
    // needs alpha 1 for a full cut and its colour does not matter. OVER must be back before the
    // fringe is stroked, or the stroke would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    Draw::fill(cr, Colour{0.0, 0.0, 0.0, 1.0});
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The fringe's edge.
    Draw::smoothOpen(cr, s.hairline, 0.6);
    Draw::stroke(cr, s.colour.darker(0.35), kLine);
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);

    extrasInFront(cr, s);
    cairo_restore(cr);
}

} // namespace lumi::assets
