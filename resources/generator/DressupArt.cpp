/*
 * Draws a dress-up figure and its clothes with cairo, as whole scenes, single layers, variant
 * cards and category buttons. The shapes share one y-up coordinate system built around kX and the
 * shoulder, waist and hip heights, so a garment drawn alone lines up with the figure from body().
 * A category from 1 to 7 and a variant from 1 select a picture, and drawLayer turns that pair into
 * calls to the local painters or the hair and accessory classes. Painters follow one pattern:
 * build a path, then fill or stroke it. Later shapes cover earlier ones, so the order of calls
 * decides what is hidden.
 */
#include "DressupArt.hpp"

#include "AccessoryArt.hpp"
#include "CharacterArt.hpp"
#include "Draw.hpp"
#include "HairArt.hpp"
#include "HomeArt.hpp"
#include "Layout.hpp"
#include "Palette.hpp"
#include "Random.hpp"
#include "SceneryArt.hpp"
#include "UiArt.hpp"

#include <cmath>
#include <numbers>

namespace lumi::assets {

namespace {

using namespace palette;
using layout::kDressHead;
constexpr double kPi = std::numbers::pi;
// Garments, limbs and face are placed as offsets from this x, mostly mirrored by a side of -1 or
// 1. The hand positions are written as absolute numbers instead (262 and 430), so moving the
// figure means changing those too.
constexpr double kX = 345.0; // the figure's centre line
constexpr NeckFrame kNeck{345, 742, 0.42};
// Heights grow upward, so the shoulder (735) is the largest of these three and the hip (505) the
// smallest. Subtracting from one of them moves down the figure.
constexpr double kShoulderY = 735.0;
constexpr double kWaistY = 600.0;
constexpr double kHipY = 505.0;
// Index 0 is the foot at the smaller x and index 1 the one at the larger x. Both body() and
// shoes() read these points, which keeps shoes on the feet when they move.
constexpr layout::Pt kFeet[2] = {{323, 170}, {367, 170}};

// The part of the figure shown on a variant card. The rows whose subject sits on the centre line
// have x equal to kX, so x and y mark the middle of the crop, not a corner.
struct Crop {
    double x;
    double y;
    double w;
};
// Indexed directly by category, which is why row 0 is a filler. For example, category 7 (shoes)
// looks at height 188, just above the feet at 170, in a width of 124.
constexpr Crop kCrops[8] = {{0, 0, 0},      {345, 470, 340}, {345, 800, 240}, {345, 905, 200},
                            {270, 790, 84}, {345, 728, 62},  {572, 599, 112}, {345, 188, 124}};
// Also indexed by category, with a filler at 0. The variant cards and the category button share
// these colours, so a category keeps one tint in both places.
constexpr Colour kTints[8] = {kWhite,        rgb(0xFF9FC8), rgb(0xF6B28A), rgb(0xFFD27A),
                              rgb(0xD7A8F0), rgb(0xA8E6F0), rgb(0xA8E0A0), rgb(0x9FC8F7)};

// Draws a tapering limb as a four-cornered shape from (x0, y0), w0 wide, to (x1, y1), w1 wide. The
// two ends must differ, because the direction is divided by its length. For the arm from (293,
// 722) to (262, 530) the length is about 194.5 and the unit normal about (0.99, -0.16), so with w0
// = 28 the first corner lies near (306.8, 719.8).
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double w0, double w1) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double len = std::hypot(dx, dy);
    const double nx = -dy / len;
    const double ny = dx / len;
    Draw::polygon(cr, {{x0 + nx * w0 / 2, y0 + ny * w0 / 2},
                       {x1 + nx * w1 / 2, y1 + ny * w1 / 2},
                       {x1 - nx * w1 / 2, y1 - ny * w1 / 2},
                       {x0 - nx * w0 / 2, y0 - ny * w0 / 2}});
    // The join is a drawing setting read when the outline is stroked, not part of the path, so it
    // can be set after the polygon is built.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Draw::fillStroke(cr, kSkin, kSkinLine, 2.0);
    // This disc has no outline: it rounds the far end and paints over the inner side of the line
    // across it, so that the hand or foot drawn next joins on softly.
    Draw::circle(cr, x1, y1, w1 / 2.0);
    Draw::fill(cr, kSkin);
}

