/*
 * Paints the makeup portrait and the pictures that go with it, all keyed by one category number
 * from 1 to 11 that indexes the looks, crops, tints and placements. drawLayer() maps a category to
 * its drawing code, and drawScene() stacks those layers around the portrait. The separate layer
 * pictures and the list pictures go through the same functions, so a worn item looks the same in
 * both. Drawing uses screen points, with y growing upward, except for the pictograms, which are
 * drawn around (0, 0).
 */
#include "MakeupArt.hpp"

#include "AccessoryArt.hpp"
#include "CharacterArt.hpp"
#include "Draw.hpp"
#include "FaceParts.hpp"
#include "HairArt.hpp"
#include "Layout.hpp"
#include "Palette.hpp"
#include "SceneryArt.hpp"
#include "UiArt.hpp"

#include <cmath>

namespace lumi::assets {

namespace {

using namespace palette;
using layout::kMakeupHead;

// For the worn necklace only; the necklace's button passes a smaller frame of its own.
constexpr NeckFrame kNeck{364, 330, 1.0};
// hairPictogram() repeats this value and the 0.98 beside it as plain numbers, so a new face shape
// has to be entered there too.
constexpr double kFaceChin = 1.05;

/// A screen region a list picture shows: its centre and width (the height follows the card).
struct Crop {
    double x;
    double y;
    double w;
};
// Indexed by category, with entry 0 as filler. The earrings' entry, 9, is centred on x = 178 and
// 170 wide, so it shows x from 93 to 263.
constexpr Crop kCrops[12] = {{0, 0, 0},       {364, 560, 640}, {258, 514, 120}, {280, 606, 122},
                             {272, 622, 112}, {268, 614, 112}, {364, 450, 124}, {282, 640, 140},
                             {278, 628, 118}, {178, 470, 170}, {364, 296, 132}, {364, 830, 470}};

/// Whether a list picture of `category` shows the worn layer `layer` too: close-ups of the eyes
/// and lips leave out the hair and accessories, which would only hide the item.
bool cardShows(int category, int layer) {
    // Categories 2 to 8 lie on the face itself. A lips picture (6) therefore drops layers 1, 9, 10
    // and 11 but keeps the eyeshadow (8), while an earrings picture (9) keeps every layer.
    const bool faceCloseUp = category >= 2 && category <= 8;
    const bool framing = layer == 1 || layer == 9 || layer == 10 || layer == 11;
    return layer == category || !(faceCloseUp && framing);
}

// Each category's tint for its button and list pictures.
constexpr Colour kTints[12] = {kWhite,        rgb(0xF6A4C8), rgb(0xFFB3A7), rgb(0x9FD3F7),
                               rgb(0xB9A6F5), rgb(0x9FE0C9), rgb(0xFF9FB2), rgb(0xE3B78F),
                               rgb(0xD7A8F0), rgb(0xFFD27A), rgb(0xA8E6F0), rgb(0xFFC7E6)};

void torso(cairo_t* cr) {
    // The half-width 236 and the lower edge -40 come back in the outline of the top below; keep
    // them equal so cloth and body share their extent.
    CharacterArt::shoulders(cr, kMakeupHead, 0.35, 236.0, -40.0);
    // A lilac top with a round white collar.
    const double nb = kMakeupHead.y - 1.35 * kMakeupHead.r;
    cairo_new_path(cr);
    cairo_move_to(cr, kMakeupHead.x - 236.0, -40.0);
    cairo_line_to(cr, kMakeupHead.x - 236.0, nb - 110.0);
    cairo_curve_to(cr, kMakeupHead.x - 236.0, nb - 30.0, kMakeupHead.x - 170.0, nb - 12.0,
                   kMakeupHead.x - 96.0, nb - 6.0);
    // The neckline. With both control points at nb - 60, the curve dips to nb - 46.5 at the
    // middle, from nb - 6 at its ends.
    cairo_curve_to(cr, kMakeupHead.x - 70.0, nb - 60.0, kMakeupHead.x + 70.0, nb - 60.0, kMakeupHead.x + 96.0,
                   nb - 6.0);
    cairo_curve_to(cr, kMakeupHead.x + 170.0, nb - 12.0, kMakeupHead.x + 236.0, nb - 30.0,
                   kMakeupHead.x + 236.0, nb - 110.0);
    cairo_line_to(cr, kMakeupHead.x + 236.0, -40.0);
    cairo_close_path(cr);
    Draw::flat(cr, kLilac.lighter(0.25), 4.0);
    // One collar half per side, mirrored by the sign of `side`; their points start 8 to each side
    // of the centre line.
    for (int side = -1; side <= 1; side += 2) {
        Draw::smoothClosed(cr,
                           {{kMakeupHead.x + side * 8.0, nb - 54.0},
                            {kMakeupHead.x + side * 96.0, nb - 8.0},
                            {kMakeupHead.x + side * 120.0, nb - 40.0},
                            {kMakeupHead.x + side * 70.0, nb - 86.0}},
                           0.8);
        Draw::flat(cr, kWhite, 3.5);
    }
    Draw::heart(cr, kMakeupHead.x, nb - 150.0, 40.0);
    Draw::flat(cr, kHotPink, 3.0);
}

void character(cairo_t* cr) {
    // Grouped so the see-through eyes cut only the portrait, not what lies under it.
    cairo_push_group(cr);
    torso(cr);
    CharacterArt::ear(cr, kMakeupHead, false);
    CharacterArt::ear(cr, kMakeupHead, true);
    CharacterArt::face(cr, kMakeupHead, 0.98, kFaceChin);
    CharacterArt::nose(cr, kMakeupHead.x, 520.0, 22.0);
    // From here on drawing erases: DEST_OUT takes away what the group holds in proportion to the
    // source's alpha, so only the 1 in the colour below counts. It has to follow the face, or the
    // face would fill the holes again.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    FaceParts::eyeOpening(cr, 0);
    FaceParts::eyeOpening(cr, 1);
    Draw::fill(cr, Colour{0, 0, 0, 1});
    // Back to normal painting before the eye lines, which would otherwise be erased as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (int eye = 0; eye < 2; ++eye) {
        FaceParts::eyeOpening(cr, eye);
        Draw::stroke(cr, kEyeLine, 3.0);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void eyeWhites(cairo_t* cr) {
    for (int eye = 0; eye < 2; ++eye) {
        FaceParts::eyeOpening(cr, eye, 12.0);
        Draw::fill(cr, kEyeWhite);
        cairo_save(cr);
        // The opening is set up again as a clip so that the shade under the upper lid, an ellipse
        // 40 points above the eye's centre, can't spill outside the white. The restore drops the
        // clip before the next eye; clips only ever shrink, so the second eye would otherwise lose
        // its shade.
        FaceParts::eyeOpening(cr, eye, 12.0);
        cairo_clip(cr);
        const layout::Pt p = eye == 0 ? layout::kMakeupEyeLeft : layout::kMakeupEyeRight;
        Draw::ellipse(cr, p.x, p.y + 40.0, 70.0, 22.0);
        Draw::fill(cr, rgb(0xE8DDF0));
        cairo_restore(cr);
    }
}

// The category buttons' pictograms, each drawn around the badge's centre (0, 0).

/// Hair: a little face under the first hairstyle.
void hairPictogram(cairo_t* cr) {
    const layout::Head h{0.0, 6.0, 18.0};
    cairo_save(cr);
    CharacterArt::face(cr, h, 0.98, 1.05);
    CharacterArt::eye(cr, -7.0, 6.0, 8.0, 6.5, false, true);
    CharacterArt::eye(cr, 7.0, 6.0, 8.0, 6.5, true, true);
    CharacterArt::smile(cr, 0.0, -4.0, 7.0, false);
    // The hair goes over the face; its window keeps the face clear.
    HairArt::draw(cr, h, 1);
    cairo_restore(cr);
}

/// Blush: a compact and its brush.
void blushPictogram(cairo_t* cr) {
    Draw::circle(cr, -6.0, -4.0, 22.0);
    Draw::flat(cr, kGold, 2.5);
    Draw::circle(cr, -6.0, -4.0, 16.0);
    Draw::fill(cr, rgb(0xFF8FA8));
    Draw::gleam(cr, -11.0, 2.0, 6.0, 3.0);
    cairo_save(cr);
    // Gives the brush its own tilted frame, in which handle and bristles share the axis x = 0; the
    // bristles come second and cover the handle's end.
    cairo_translate(cr, 16.0, 10.0);
    cairo_rotate(cr, -0.6);
    Draw::roundRect(cr, 0.0, -12.0, 7.0, 26.0, 3.0);
    Draw::flat(cr, kPurple, 2.0);
    Draw::ellipse(cr, 0.0, 8.0, 8.0, 10.0);
    Draw::flat(cr, kPeach, 2.0);
    cairo_restore(cr);
}

/// Lashes: an eye with curled lashes.
void lashPictogram(cairo_t* cr) {
    CharacterArt::eye(cr, 0.0, 4.0, 44.0, 30.0, false, false);
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        // Five lash roots 9 apart, from -18 to 18, with the middle one set 3 lower than the rest.
        const double x = -18.0 + 9.0 * i;
        cairo_move_to(cr, x, -2.0 + (i == 2 ? -3.0 : 0.0));
        cairo_curve_to(cr, x - 2.0, -10.0, x - 6.0, -14.0, x - 10.0, -16.0);
    }
    Draw::stroke(cr, kEyeLine, 3.0);
}

/// Eyeliner: a liner pen.
void linerPictogram(cairo_t* cr) {
    cairo_save(cr);
    cairo_rotate(cr, 0.75);
    Draw::roundRect(cr, 0.0, 4.0, 11.0, 40.0, 4.0);
    Draw::flat(cr, kInk.lighter(0.2), 2.0);
    // The nib's base is as wide as the barrel, 11, and sits at y = -16, where the barrel ends: its
    // centre 4 less half of 40.
    Draw::polygon(cr, {{-5.5, -16.0}, {5.5, -16.0}, {0.0, -28.0}});
    Draw::flat(cr, kInk, 2.0);
    Draw::roundRect(cr, 0.0, 18.0, 11.0, 8.0, 2.0);
    Draw::fill(cr, kGold);
    cairo_restore(cr);
}

/// Lips: a lipstick.
void lipstickPictogram(cairo_t* cr) {
    Draw::roundRect(cr, 0.0, -12.0, 22.0, 22.0, 4.0);
    Draw::flat(cr, kGold, 2.5);
    Draw::roundRect(cr, 0.0, 4.0, 16.0, 14.0, 2.0);
    Draw::flat(cr, kSilver, 2.0);
    // The bullet starts at y = 10, a little inside the silver collar, so no gap shows; its top
    // slants from 28 on the left to 22 on the right.
    Draw::polygon(cr, {{-8.0, 10.0}, {8.0, 10.0}, {8.0, 22.0}, {-8.0, 28.0}});
    Draw::flat(cr, kRed, 2.0);
}

/// Brows: an eye with a brow over it.
void browPictogram(cairo_t* cr) {
    CharacterArt::eye(cr, 0.0, -8.0, 36.0, 25.0, false, true);
    cairo_new_path(cr);
    cairo_move_to(cr, -20.0, 10.0);
    cairo_curve_to(cr, -10.0, 22.0, 8.0, 22.0, 20.0, 14.0);
    Draw::stroke(cr, rgb(0x6A3E2A), 6.0);
}

/// Eyeshadow: a palette of four pans.
void shadowPictogram(cairo_t* cr) {
    Draw::roundRect(cr, 0.0, 0.0, 46.0, 34.0, 7.0);
    Draw::flat(cr, kInk.lighter(0.35), 2.5);
    const Colour pans[] = {rgb(0xFFA6C9), rgb(0xC79AF0), rgb(0x8CC4F5), rgb(0xF5CE62)};
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row: pan 0 lands at (-11, 7), pan 1
        // at (11, 7), pan 2 at (-11, -7) and pan 3 at (11, -7).
        Draw::circle(cr, -11.0 + 22.0 * (i % 2), 7.0 - 14.0 * (i / 2), 6.5);
        Draw::fill(cr, pans[i]);
    }
}

void categoryPictogram(cairo_t* cr, int category) {
    // Each button shows what its list holds.
    switch (category) {
    case 1:
        hairPictogram(cr);
        break;
    case 2:
        blushPictogram(cr);
        break;
    case 3:
        CharacterArt::eye(cr, 0.0, 0.0, 46.0, 32.0, false, true);
        break;
    case 4:
        lashPictogram(cr);
        break;
    case 5:
        linerPictogram(cr);
        break;
    case 6:
        lipstickPictogram(cr);
        break;
    case 7:
        browPictogram(cr);
        break;
    case 8:
        shadowPictogram(cr);
        break;
    case 9: // one earring, large
        // The earrings are placed from a head, so a large one that is never drawn, centred well to
        // the left, brings one ear close to the badge's middle.
        AccessoryArt::earrings(cr, layout::Head{-85.0, 38.0, 88.0}, 2);
        break;
    case 10:
        AccessoryArt::necklace(cr, NeckFrame{0.0, 16.0, 0.5}, 2);
        break;
    default:
        // Category 11. The undrawn head reaches up to -40 + 34 = -6, which puts the headpiece
        // around the badge's centre.
        AccessoryArt::headpiece(cr, layout::Head{0.0, -40.0, 34.0}, 2);
        break;
    }
}

} // namespace