// Paints from the back forward: limbs, neck, vest, shorts, then the head. The vest covers the tops
// of the arms and the shorts cover the tops of the legs, which start at kHipY (505), inside the
// shorts' span of 466 to 548.
void body(cairo_t* cr) {
    // Legs and feet.
    for (int side = -1; side <= 1; side += 2) {
        // side is -1 or 1, while kFeet is indexed by 0 or 1, hence the conversion. The leg stops
        // at 186 and the foot's ellipse, centred at 172 and 10 high each way, overlaps its rounded
        // end.
        limb(cr, kX + side * 24.0, kHipY, kFeet[side < 0 ? 0 : 1].x, 186.0, 38.0, 24.0);
        Draw::ellipse(cr, kFeet[side < 0 ? 0 : 1].x + side * 3.0, 172.0, 15.0, 10.0);
        Draw::fillStroke(cr, kSkin, kSkinLine, 2.0);
    }
    // Arms, hands a little out from the sides.
    limb(cr, kX - 52.0, 722.0, 262.0, 530.0, 28.0, 20.0);
    // The two arms are not exact mirrors: this hand hangs 85 from the centre line and 4 higher,
    // the other 83. The long sleeves repeat these hand positions and must change with them.
    limb(cr, kX + 52.0, 722.0, 430.0, 534.0, 28.0, 20.0);
    Draw::circle(cr, 262.0, 522.0, 13.5);
    Draw::fillStroke(cr, kSkin, kSkinLine, 2.0);
    Draw::circle(cr, 430.0, 526.0, 13.5);
    Draw::fillStroke(cr, kSkin, kSkinLine, 2.0);
    // Neck and torso in a white vest and pale shorts.
    cairo_rectangle(cr, kX - 14.0, 728.0, 28.0, 40.0);
    // cairo_rectangle adds to whatever path is current, so the neck relies on the hand's
    // fillStroke having left the path empty.
    Draw::fillStroke(cr, kSkin, kSkinLine, 2.0);
    Draw::smoothClosed(cr,
                       {{kX - 56.0, kShoulderY - 4.0},
                        {kX - 30.0, kShoulderY + 2.0},
                        {kX, kShoulderY - 14.0},
                        {kX + 30.0, kShoulderY + 2.0},
                        {kX + 56.0, kShoulderY - 4.0},
                        {kX + 46.0, 660.0},
                        {kX + 42.0, kWaistY},
                        {kX + 48.0, 540.0},
                        {kX - 48.0, 540.0},
                        {kX - 42.0, kWaistY},
                        {kX - 46.0, 660.0}},
                       0.7);
    Draw::fillStroke(cr, kWhite, rgb(0xD8C8E8), 2.5);
    // The upper edge at 548 overlaps the vest's lower edge at 540, so no gap shows between them.
    // The point at (kX, 496) is where the legs part.
    Draw::polygon(cr, {{kX - 50.0, 548.0},
                       {kX + 50.0, 548.0},
                       {kX + 54.0, 466.0},
                       {kX + 4.0, 466.0},
                       {kX, 496.0},
                       {kX - 4.0, 466.0},
                       {kX - 54.0, 466.0}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Draw::fillStroke(cr, rgb(0xBFE3FF), rgb(0x8AB8E0), 2.5);
    // Head.
    CharacterArt::ear(cr, kDressHead, false);
    CharacterArt::ear(cr, kDressHead, true);
    CharacterArt::face(cr, kDressHead, 0.98, 1.0);
    CharacterArt::eye(cr, kX - 30.0, 828.0, 30.0, 24.0, false, true);
    CharacterArt::eye(cr, kX + 30.0, 828.0, 30.0, 24.0, true, true);
    CharacterArt::brow(cr, kX - 30.0, 852.0, 24.0, false, 3.5);
    CharacterArt::brow(cr, kX + 30.0, 852.0, 24.0, true, 3.5);
    CharacterArt::nose(cr, kX, 808.0, 9.0);
    CharacterArt::smile(cr, kX, 787.0, 28.0, true);
    CharacterArt::cheek(cr, kX - 48.0, 800.0, 14.0, 9.0);
    CharacterArt::cheek(cr, kX + 48.0, 800.0, 14.0, 9.0);
}

// ---------------------------------------------------------------- outfits

enum class Skirt { Gown, ALine, Tutu, Trousers, Pleats, Scallop, Mermaid, Coat, Shorts, Flared };
// One row of the wardrobe. The painters take it by const reference, and those needing a variation
// change a copy, so the table itself stays constant.
struct Outfit {
    Colour main;
    Colour accent;
    Skirt skirt;
    // Heights grow upward, so a smaller hem means a longer garment: the gown ends at 226, the tutu
    // at 470.
    double hem;    ///< height of the hem
    double width;  ///< half width at the hem
    bool sleeves;  ///< short puffed or set-in sleeves
    // Tested before the sleeves flag, so a row with both set, such as the coat, gets long sleeves
    // and no puffs.
    bool longArms; ///< sleeves down to the wrists
    int pattern;   ///< 0 none, 1 dots, 2 stars, 3 flowers, 4 stripes, 5 scales
};
// Row order is variant order, starting from 1: variant 1 is the gown and variant 10 the flared
// dress that defaultLook picks. Inserting a row shifts the meaning of the variants after it.
const Outfit kOutfits[10] = {
    {rgb(0xFF9EC4), kGold, Skirt::Gown, 226.0, 148.0, true, false, 2},
    {rgb(0xFFD84A), kWhite, Skirt::ALine, 420.0, 96.0, false, false, 1},
    {rgb(0xC7A6FF), rgb(0xFFB8DA), Skirt::Tutu, 470.0, 116.0, false, false, 0},
    {rgb(0x5A8FD8), rgb(0xFF9EC4), Skirt::Trousers, 200.0, 58.0, true, false, 0},
    {rgb(0x6CCB7A), rgb(0xF0506A), Skirt::Pleats, 430.0, 92.0, true, false, 4},
    {rgb(0x3B4A9A), kGold, Skirt::Scallop, 380.0, 112.0, false, false, 2},
    {rgb(0x3FC0B0), rgb(0x9FF0E0), Skirt::Mermaid, 206.0, 96.0, false, false, 5},
    {rgb(0xFFD23A), rgb(0xF0A020), Skirt::Coat, 396.0, 88.0, true, true, 0},
    {rgb(0xFF9A4A), rgb(0xB8B8C8), Skirt::Shorts, 440.0, 60.0, true, true, 0},
    {rgb(0x8FD3FF), rgb(0xFF9EC4), Skirt::Flared, 392.0, 104.0, true, false, 3},
};

// Slightly wider than the vest in body() so that it covers its sides: 58 against 56 at the
// shoulder, 46 against 42 near the waist. Its lower edge, at 594, overlaps skirts that start at
// kWaistY (600).
void bodice(cairo_t* cr, const Outfit& o) {
    Draw::smoothClosed(cr,
                       {{kX - 58.0, kShoulderY - 2.0},
                        {kX - 26.0, kShoulderY + 4.0},
                        {kX, kShoulderY - 22.0},
                        {kX + 26.0, kShoulderY + 4.0},
                        {kX + 58.0, kShoulderY - 2.0},
                        {kX + 50.0, 660.0},
                        {kX + 46.0, kWaistY - 6.0},
                        {kX - 46.0, kWaistY - 6.0},
                        {kX - 50.0, 660.0}},
                       0.7);
    Draw::flat(cr, o.main, 2.5);
}

// Called with the row from topOf, so the sleeves take the colour of the top and not of the
// trousers or skirt below. A row with neither flag set draws nothing.
void sleeves(cairo_t* cr, const Outfit& o) {
    if (o.longArms) {
        for (int side = -1; side <= 1; side += 2) {
            const double hx = side < 0 ? 262.0 : 430.0;
            // Ten above the ends of the arms in body() (530 and 534), which leaves the hands
            // showing below the cuffs.
            const double hy = side < 0 ? 540.0 : 544.0;
            const double sx = kX + side * 52.0;
            const double dx = hx - sx;
            const double dy = hy - 724.0;
            const double len = std::hypot(dx, dy);
            const double nx = -dy / len;
            const double ny = dx / len;
            // The same construction as limb(), with half widths of 16 and 13 against the arm's 14
            // and 10. That spare cloth of 2 to 3 units hides the skin and its outline.
            Draw::polygon(cr, {{sx + nx * 16.0, 724.0 + ny * 16.0},
                               {hx + nx * 13.0, hy + ny * 13.0},
                               {hx - nx * 13.0, hy - ny * 13.0},
                               {sx - nx * 16.0, 724.0 - ny * 16.0}});
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            Draw::flat(cr, o.main, 2.5);
            Draw::ellipse(cr, hx, hy + 2.0, 14.0, 7.0, side * 20.0);
            Draw::flat(cr, o.accent, 2.0);
        }
    } else if (o.sleeves) {
        for (int side = -1; side <= 1; side += 2) {
            Draw::ellipse(cr, kX + side * 56.0, 712.0, 22.0, 24.0, side * 20.0);
            Draw::flat(cr, o.main.lighter(0.12), 2.5);
        }
    }
}

// Builds a closed path and paints nothing, so the caller must fill or stroke it. This lets
// tutuLayers and shortsLegs reuse an outline with other measures or colours.
void skirtShape(cairo_t* cr, const Outfit& o) {
    const double top = kWaistY;
    const double hw = o.width;
    switch (o.skirt) {
    case Skirt::Gown:
    case Skirt::ALine:
    case Skirt::Flared:
    case Skirt::Coat:
    case Skirt::Pleats: {
        // The coat starts wider, since it hangs over the waist; 46 matches the half width of the
        // bodice's lower edge.
        const double waist = o.skirt == Skirt::Coat ? 52.0 : 46.0;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, kX - waist, top);
        cairo_curve_to(cr, kX - waist - 10.0, top - 60.0, kX - hw, o.hem + 60.0, kX - hw, o.hem);
        // Both control points lie 14 below the hem, so the curve sags by three quarters of that,
        // 10.5, in the middle. gownFrills traces this same curve for its trim, and coatFront ends
        // near its lowest point, so change them together.
        cairo_curve_to(cr, kX - hw * 0.4, o.hem - 14.0, kX + hw * 0.4, o.hem - 14.0, kX + hw, o.hem);
        cairo_curve_to(cr, kX + hw, o.hem + 60.0, kX + waist + 10.0, top - 60.0, kX + waist, top);
        cairo_close_path(cr);
        break;
    }
    case Skirt::Scallop: {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, kX - 46.0, top);
        cairo_line_to(cr, kX - hw, o.hem);
        const int n = 6;
        for (int i = 0; i < n; ++i) {
            // The hem is split into n equal lobes. With a half width of 112 a lobe is about 37.3
            // wide, so the first runs from x = 233 to 270.3. hw is a double, so the division keeps
            // its fraction.
            const double x0 = kX - hw + 2.0 * hw * i / n;
            const double x1 = kX - hw + 2.0 * hw * (i + 1) / n;
            // A lobe starts at the current point, where the last one ended, so the order from left
            // to right matters. Controls 22 below the hem give a sag of 16.5.
            cairo_curve_to(cr, x0, o.hem - 22.0, x1, o.hem - 22.0, x1, o.hem);
        }
        cairo_line_to(cr, kX + 46.0, top);
        cairo_close_path(cr);
        break;
    }
    case Skirt::Tutu: {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, kX - 50.0, kHipY + 30.0);
        const int n = 9;
        // The inclusive bound gives ten points for nine steps, reaching both edges. Even points
        // sit on the hem and odd ones 16 above it: for the tutu, 470 and 486 in turn, which makes
        // the zigzag.
        for (int i = 0; i <= n; ++i) {
            const double x = kX - hw + 2.0 * hw * i / n;
            const double y = (i % 2 == 0) ? o.hem : o.hem + 16.0;
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, kX + 50.0, kHipY + 30.0);
        cairo_close_path(cr);
        break;
    }
    case Skirt::Mermaid: {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, kX - 46.0, top);
        // The heights down to the narrow part at 290, 36 either side of centre, are fixed. The
        // row's hem and width shape just the tail, so the hem has to stay well below 290.
        cairo_curve_to(cr, kX - 56.0, 500.0, kX - 30.0, 330.0, kX - 36.0, 290.0);
        cairo_curve_to(cr, kX - 70.0, 260.0, kX - hw, o.hem + 10.0, kX - hw, o.hem);
        // Here the controls lie above the hem, so the tail's edge arches upward, unlike the
        // sagging hem of the dresses.
        cairo_curve_to(cr, kX - 30.0, o.hem + 18.0, kX + 30.0, o.hem + 18.0, kX + hw, o.hem);
        cairo_curve_to(cr, kX + hw, o.hem + 10.0, kX + 70.0, 260.0, kX + 36.0, 290.0);
        cairo_curve_to(cr, kX + 30.0, 330.0, kX + 56.0, 500.0, kX + 46.0, top);
        cairo_close_path(cr);
        break;
    }
    case Skirt::Trousers:
        // Seven of the nine corners besides the two at the waist describe hips, legs and the fork
        // at 450. The leg widths are fixed; the row supplies the hem, which must be below 450 to
        // leave two separate legs.
        Draw::polygon(cr, {{kX - 50.0, top},
                           {kX + 50.0, top},
                           {kX + 56.0, 470.0},
                           {kX + 48.0, o.hem},
                           {kX + 6.0, o.hem},
                           {kX, 450.0},
                           {kX - 6.0, o.hem},
                           {kX - 48.0, o.hem},
                           {kX - 56.0, 470.0}});
        break;
    case Skirt::Shorts:
        // The fork is at 480 and the hem at 440, so the separate legs are 40 long. A hem above 480
        // would turn the fork upside down.
        Draw::polygon(cr, {{kX - 50.0, top},
                           {kX + 50.0, top},
                           {kX + 58.0, o.hem},
                           {kX + 6.0, o.hem},
                           {kX, 480.0},
                           {kX - 6.0, o.hem},
                           {kX - 58.0, o.hem}});
        break;
    }
}

// Scatters small marks over a box far larger than most garments and leaves trimming to the
// caller's ATOP operator. Called under the normal operator, it would paint the marks beside the
// clothes as well.
void pattern(cairo_t* cr, const Outfit& o, int variant) {
    // The parity of the variant picks one of two strings, so even and odd outfits are given
    // different ones.
    Random rnd(variant % 2 == 0 ? "outfit pattern even" : "outfit pattern odd");
    for (int i = 0; i < 60; ++i) {
        // The x range of 185 to 505 takes in the widest hem, the gown's, which runs from 197 to
        // 493.
        const double x = rnd.range(kX - 160.0, kX + 160.0);
        const double y = rnd.range(190.0, 740.0);
        switch (o.pattern) {
        case 1:
            Draw::circle(cr, x, y, 5.0);
            Draw::fill(cr, o.accent.withAlpha(0.9));
            break;
        case 2:
            Draw::star(cr, x, y, 6.5, 3.0, 5);
            Draw::fill(cr, o.accent.withAlpha(0.9));
            break;
        case 3:
            Draw::flower(cr, x, y, 7.0, 5, 90.0);
            Draw::fill(cr, (i % 2 == 0 ? kWhite : o.accent).withAlpha(0.9));
            break;
        case 5:
            // An arc added to a path with a current point would be joined to it by a line, so the
            // path is cleared first. With y up, angles from pi to 2 pi trace the lower half of the
            // circle, giving a cup-shaped scale.
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 7.0, kPi, 2.0 * kPi);
            Draw::stroke(cr, o.accent.withAlpha(0.8), 2.0);
            break;
        default:
            break;
        }
    }
    // Stripes are regular, so they stay outside the random loop. Eight bars, 7 high and 16 apart,
    // run from 610 to 729, above the waist at 600, so they mark the top and not the skirt. They
    // gather in one path and are filled together.
    if (o.pattern == 4) {
        for (int i = 0; i < 8; ++i) {
            cairo_rectangle(cr, kX - 80.0, 610.0 + 16.0 * i, 160.0, 7.0);
        }
        Draw::fill(cr, o.accent.withAlpha(0.85));
    }
}

/// Two-piece outfits wear a top of their own over the main-coloured bottom.
Outfit topOf(const Outfit& o) {
    // Works on a copy, so the skirt can still be painted from the original row. Shorts pass
    // through unchanged: their top keeps the main colour and shortsLegs recolours the lower half
    // instead.
    Outfit top = o;
    if (o.skirt == Skirt::Trousers) {
        top.main = o.accent;
    } else if (o.skirt == Skirt::Pleats) {
        top.main = kWhite;
        top.accent = o.accent;
    }
    return top;
}

bool isTwoPiece(const Outfit& o) {
    return o.skirt == Skirt::Trousers || o.skirt == Skirt::Pleats || o.skirt == Skirt::Shorts;
}