// Variants count from 1, so every category wears its first one; the unused slot 0 is filled along
// with the rest.
MakeupArt::Look MakeupArt::defaultLook() {
    Look l{};
    l.fill(1);
    return l;
}

// The one place where a category number becomes a drawing. The last case stands for 11 but also
// takes any number not listed, so a new category needs its own case here and in
// categoryPictogram().
void MakeupArt::drawLayer(cairo_t* cr, int category, int variant) {
    switch (category) {
    case 1:
        HairArt::draw(cr, kMakeupHead, variant);
        break;
    case 2:
        FaceParts::blush(cr, variant);
        break;
    case 3:
        FaceParts::irises(cr, variant);
        break;
    case 4:
        FaceParts::lashes(cr, variant);
        break;
    case 5:
        FaceParts::liner(cr, variant);
        break;
    case 6:
        FaceParts::lips(cr, variant);
        break;
    case 7:
        FaceParts::brows(cr, variant);
        break;
    case 8:
        FaceParts::shadow(cr, variant);
        break;
    case 9:
        AccessoryArt::earrings(cr, kMakeupHead, variant);
        break;
    case 10:
        AccessoryArt::necklace(cr, kNeck, variant);
        break;
    default:
        AccessoryArt::headpiece(cr, kMakeupHead, variant);
        break;
    }
}