// Lays two smaller veils over the tutu. From a width of 116 and hem of 470 they become 98 and 480,
// then 80 and 490. Each is 35 percent white, so where both overlap the white builds up to about 58
// percent and the middle looks lightest.
void tutuLayers(cairo_t* cr, const Outfit& o) {
    for (int i = 0; i < 2; ++i) {
        Outfit layer = o;
        layer.width = o.width - 18.0 * (i + 1);
        layer.hem = o.hem + 10.0 * (i + 1);
        skirtShape(cr, layer);
        Draw::fill(cr, kWhite.withAlpha(0.35));
    }
}

void gownFrills(cairo_t* cr, const Outfit& o) {
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        // The second frill is 90 higher and 30 shorter at either end, following the skirt as it
        // narrows. For the gown the ends are at x = 197 and 493 at height 296, then 227 and 463 at
        // height 386.
        cairo_move_to(cr, kX - o.width + 30.0 * i, o.hem + 70.0 + 90.0 * i);
        cairo_curve_to(cr, kX - 40.0, o.hem + 40.0 + 90.0 * i, kX + 40.0, o.hem + 40.0 + 90.0 * i,
                       kX + o.width - 30.0 * i, o.hem + 70.0 + 90.0 * i);
        Draw::stroke(cr, o.main.lighter(0.35), 6.0);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, kX - o.width, o.hem);
    cairo_curve_to(cr, kX - o.width * 0.4, o.hem - 14.0, kX + o.width * 0.4, o.hem - 14.0, kX + o.width,
                   o.hem);
    Draw::stroke(cr, o.accent, 6.0);
}

void pleatLines(cairo_t* cr, const Outfit& o) {
    cairo_new_path(cr);
    // Seven lines fan out from 12 apart at the waist to 26 apart at the hem. The outermost go from
    // 36 to 78 off centre, inside the skirt's half widths of 46 and 92.
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, kX + 12.0 * i, kWaistY - 6.0);
        cairo_line_to(cr, kX + 26.0 * i, o.hem + 6.0);
    }
    Draw::stroke(cr, o.main.darker(0.2), 2.0);
}

// skirtPiece has already filled this outline in the main colour; the same shape is laid over it in
// the accent, so the shorts differ from the top.
void shortsLegs(cairo_t* cr, const Outfit& o) {
    Outfit shorts = o;
    shorts.main = o.accent;
    skirtShape(cr, shorts);
    Draw::flat(cr, o.accent, 2.5);
}

/// The skirt (or trousers, or coat tails) with what its kind adds over the cloth.
void skirtPiece(cairo_t* cr, const Outfit& o) {
    skirtShape(cr, o);
    // The path must be filled before the switch below, because the extras begin paths of their
    // own. The tutu takes the accent, slightly see-through, while its bodice keeps the main
    // colour.
    Draw::flat(cr, o.skirt == Skirt::Tutu ? o.accent.withAlpha(0.9) : o.main, 2.5);
    switch (o.skirt) {
    case Skirt::Tutu:
        tutuLayers(cr, o);
        break;
    case Skirt::Gown:
        gownFrills(cr, o);
        break;
    case Skirt::Pleats:
        pleatLines(cr, o);
        break;
    case Skirt::Shorts:
        shortsLegs(cr, o);
        break;
    default:
        break;
    }
}

/// The bib and straps of the dungarees over the tee.
void dungareeBib(cairo_t* cr, const Outfit& o) {
    // Takes the original row, not the one from topOf, so the bib matches the trousers while the
    // tee beneath has the accent colour.
    Draw::roundRect(cr, kX, 640.0, 60.0, 70.0, 8.0);
    Draw::flat(cr, o.main, 2.5);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, kX + side * 26.0, 672.0);
        cairo_line_to(cr, kX + side * 34.0, kShoulderY - 2.0);
        Draw::stroke(cr, o.main.darker(0.1), 9.0);
        // Drawn after the strap so that the button sits over its lower end, 4 units above where
        // the strap begins.
        Draw::circle(cr, kX + side * 26.0, 668.0, 4.5);
        Draw::fill(cr, kGold);
    }
    Draw::heart(cr, kX, 640.0, 18.0);
    Draw::fill(cr, o.accent);
}

/// The coat's front edge, buttons and collar.
void coatFront(cairo_t* cr, const Outfit& o) {
    cairo_new_path(cr);
    cairo_move_to(cr, kX, kShoulderY - 20.0);
    // The hem sags 10.5 at the centre, so ending 10 below its nominal height brings the line
    // almost exactly to the cloth's edge.
    cairo_line_to(cr, kX, o.hem - 10.0);
    Draw::stroke(cr, o.accent, 3.0);
    for (int i = 0; i < 4; ++i) {
        Draw::circle(cr, kX + 10.0, 680.0 - 70.0 * i, 5.5);
        Draw::flat(cr, kRed, 1.5);
    }
    // The collar comes last because it has to cover the top of the front edge.
    Draw::smoothClosed(cr,
                       {{kX - 60.0, kShoulderY + 4.0},
                        {kX, kShoulderY - 30.0},
                        {kX + 60.0, kShoulderY + 4.0},
                        {kX, kShoulderY - 6.0}},
                       0.8);
    Draw::flat(cr, o.accent, 2.5);
}

/// The waistband and stripes of the sports top worn with shorts.
void sportsTop(cairo_t* cr, const Outfit& o) {
    Draw::roundRect(cr, kX, 596.0, 70.0, 36.0, 12.0);
    Draw::flat(cr, o.main.darker(0.08), 2.5);
    cairo_new_path(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, kX + side * 10.0, kShoulderY - 18.0);
        cairo_line_to(cr, kX + side * 14.0, 680.0);
    }
    Draw::stroke(cr, kWhite, 3.0);
}

/// The sash at the waist of the dresses.
void waistSash(cairo_t* cr, const Outfit& o) {
    // Spans 593 to 607 and 48 either side of centre, which hides the seam where the bodice (down
    // to 594) overlaps the skirt (from 600).
    Draw::roundRect(cr, kX, kWaistY, 96.0, 14.0, 7.0);
    // The A-line row has a white accent, already used for its dots, so its sash gets a colour of
    // its own.
    Draw::flat(cr, o.skirt == Skirt::ALine ? kHotPink : o.accent, 2.0);
    if (o.skirt == Skirt::Flared) {
        Draw::flower(cr, kX + 34.0, kWaistY, 11.0, 5, 90.0);
        Draw::flat(cr, kWhite, 1.5);
    }
}

/// What each kind of outfit adds over its bodice.
void bodiceDetails(cairo_t* cr, const Outfit& o) {
    // Called after the bodice, since these parts lie on top of it. Tutu, pleats and mermaid fall
    // to the default and add nothing.
    switch (o.skirt) {
    case Skirt::Trousers:
        dungareeBib(cr, o);
        break;
    case Skirt::Coat:
        coatFront(cr, o);
        break;
    case Skirt::Shorts:
        sportsTop(cr, o);
        break;
    case Skirt::Flared:
    case Skirt::Gown:
    case Skirt::Scallop:
    case Skirt::ALine:
        waistSash(cr, o);
        break;
    default:
        break;
    }
}

void outfit(cairo_t* cr, int variant) {
    // Variants count from 1 and rows from 0. Variant 10 gives row 9, and 11 would wrap round to
    // row 0. The variant must be at least 1, because in C++ the remainder of -1 is -1.
    const Outfit& o = kOutfits[(variant - 1) % 10];
    const Outfit top = topOf(o);
    // The clothes are painted on a temporary layer that starts out transparent. That is what lets
    // the ATOP step tell cloth from everything else: painted directly, the pattern would also land
    // on the body and background.
    cairo_push_group(cr);
    // The skirt goes first so that the bodice overlaps its waist, and the sleeves come before the
    // bodice so that it covers their inner edges.
    skirtPiece(cr, o);
    sleeves(cr, top);
    bodice(cr, isTwoPiece(o) ? top : o);
    bodiceDetails(cr, o);
    // The pattern, kept to the cloth.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    pattern(cr, o, variant);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Ends the group begun above and makes it the source for the paint that follows. Push and pop
    // must stay paired, so an early return between them would leave later drawing inside the
    // group.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// ---------------------------------------------------------------- items beside the figure

/// A pink handbag with a heart.
void handbag(cairo_t* cr, double x, double y) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y + 4.0, 22.0, 0.0, kPi);
    Draw::stroke(cr, kHotPink.darker(0.3), 6.0);
    Draw::roundRect(cr, x, y - 26.0, 70.0, 56.0, 14.0);
    Draw::flat(cr, kHotPink, 3.0);
    Draw::heart(cr, x, y - 24.0, 20.0);
    Draw::fill(cr, kWhite);
}

/// A heart balloon on its string.
void heartBalloon(cairo_t* cr, double x, double y) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + 12.0);
    cairo_curve_to(cr, x - 14.0, y - 20.0, x + 14.0, y - 40.0, x - 4.0, y - 72.0);
    Draw::stroke(cr, kInk, 2.0);
    Draw::heart(cr, x, y + 40.0, 66.0);
    Draw::flat(cr, kRed, 3.0);
    Draw::gleam(cr, x - 12.0, y + 52.0, 8.0, 5.0);
}

/// A teddy bear.
void teddyBear(cairo_t* cr, double x, double y) {
    const Colour fur = rgb(0xC8895A);
    Draw::ellipse(cr, x, y - 36.0, 28.0, 32.0);
    Draw::flat(cr, fur, 3.0);
    // Ears and feet are drawn after the body and before the head. The feet therefore sit in front,
    // while the head, of radius 26, covers the inner part of ears centred about 29.7 from its
    // middle.
    for (int s = -1; s <= 1; s += 2) {
        Draw::circle(cr, x + s * 22.0, y + 34.0, 10.0);
        Draw::flat(cr, fur, 3.0);
        Draw::circle(cr, x + s * 20.0, y - 64.0, 10.0);
        Draw::flat(cr, fur, 3.0);
    }
    Draw::circle(cr, x, y + 14.0, 26.0);
    Draw::flat(cr, fur, 3.0);
    Draw::ellipse(cr, x, y + 6.0, 11.0, 8.0);
    Draw::fill(cr, rgb(0xF2D2A6));
    Draw::circle(cr, x, y + 9.0, 3.5);
    Draw::fill(cr, kPupil);
    Draw::circle(cr, x - 9.0, y + 20.0, 3.0);
    Draw::fill(cr, kPupil);
    Draw::circle(cr, x + 9.0, y + 20.0, 3.0);
    Draw::fill(cr, kPupil);
    Draw::heart(cr, x, y - 34.0, 16.0);
    Draw::fill(cr, kRed);
}

/// An open striped umbrella.
void stripedUmbrella(cairo_t* cr, double x, double y) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + 30.0);
    cairo_line_to(cr, x, y - 58.0);
    // The arc starts at angle pi, the point (x, y - 58) where the shaft ends, so the line runs
    // smoothly into the lower half circle that forms the hook.
    cairo_arc(cr, x + 8.0, y - 58.0, 8.0, kPi, 2.0 * kPi);
    Draw::stroke(cr, kInk, 4.0);
    const double top = y + 62.0;
    const double rim = y + 22.0;
    for (int i = 0; i < 4; ++i) {
        // Four panels of 18.5 span x - 37 to x + 37. A panel's right side uses the same control
        // points as the next one's left side, so neighbours meet without gaps. The shaft reaches 8
        // above the rim and is covered by the canopy.
        const double x0 = x - 37.0 + 18.5 * i;
        const double x1 = x0 + 18.5;
        cairo_new_path(cr);
        cairo_move_to(cr, x, top);
        cairo_curve_to(cr, x0 + (x - x0) * 0.4, top - 4.0, x0, rim + 16.0, x0, rim);
        cairo_curve_to(cr, x0 + 5.0, rim + 8.0, x1 - 5.0, rim + 8.0, x1, rim);
        cairo_curve_to(cr, x1, rim + 16.0, x1 + (x - x1) * 0.4, top - 4.0, x, top);
        cairo_close_path(cr);
        Draw::flat(cr, i % 2 == 0 ? kHotPink : kWhite, 2.5);
    }
    Draw::circle(cr, x, top + 2.0, 4.0);
    Draw::fill(cr, kInk);
}

/// A bouquet of five flowers.
void flowerBouquet(cairo_t* cr, double x, double y) {
    Draw::polygon(cr, {{x - 20.0, y + 6.0}, {x + 20.0, y + 6.0}, {x + 4.0, y - 64.0}, {x - 4.0, y - 64.0}});
    Draw::flat(cr, kMint, 2.5);
    for (int i = 0; i < 5; ++i) {
        // The angles run from 27 to 153 degrees in steps of 31.5, evenly about the vertical; the
        // third is 90 degrees, straight above the middle at y + 44. The colour list needs as many
        // entries as the loop has turns.
        const double a = kPi * (0.15 + 0.175 * i);
        const Colour petals[] = {kHotPink, kLemon, kLilac, kCoral, kSky};
        const double fx = x + 26.0 * std::cos(a);
        const double fy = y + 14.0 + 30.0 * std::sin(a);
        Draw::flower(cr, fx, fy, 13.0, 5, 90.0);
        Draw::flat(cr, petals[i], 2.0);
        Draw::circle(cr, fx, fy, 4.0);
        Draw::fill(cr, kGold);
    }
    Draw::roundRect(cr, x, y - 12.0, 30.0, 10.0, 5.0);
    Draw::flat(cr, kHotPink, 2.0);
}

/// A star wand.
void starWand(cairo_t* cr, double x, double y) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 16.0, y - 66.0);
    cairo_line_to(cr, x + 4.0, y + 20.0);
    Draw::stroke(cr, kBlue.darker(0.3), 8.0);
    // The same line is stroked again, narrower: white 5 wide over dark 8 wide leaves a rim of 1.5
    // on both sides.
    cairo_new_path(cr);
    cairo_move_to(cr, x - 16.0, y - 66.0);
    cairo_line_to(cr, x + 4.0, y + 20.0);
    Draw::stroke(cr, kWhite, 5.0);
    Draw::star(cr, x + 8.0, y + 36.0, 30.0, 14.0, 5);
    Draw::flat(cr, kSky, 3.0);
    Draw::twinkle(cr, x - 22.0, y + 52.0, 8.0);
    Draw::fill(cr, kWhite);
    Draw::twinkle(cr, x + 30.0, y + 64.0, 6.0);
    Draw::fill(cr, kWhite);
}