void MakeupArt::drawScene(cairo_t* cr, const Look& look, const std::function<bool(int)>& shown) {
    // Whites and irises go down before the portrait and show through the holes character() cuts.
    // The irises are therefore missing from the list below, and `shown` has no say over them.
    eyeWhites(cr);
    drawLayer(cr, 3, look[3]);
    character(cr);
    // The screen's order of the worn layers over the portrait.
    for (int category : {8, 7, 5, 4, 2, 6, 1, 10, 9, 11}) {
        if (!shown || shown(category)) {
            drawLayer(cr, category, look[static_cast<std::size_t>(category)]);
        }
    }
}

void MakeupArt::paintCharacter(Canvas& c) {
    // Has to come before any drawing: it lets the shared code work in screen points on a canvas
    // that holds only this picture's part of the screen.
    c.useScreenSpace(layout::kMakeupChar.x, layout::kMakeupChar.y);
    character(c.cr());
}

void MakeupArt::paintEyeBack(Canvas& c) {
    c.useScreenSpace(layout::kEyeBack.x, layout::kEyeBack.y);
    eyeWhites(c.cr());
}

void MakeupArt::paintWorn(Canvas& c, int category, int variant) {
    // `category` is used as an index unchecked, so it must lie in 1 to 11.
    c.useScreenSpace(layout::kMakeupWorn[category].x, layout::kMakeupWorn[category].y);
    drawLayer(c.cr(), category, variant);
}