/// The puppy from the home screen, come along.
void puppyAlong(cairo_t* cr, double x, double y) {
    // The puppy is drawn in its own coordinates, so the origin is moved and scaled for it. The
    // restore keeps this from affecting later layers.
    cairo_save(cr);
    cairo_translate(cr, x, y - 20.0);
    cairo_scale(cr, 0.46, 0.46);
    HomeArt::drawFriend(cr, HomeArt::Friend::Puppy, true);
    cairo_restore(cr);
}

/// An ice cream cone of three scoops.
void iceCreamCone(cairo_t* cr, double x, double y) {
    Draw::polygon(cr, {{x - 22.0, y + 4.0}, {x + 22.0, y + 4.0}, {x, y - 66.0}});
    Draw::flat(cr, rgb(0xF2C27A), 2.5);
    cairo_new_path(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, x + 14.0 * i - 8.0, y + 2.0);
        cairo_line_to(cr, x + 14.0 * i + 8.0, y - 20.0);
    }
    Draw::stroke(cr, rgb(0xD89A4A), 2.0);
    Draw::circle(cr, x - 10.0, y + 16.0, 18.0);
    Draw::flat(cr, kPink, 2.5);
    Draw::circle(cr, x + 12.0, y + 18.0, 17.0);
    Draw::flat(cr, kMint, 2.5);
    // The upper scoop follows the two lower ones so that it rests over them, and the cherry comes
    // last.
    Draw::circle(cr, x, y + 40.0, 18.0);
    Draw::flat(cr, kLemon, 2.5);
    Draw::circle(cr, x + 2.0, y + 62.0, 6.0);
    Draw::flat(cr, kRed, 2.0);
}

/// A gift box with a bow.
void giftBox(cairo_t* cr, double x, double y) {
    Draw::roundRect(cr, x, y - 24.0, 64.0, 54.0, 6.0);
    Draw::flat(cr, kSky, 3.0);
    Draw::roundRect(cr, x, y + 6.0, 72.0, 16.0, 5.0);
    Draw::flat(cr, kSky.lighter(0.2), 3.0);
    // Runs from y - 51, the bottom of the box, to y + 14, the top of the lid, so it has to follow
    // both.
    cairo_rectangle(cr, x - 6.0, y - 51.0, 12.0, 65.0);
    Draw::fill(cr, kHotPink);
    for (int s = -1; s <= 1; s += 2) {
        Draw::ellipse(cr, x + s * 14.0, y + 22.0, 14.0, 9.0, s * -25.0);
        Draw::flat(cr, kHotPink, 2.5);
    }
}

/// A swirl lollipop.
void swirlLollipop(cairo_t* cr, double x, double y) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - 68.0);
    cairo_line_to(cr, x, y + 8.0);
    Draw::stroke(cr, kWhite.darker(0.15), 6.0);
    Draw::circle(cr, x, y + 30.0, 36.0);
    Draw::flat(cr, kWhite, 3.0);
    cairo_new_path(cr);
    for (int i = 0; i < 60; ++i) {
        // The spiral makes about three turns and ends at a radius of 33.45; with half the stroke
        // added it just reaches the sweet's radius of 36. Turns lie about 10.8 apart, so a stroke
        // of 6 leaves a white band of about 4.8 between them.
        const double a = i * 0.32;
        const double r = 1.0 + i * 0.55;
        if (i == 0) {
            cairo_move_to(cr, x + r * std::cos(a), y + 30.0 + r * std::sin(a));
        } else {
            cairo_line_to(cr, x + r * std::cos(a), y + 30.0 + r * std::sin(a));
        }
    }
    Draw::stroke(cr, kHotPink, 6.0);
}

// Places the chosen item at the worn position of category 6. Any variant outside 1 to 9, including
// 0, gives the lollipop, so leaving the item out means not calling this at all.
void itemBeside(cairo_t* cr, int variant) {
    const double x = layout::kDressWorn[6].x;
    const double y = layout::kDressWorn[6].y;
    switch (variant) {
    case 1:
        handbag(cr, x, y);
        break;
    case 2:
        heartBalloon(cr, x, y);
        break;
    case 3:
        teddyBear(cr, x, y);
        break;
    case 4:
        stripedUmbrella(cr, x, y);
        break;
    case 5:
        flowerBouquet(cr, x, y);
        break;
    case 6:
        starWand(cr, x, y);
        break;
    case 7:
        puppyAlong(cr, x, y);
        break;
    case 8:
        iceCreamCone(cr, x, y);
        break;
    case 9:
        giftBox(cr, x, y);
        break;
    default:
        swirlLollipop(cr, x, y);
        break;
    }
}

// ---------------------------------------------------------------- shoes
// Each shoe is drawn at (x, y) with `toe` -1 on the left foot and 1 on the right: the toes point
// outward a little.

/// A ballet flat with a bow.
void balletFlat(cairo_t* cr, double x, double y, double toe) {
    Draw::ellipse(cr, x + toe * 4.0, y, 20.0, 11.0);
    Draw::flat(cr, kPink, 2.5);
    Draw::ellipse(cr, x + toe * 6.0, y + 4.0, 5.0, 3.0);
    Draw::fill(cr, kHotPink);
}

/// A red sneaker.
void sneaker(cairo_t* cr, double x, double y, double toe) {
    // Multiplying the x offsets by toe mirrors the outline, so one list of points serves both
    // feet.
    Draw::smoothClosed(cr,
                       {{x - toe * 16.0, y - 8.0},
                        {x + toe * 24.0, y - 8.0},
                        {x + toe * 22.0, y + 6.0},
                        {x, y + 16.0},
                        {x - toe * 16.0, y + 14.0}},
                       0.7);
    Draw::flat(cr, kRed, 2.5);
    cairo_rectangle(cr, x - 18.0, y - 11.0, 42.0, 6.0);
    Draw::fill(cr, kWhite);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, x - 4.0 + 5.0 * i * toe, y + 12.0 - 2.0 * i);
        cairo_line_to(cr, x + 4.0 + 5.0 * i * toe, y + 10.0 - 2.0 * i);
    }
    Draw::stroke(cr, kWhite, 2.0);
}

/// A brown boot up the leg.
void brownBoot(cairo_t* cr, double x, double y, double toe) {
    Draw::roundRect(cr, x, y + 26.0, 28.0, 50.0, 8.0);
    Draw::flat(cr, rgb(0xA8683A), 2.5);
    // The foot covers the lower end of the shaft, and the cuff comes last to cover its upper edge.
    Draw::ellipse(cr, x + toe * 8.0, y, 22.0, 11.0);
    Draw::flat(cr, rgb(0xA8683A), 2.5);
    Draw::roundRect(cr, x, y + 48.0, 32.0, 10.0, 5.0);
    Draw::flat(cr, kCream, 2.0);
}