void MakeupArt::paintVariantCard(Canvas& c, int category, int variant) {
    const Crop& crop = kCrops[category];
    UiArt::variantCard(c.cr(), c.width(), c.height(), kTints[category], crop.x, crop.y, crop.w,
                       [category, variant](cairo_t* cr) {
                           // Only the listed item varies; the others stay at variant 1. For
                           // category 3 and variant 5 the card shows the fifth irises in the
                           // default face, without hair or accessories.
                           Look look = defaultLook();
                           look[static_cast<std::size_t>(category)] = variant;
                           drawScene(cr, look, [category](int layer) { return cardShows(category, layer); });
                       });
}

void MakeupArt::paintCategoryButton(Canvas& c, int category) {
    cairo_t* cr = c.cr();
    // No move to the centre follows, so the pictogram relies on the origin already lying in the
    // middle of the badge. The size passed stays 2 short of half the width: 46 for a canvas 96
    // wide.
    UiArt::badge(cr, c.width() / 2.0 - 2.0, kTints[category]);
    cairo_save(cr);
    categoryPictogram(cr, category);
    cairo_restore(cr);
}

void MakeupArt::paintBottomPanel(Canvas& c) {
    // The second colour is the same as the side tray's, so the two panels match; change both
    // together.
    UiArt::shelf(c.cr(), c.width(), c.height(), rgb(0xFFB3D6), rgb(0xF58CC0));
}

void MakeupArt::paintSidePanel(Canvas& c) {
    UiArt::sideTray(c.cr(), c.width(), c.height(), rgb(0xFFD6EA), rgb(0xF58CC0));
}

void MakeupArt::paintBackground(Canvas& c) {
    SceneryArt::paintMakeup(c);
}

} // namespace lumi::assets