/// A yellow rain boot.
void rainBoot(cairo_t* cr, double x, double y, double toe) {
    Draw::roundRect(cr, x, y + 22.0, 30.0, 44.0, 6.0);
    Draw::flat(cr, kLemon, 2.5);
    Draw::ellipse(cr, x + toe * 8.0, y, 22.0, 12.0);
    Draw::flat(cr, kLemon, 2.5);
    Draw::circle(cr, x, y + 24.0, 5.0);
    Draw::fill(cr, kSky);
}

/// A purple sandal.
void sandal(cairo_t* cr, double x, double y, double toe) {
    Draw::ellipse(cr, x + toe * 4.0, y - 3.0, 20.0, 8.0);
    Draw::flat(cr, kPurple, 2.0);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 10.0, y + 2.0);
    cairo_line_to(cr, x + 12.0 * toe + 2.0, y + 8.0);
    cairo_move_to(cr, x + 10.0, y + 2.0);
    cairo_line_to(cr, x - 2.0, y + 10.0);
    Draw::stroke(cr, kPurple, 4.0);
    Draw::flower(cr, x + toe * 8.0, y + 6.0, 5.0, 5, 90.0);
    Draw::fill(cr, kLemon);
}

/// A black Mary Jane with a sock.
void maryJane(cairo_t* cr, double x, double y, double toe) {
    // The sock is painted first so that the shoe and its strap lie over it.
    Draw::roundRect(cr, x, y + 16.0, 22.0, 22.0, 6.0);
    Draw::flat(cr, kWhite, 2.0);
    Draw::ellipse(cr, x + toe * 5.0, y, 20.0, 11.0);
    Draw::flat(cr, rgb(0x3A2A4A), 2.5);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 12.0, y + 6.0);
    cairo_line_to(cr, x + 12.0, y + 6.0);
    Draw::stroke(cr, rgb(0x3A2A4A), 4.0);
    Draw::gleam(cr, x + toe * 8.0, y + 3.0, 5.0, 2.5);
}

/// A sparkly silver heel.
void silverHeel(cairo_t* cr, double x, double y, double toe) {
    // The heel goes under the shoe, whose outline then hides the join at the back.
    Draw::polygon(cr, {{x - toe * 14.0, y + 6.0},
                       {x - toe * 14.0, y - 12.0},
                       {x - toe * 10.0, y - 12.0},
                       {x - toe * 10.0, y - 2.0}});
    Draw::flat(cr, kSilver.darker(0.2), 2.0);
    Draw::smoothClosed(cr,
                       {{x - toe * 16.0, y + 4.0},
                        {x + toe * 20.0, y - 8.0},
                        {x + toe * 14.0, y + 6.0},
                        {x - toe * 4.0, y + 12.0}},
                       0.7);
    Draw::flat(cr, kSilver, 2.5);
    Draw::twinkle(cr, x + toe * 6.0, y + 2.0, 5.0);
    Draw::fill(cr, kWhite);
}

/// A bunny slipper.
void bunnySlipper(cairo_t* cr, double x, double y, double toe) {
    Draw::ellipse(cr, x + toe * 4.0, y + 2.0, 22.0, 14.0);
    Draw::fillStroke(cr, kWhite, rgb(0xD9C6E6), 2.5);
    // The ears spread evenly about the slipper's shifted centre, x + toe * 4, and tilt in opposite
    // directions through the sign of e.
    for (int e = -1; e <= 1; e += 2) {
        Draw::ellipse(cr, x + toe * 4.0 + e * 7.0, y + 20.0, 5.0, 12.0, e * -15.0);
        Draw::fillStroke(cr, kWhite, rgb(0xD9C6E6), 2.0);
        Draw::ellipse(cr, x + toe * 4.0 + e * 7.0, y + 20.0, 2.2, 8.0, e * -15.0);
        Draw::fill(cr, kPink);
    }
    Draw::circle(cr, x + toe * 14.0, y + 4.0, 2.5);
    Draw::fill(cr, kHotPink);
}

/// A green high-top.
void highTop(cairo_t* cr, double x, double y, double toe) {
    Draw::roundRect(cr, x, y + 14.0, 28.0, 30.0, 8.0);
    Draw::flat(cr, kGreen, 2.5);
    Draw::ellipse(cr, x + toe * 8.0, y, 22.0, 11.0);
    Draw::flat(cr, kGreen, 2.5);
    cairo_rectangle(cr, x - 14.0 + toe * 6.0, y - 11.0, 30.0, 5.0);
    Draw::fill(cr, kWhite);
    Draw::star(cr, x - toe * 2.0, y + 16.0, 6.0, 2.6, 5);
    Draw::fill(cr, kWhite);
}

/// A roller skate.
void rollerSkate(cairo_t* cr, double x, double y, double toe) {
    Draw::roundRect(cr, x, y + 16.0, 30.0, 30.0, 8.0);
    Draw::flat(cr, kSky, 2.5);
    Draw::roundRect(cr, x + toe * 4.0, y + 2.0, 40.0, 12.0, 6.0);
    Draw::flat(cr, kSky, 2.5);
    for (int w = -1; w <= 1; w += 2) {
        Draw::circle(cr, x + toe * 4.0 + w * 12.0, y - 10.0, 7.0);
        Draw::flat(cr, kHotPink, 2.0);
    }
}

// side becomes toe and should be -1 or 1, since the painters multiply offsets by it. Variants
// outside 1 to 9 give the roller skate.
void oneShoe(cairo_t* cr, double x, double y, double side, int variant) {
    const double toe = side;
    switch (variant) {
    case 1:
        balletFlat(cr, x, y, toe);
        break;
    case 2:
        sneaker(cr, x, y, toe);
        break;
    case 3:
        brownBoot(cr, x, y, toe);
        break;
    case 4:
        rainBoot(cr, x, y, toe);
        break;
    case 5:
        sandal(cr, x, y, toe);
        break;
    case 6:
        maryJane(cr, x, y, toe);
        break;
    case 7:
        silverHeel(cr, x, y, toe);
        break;
    case 8:
        bunnySlipper(cr, x, y, toe);
        break;
    case 9:
        highTop(cr, x, y, toe);
        break;
    default:
        rollerSkate(cr, x, y, toe);
        break;
    }
}

void shoes(cairo_t* cr, int variant) {
    // Adding 2 to the foot's height of 170 gives 172, the centre of the bare foot's ellipse in
    // body(), so the shoe covers it.
    oneShoe(cr, kFeet[0].x, kFeet[0].y + 2.0, -1.0, variant);
    oneShoe(cr, kFeet[1].x, kFeet[1].y + 2.0, 1.0, variant);
}

// Draws a small sample of the category around the origin. It may alter drawing settings such as
// the line join, which is why drawCategoryButton wraps it in a save and restore.
void categoryPictogram(cairo_t* cr, int category) {
    switch (category) {
    case 1:
        DressupArt::drawPictogram(cr, 56.0);
        break;
    case 2: {
        const layout::Head h{0.0, -6.0, 20.0};
        CharacterArt::face(cr, h, 0.98, 1.0);
        CharacterArt::eye(cr, -8.0, -6.0, 9.0, 7.0, false, true);
        CharacterArt::eye(cr, 8.0, -6.0, 9.0, 7.0, true, true);
        CharacterArt::smile(cr, 0.0, -16.0, 8.0, false);
        HairArt::draw(cr, h, 3);
        break;
    }
    case 3:
        AccessoryArt::headpiece(cr, layout::Head{0.0, -52.0, 40.0}, 6);
        break;
    case 4: // one earring, large
        AccessoryArt::earrings(cr, layout::Head{-85.0, 38.0, 88.0}, 5);
        break;
    case 5:
        AccessoryArt::necklace(cr, NeckFrame{0.0, 18.0, 0.62}, 3);
        break;
    case 6:
        cairo_save(cr);
        cairo_scale(cr, 0.62, 0.62);
        // Cairo applies the latest transform to the points first, so this shift happens before the
        // scaling. It brings the item's anchor to (0, 18), which ends up at about (0, 11.2). The
        // handbag reaches further below its anchor than above, hence the lift.
        cairo_translate(cr, -layout::kDressWorn[6].x, -layout::kDressWorn[6].y + 18.0);
        itemBeside(cr, 1);
        cairo_restore(cr);
        break;
    default:
        cairo_save(cr);
        cairo_scale(cr, 1.1, 1.1);
        oneShoe(cr, 0.0, -6.0, 1.0, 2);
        cairo_restore(cr);
        break;
    }
}

} // namespace

// Look is indexed by category, so slot 0 is filled but not used as a layer. Everything starts at
// variant 1 except the outfit, which is variant 10, the flared dress.
DressupArt::Look DressupArt::defaultLook() {
    Look l{};
    l.fill(1);
    l[1] = 10;
    return l;
}

// The one place that maps a category to its painter, shared by scenes, worn layers and cards so
// that they agree. Everything is drawn in the figure's coordinates. Categories outside 1 to 6 are
// treated as shoes.
void DressupArt::drawLayer(cairo_t* cr, int category, int variant) {
    switch (category) {
    case 1:
        outfit(cr, variant);
        break;
    case 2:
        HairArt::draw(cr, kDressHead, variant);
        break;
    case 3:
        AccessoryArt::headpiece(cr, kDressHead, variant);
        break;
    case 4:
        AccessoryArt::earrings(cr, kDressHead, variant);
        break;
    case 5:
        AccessoryArt::necklace(cr, kNeck, variant);
        break;
    case 6:
        itemBeside(cr, variant);
        break;
    default:
        shoes(cr, variant);
        break;
    }
}

void DressupArt::drawScene(cairo_t* cr, const Look& look) {
    body(cr);
    // The order is back to front, not numeric. Shoes precede the outfit so that long clothes fall
    // over them: a brown boot's cuff spans 215 to 225, and trousers reaching down to 200 hide it.
    // Hair follows the outfit, and the accessories lie over both.
    for (int category : {6, 7, 1, 2, 3, 4, 5}) {
        drawLayer(cr, category, look[static_cast<std::size_t>(category)]);
    }
}

void DressupArt::drawPictogram(cairo_t* cr, double size) {
    // The shapes below are laid out for a size of 56. Scaling the context also scales line widths,
    // so at 112 the outline of 2.5 becomes 5.
    const double s = size / 56.0;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    cairo_move_to(cr, -22.0, 14.0);
    cairo_line_to(cr, 0.0, 24.0);
    cairo_line_to(cr, 22.0, 14.0);
    cairo_move_to(cr, 0.0, 24.0);
    cairo_line_to(cr, 0.0, 30.0);
    // Begins at (0, 30), where the hanger's short stem ends, so the hook continues the same line.
    cairo_arc(cr, 4.0, 30.0, 4.0, kPi, 2.0 * kPi);
    Draw::stroke(cr, kInk, 3.0);
    // Painted after the hanger, so the dress covers the part of it below 18 and leaves the upper
    // part and hook showing.
    Draw::polygon(cr,
                  {{-12.0, 18.0}, {12.0, 18.0}, {10.0, 2.0}, {24.0, -26.0}, {-24.0, -26.0}, {-10.0, 2.0}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Draw::flat(cr, kHotPink, 2.5);
    Draw::roundRect(cr, 0.0, 2.0, 22.0, 5.0, 2.5);
    Draw::fill(cr, kWhite);
    cairo_restore(cr);
}

void DressupArt::paintBody(Canvas& c) {
    c.useScreenSpace(layout::kDressBody.x, layout::kDressBody.y);
    body(c.cr());
}

// Moves the canvas to the category's place in the layout and then draws with the same coordinates
// as paintBody, which keeps separately painted layers in register. category must be a valid index
// into kDressWorn.
void DressupArt::paintWorn(Canvas& c, int category, int variant) {
    c.useScreenSpace(layout::kDressWorn[category].x, layout::kDressWorn[category].y);
    drawLayer(c.cr(), category, variant);
}

void DressupArt::paintVariantCard(Canvas& c, int category, int variant) {
    const Crop& crop = kCrops[category];
    UiArt::variantCard(c.cr(), c.width(), c.height(), kTints[category], crop.x, crop.y, crop.w,
                       [category, variant](cairo_t* cr) {
                           // The item stands beside the figure, so its card shows it alone,
                           // without body or clothes.
                           if (category == 6) {
                               itemBeside(cr, variant);
                               return;
                           }
                           Look look = defaultLook();
                           look[6] = 0;
                           // The other layers keep their default variants, so the cards of a
                           // category differ in one thing. For a headpiece of variant 4, slot 3
                           // becomes 4, the outfit stays 10 and the rest stay 1.
                           look[static_cast<std::size_t>(category)] = variant;
                           body(cr);
                           // The order of drawScene without category 6. The zero in slot 6 would
                           // not suppress the item, because itemBeside draws the lollipop for it;
                           // leaving 6 out of this list does. Keep both lists in the same order.
                           for (int layer : {7, 1, 2, 3, 4, 5}) {
                               drawLayer(cr, layer, look[static_cast<std::size_t>(layer)]);
                           }
                       });
}

void DressupArt::paintCategoryButton(Canvas& c, int category) {
    drawCategoryButton(c.cr(), c.width() / 2.0 - 2.0, category);
}

// extent sizes the badge alone. The pictogram keeps its fixed size, so a much smaller badge would
// need it scaled by the caller's transform.
void DressupArt::drawCategoryButton(cairo_t* cr, double extent, int category) {
    UiArt::badge(cr, extent, kTints[category]);
    cairo_save(cr);
    categoryPictogram(cr, category);
    cairo_restore(cr);
}

void DressupArt::paintSidePanel(Canvas& c) {
    UiArt::sideTray(c.cr(), c.width(), c.height(), rgb(0xEADCFF), rgb(0xB592F5));
}

void DressupArt::paintBackground(Canvas& c) {
    SceneryArt::paintDressup(c);
}

} // namespace lumi::assets
