/*
 * Paints the four home-screen figures around the origin with y pointing up, each from back to
 * front, so later shapes hide the joints of earlier ones. drawFriend picks the figure and adjusts
 * its placing, paintFriend does the same on a Canvas, and drawGirl can also be called directly
 * with a scale. The eyes-open flag reaches only the eye drawing, so the two pictures of a figure
 * differ in nothing else and can be swapped as a blink. The girl's face, hair and headpiece hang
 * on one layout::Head, while her body has fixed coordinates.
 */
#include "HomeArt.hpp"

#include "AccessoryArt.hpp"
#include "CharacterArt.hpp"
#include "Draw.hpp"
#include "HairArt.hpp"
#include "Palette.hpp"

#include <cmath>

namespace lumi::assets {

namespace {

using namespace palette;

// Sizes follow from r, so one function serves all three pets. The highlights sit at the upper left
// and lower right in both eyes rather than being mirrored, which keeps the light coming from one
// side.
void petEye(cairo_t* cr, double x, double y, double r, bool open) {
    if (open) {
        Draw::ellipse(cr, x, y, r, 1.2 * r);
        Draw::fill(cr, kPupil);
        Draw::circle(cr, x - 0.3 * r, y + 0.4 * r, 0.38 * r);
        Draw::fill(cr, kWhite);
        Draw::circle(cr, x + 0.35 * r, y - 0.4 * r, 0.16 * r);
        Draw::fill(cr, kWhite);
    } else {
        cairo_new_path(cr);
        cairo_move_to(cr, x - 1.1 * r, y + 0.1 * r);
        // Both control points lie below the ends, so the closed lid sags: its middle is 0.5 * r
        // below y.
        cairo_curve_to(cr, x - 0.5 * r, y - 0.7 * r, x + 0.5 * r, y - 0.7 * r, x + 1.1 * r, y + 0.1 * r);
        Draw::stroke(cr, kPupil, 0.45 * r);
    }
}

// Here s is the full width, and y is the height of the corners and of the middle where the two
// arcs meet. The arcs dip about 0.26 * s below it, which is 4.2 for s = 16.
void petMouth(cairo_t* cr, double x, double y, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 0.5 * s, y);
    cairo_curve_to(cr, x - 0.4 * s, y - 0.35 * s, x - 0.05 * s, y - 0.35 * s, x, y);
    cairo_curve_to(cr, x + 0.05 * s, y - 0.35 * s, x + 0.4 * s, y - 0.35 * s, x + 0.5 * s, y);
    Draw::stroke(cr, kPupil, 0.12 * s);
}

// Body, collar and tag come before the head, whose lower edge at 26 - 46 = -20 covers the top of
// the tag; the rest, down to -29, hangs out below.
void puppy(cairo_t* cr, bool open) {
    const Colour fur = rgb(0xF2D2A6);
    const Colour ears = rgb(0xB07A4A);
    Draw::groundShadow(cr, 0.0, -70.0, 66.0, 8.0);
    // Body and paws.
    Draw::ellipse(cr, 0.0, -40.0, 52.0, 36.0);
    Draw::flat(cr, fur, 3.0);
    for (int s = -1; s <= 1; s += 2) {
        Draw::ellipse(cr, s * 24.0, -66.0, 16.0, 10.0);
        Draw::flat(cr, kWhite, 3.0);
    }
    Draw::roundRect(cr, 0.0, -12.0, 64.0, 12.0, 6.0);
    Draw::flat(cr, kRed, 2.5);
    Draw::circle(cr, 0.0, -22.0, 7.0);
    Draw::flat(cr, kGold, 2.0);
    // Head with floppy ears.
    for (int s = -1; s <= 1; s += 2) {
        // The tilt is multiplied by s so that the ears splay symmetrically, and the head painted
        // next hides their inner edges.
        Draw::ellipse(cr, s * 50.0, 22.0, 18.0, 34.0, s * -18.0);
        Draw::flat(cr, ears, 3.0);
    }
    Draw::ellipse(cr, 0.0, 26.0, 52.0, 46.0);
    Draw::flat(cr, fur, 3.0);
    Draw::ellipse(cr, -20.0, 44.0, 15.0, 12.0);
    Draw::fill(cr, ears.withAlpha(0.6));
    Draw::ellipse(cr, 0.0, 8.0, 24.0, 17.0);
    Draw::fill(cr, kWhite);
    Draw::heart(cr, 0.0, 16.0, 15.0);
    Draw::fill(cr, kPupil);
    petMouth(cr, 0.0, 8.0, 16.0);
    Draw::ellipse(cr, 0.0, -2.0, 6.0, 7.0);
    Draw::fill(cr, kPink);
    petEye(cr, -19.0, 32.0, 6.5, open);
    petEye(cr, 19.0, 32.0, 6.5, open);
    CharacterArt::cheek(cr, -32.0, 16.0, 9.0, 6.0);
    CharacterArt::cheek(cr, 32.0, 16.0, 9.0, 6.0);
}

void kitten(cairo_t* cr, bool open) {
    const Colour fur = rgb(0xFFB870);
    const Colour stripe = rgb(0xE88A3A);
    Draw::groundShadow(cr, 0.0, -70.0, 62.0, 8.0);
    // Tail curling up behind.
    cairo_new_path(cr);
    // The tail is the same curve stroked twice, 18 wide in a dark tone and then 12 wide in fur,
    // which leaves a border of 3 on each side. Both copies must change together. Its root lies
    // inside the body ellipse painted next.
    cairo_move_to(cr, 36.0, -52.0);
    cairo_curve_to(cr, 72.0, -50.0, 70.0, -4.0, 56.0, 6.0);
    Draw::stroke(cr, stripe.darker(0.25), 18.0);
    cairo_new_path(cr);
    cairo_move_to(cr, 36.0, -52.0);
    cairo_curve_to(cr, 72.0, -50.0, 70.0, -4.0, 56.0, 6.0);
    Draw::stroke(cr, fur, 12.0);
    Draw::ellipse(cr, 0.0, -42.0, 46.0, 32.0);
    Draw::flat(cr, fur, 3.0);
    for (int s = -1; s <= 1; s += 2) {
        Draw::ellipse(cr, s * 20.0, -66.0, 14.0, 9.0);
        Draw::flat(cr, kWhite, 3.0);
    }
    for (int s = -1; s <= 1; s += 2) {
        Draw::polygon(cr, {{s * 18.0, 56.0}, {s * 46.0, 76.0}, {s * 50.0, 30.0}});
        Draw::flat(cr, fur, 3.0);
        Draw::polygon(cr, {{s * 26.0, 54.0}, {s * 43.0, 66.0}, {s * 45.0, 40.0}});
        Draw::fill(cr, kPink);
    }
    Draw::ellipse(cr, 0.0, 22.0, 54.0, 42.0);
    Draw::flat(cr, fur, 3.0);
    cairo_new_path(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * 10.0, 62.0);
        cairo_line_to(cr, i * 8.0, 48.0);
    }
    Draw::stroke(cr, stripe, 5.0);
    Draw::ellipse(cr, 0.0, 8.0, 20.0, 13.0);
    Draw::fill(cr, kWhite);
    Draw::polygon(cr, {{-6.0, 16.0}, {6.0, 16.0}, {0.0, 9.0}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroking in the fill's own pink widens the small triangle by 1.5 all round and softens its
    // corners.
    Draw::fillStroke(cr, kPink, kPink, 3.0);
    petMouth(cr, 0.0, 8.0, 14.0);
    cairo_new_path(cr);
    for (int s = -1; s <= 1; s += 2) {
        for (int i = 0; i < 2; ++i) {
            // The whiskers fan out: the lower one falls from y = 8 to 4, the upper one rises from
            // 14 to 16.
            cairo_move_to(cr, s * 24.0, 8.0 + 6.0 * i);
            cairo_line_to(cr, s * 52.0, 4.0 + 12.0 * i);
        }
    }
    Draw::stroke(cr, stripe.darker(0.3), 2.0);
    petEye(cr, -20.0, 28.0, 7.0, open);
    petEye(cr, 20.0, 28.0, 7.0, open);
    CharacterArt::cheek(cr, -32.0, 12.0, 9.0, 6.0);
    CharacterArt::cheek(cr, 32.0, 12.0, 9.0, 6.0);
}

// Drawn on a larger grid than the other pets, with its ground at -182 instead of -70; drawFriend
// scales it down.
void bunny(cairo_t* cr, bool open) {
    const Colour fur = rgb(0xFFFFFF);
    const Colour line = rgb(0xD9C6E6);
    Draw::groundShadow(cr, 0.0, -182.0, 100.0, 14.0);
    // Long ears, one bent.
    cairo_save(cr);
    // Each ear turns about its base, so the angle can change without the ear leaving the head. The
    // ellipse reaches 74 - 58 = 16 below that pivot, and the head painted later covers this end.
    cairo_translate(cr, -34.0, 80.0);
    cairo_rotate(cr, 0.12);
    Draw::ellipse(cr, 0.0, 58.0, 26.0, 74.0);
    Draw::fillStroke(cr, fur, line, 4.0);
    Draw::ellipse(cr, 0.0, 56.0, 13.0, 56.0);
    Draw::fill(cr, kPink);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 36.0, 84.0);
    cairo_rotate(cr, -0.35);
    Draw::ellipse(cr, 0.0, 52.0, 26.0, 66.0);
    Draw::fillStroke(cr, fur, line, 4.0);
    Draw::ellipse(cr, 0.0, 50.0, 13.0, 48.0);
    Draw::fill(cr, kPink);
    cairo_restore(cr);
    // Body holding a heart.
    Draw::ellipse(cr, 0.0, -106.0, 86.0, 76.0);
    Draw::fillStroke(cr, fur, line, 4.0);
    Draw::ellipse(cr, 0.0, -112.0, 52.0, 50.0);
    Draw::fill(cr, kCream);
    for (int s = -1; s <= 1; s += 2) {
        Draw::ellipse(cr, s * 42.0, -176.0, 26.0, 14.0);
        Draw::fillStroke(cr, fur, line, 4.0);
    }
    Draw::heart(cr, 0.0, -100.0, 64.0);
    Draw::flat(cr, kHotPink, 4.0);
    Draw::gleam(cr, -12.0, -86.0, 9.0, 5.0);
    // The forepaws follow the heart so that they overlap it and seem to hold it.
    for (int s = -1; s <= 1; s += 2) {
        Draw::ellipse(cr, s * 34.0, -92.0, 17.0, 14.0, s * 20.0);
        Draw::fillStroke(cr, fur, line, 4.0);
    }
    // Head.
    Draw::ellipse(cr, 0.0, 8.0, 82.0, 70.0);
    Draw::fillStroke(cr, fur, line, 4.0);
    Draw::ellipse(cr, 0.0, -14.0, 22.0, 15.0);
    Draw::fill(cr, kCream);
    Draw::heart(cr, 0.0, -6.0, 15.0);
    Draw::fill(cr, kPink);
    petMouth(cr, 0.0, -14.0, 16.0);
    petEye(cr, -30.0, 14.0, 9.0, open);
    petEye(cr, 30.0, 14.0, 9.0, open);
    CharacterArt::cheek(cr, -48.0, -8.0, 14.0, 9.0);
    CharacterArt::cheek(cr, 48.0, -8.0, 14.0, 9.0);
    // The headpiece is placed by a layout::Head, so one is made up for the bunny: its centre is 28
    // below that of the drawn head and its half width is 78 instead of 82.
    AccessoryArt::headpiece(cr, layout::Head{0.0, -20.0, 78.0}, 1);
}

} // namespace

void HomeArt::drawGirl(cairo_t* cr, bool eyesOpen, double scale) {
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    const layout::Head h{0.0, 80.0, 80.0};
    // The face offsets below are written for a half width of 78, and k converts them: 32 becomes
    // about 32.8 at h.r = 80. Changing h.r resizes the face, hair and headpiece but not the body,
    // whose numbers do not use k.
    const double k = h.r / 78.0;
    // Waving arm behind the body, raised on her left (screen right).
    cairo_new_path(cr);
    // The arm is stroked at 30 and again at 25, which leaves an outline of 2.5 like that of the
    // palm. The dress painted later covers its shoulder end.
    cairo_move_to(cr, 62.0, -36.0);
    cairo_curve_to(cr, 96.0, -30.0, 108.0, 6.0, 110.0, 40.0);
    Draw::stroke(cr, kSkinLine, 30.0);
    cairo_new_path(cr);
    cairo_move_to(cr, 62.0, -36.0);
    cairo_curve_to(cr, 96.0, -30.0, 108.0, 6.0, 110.0, 40.0);
    Draw::stroke(cr, kSkin, 25.0);
    // An open waving hand: palm and four fingers, the thumb out to the side.
    Draw::ellipse(cr, 111.0, 54.0, 15.0, 14.0);
    Draw::fillStroke(cr, kSkin, kSkinLine, 2.5);
    for (int i = 0; i < 4; ++i) {
        // The conditional lowers the two outer fingers by 3, and the angle goes from -8 to 10
        // degrees to spread them.
        Draw::ellipse(cr, 100.0 + 7.5 * i, 72.0 - (i == 0 || i == 3 ? 3.0 : 0.0), 3.8, 9.0, -8.0 + 6.0 * i);
        Draw::fillStroke(cr, kSkin, kSkinLine, 2.0);
    }
    Draw::ellipse(cr, 96.0, 50.0, 8.0, 4.0, 30.0);
    Draw::fillStroke(cr, kSkin, kSkinLine, 2.0);
    // A smaller palm without an outline hides the lines where the fingers and thumb join the hand.
    Draw::ellipse(cr, 111.0, 54.0, 12.0, 11.0);
    Draw::fill(cr, kSkin);
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, 110.0, 58.0, 26.0 + 8.0 * i, 0.25, 1.0);
        Draw::stroke(cr, kWhite.withAlpha(0.9), 3.0);
    }
    // Dress: a pink bodice with a white collar and a flared skirt.
    cairo_new_path(cr);
    cairo_move_to(cr, -60.0, -24.0);
    cairo_curve_to(cr, -30.0, -14.0, 30.0, -14.0, 60.0, -24.0);
    cairo_curve_to(cr, 74.0, -80.0, 86.0, -150.0, 112.0, -200.0);
    cairo_curve_to(cr, 40.0, -214.0, -40.0, -214.0, -112.0, -200.0);
    cairo_curve_to(cr, -86.0, -150.0, -74.0, -80.0, -60.0, -24.0);
    cairo_close_path(cr);
    Draw::flat(cr, kPink, 3.5);
    for (int i = 0; i < 6; ++i) {
        // The dots run from x = -70 to 70 in steps of 28, alternating between y = -170 and -154.
        Draw::circle(cr, -70.0 + 28.0 * i, -170.0 + (i % 2) * 16.0, 5.0);
    }
    Draw::fill(cr, kWhite.withAlpha(0.8));
    cairo_new_path(cr);
    cairo_move_to(cr, -78.0, -110.0);
    cairo_curve_to(cr, -30.0, -100.0, 30.0, -100.0, 78.0, -110.0);
    Draw::stroke(cr, kHotPink, 8.0);
    // The other arm resting.
    Draw::ellipse(cr, -72.0, -70.0, 14.0, 44.0, -12.0);
    Draw::fillStroke(cr, kSkin, kSkinLine, 2.5);
    Draw::ellipse(cr, -62.0, -40.0, 22.0, 20.0);
    Draw::flat(cr, kPink, 3.0);
    Draw::roundRect(cr, 0.0, -6.0, 30.0, 30.0, 8.0);
    Draw::fillStroke(cr, kSkin, kSkinLine, 2.5);
    Draw::ellipse(cr, 0.0, -14.0, 34.0, 12.0);
    Draw::flat(cr, kWhite, 3.0);
    // Head.
    CharacterArt::ear(cr, h, false);
    CharacterArt::ear(cr, h, true);
    CharacterArt::face(cr, h, 0.98, 1.0);
    CharacterArt::eye(cr, h.x - 32.0 * k, h.y - 2.0 * k, 30.0 * k, 24.0 * k, false, eyesOpen);
    CharacterArt::eye(cr, h.x + 32.0 * k, h.y - 2.0 * k, 30.0 * k, 24.0 * k, true, eyesOpen);
    CharacterArt::brow(cr, h.x - 32.0 * k, h.y + 25.0 * k, 24.0 * k, false, 3.5 * k);
    CharacterArt::brow(cr, h.x + 32.0 * k, h.y + 25.0 * k, 24.0 * k, true, 3.5 * k);
    CharacterArt::nose(cr, h.x, h.y - 22.0 * k, 9.0 * k);
    CharacterArt::smile(cr, h.x, h.y - 42.0 * k, 30.0 * k, true);
    CharacterArt::cheek(cr, h.x - 50.0 * k, h.y - 30.0 * k, 15.0 * k, 10.0 * k);
    CharacterArt::cheek(cr, h.x + 50.0 * k, h.y - 30.0 * k, 15.0 * k, 10.0 * k);
    // Hair must follow the face because it covers the scalp and leaves only the part below the
    // fringe open. This style reaches 2.34 * 80 = 187 below the head's centre, so it also falls
    // over the dress.
    HairArt::draw(cr, h, 1);
    AccessoryArt::headpiece(cr, h, 1);
    cairo_restore(cr);
}

void HomeArt::paintFriend(Canvas& c, Friend who, bool eyesOpen) {
    drawFriend(c.cr(), who, eyesOpen);
}

// The shift and scale for the girl and the bunny stay on the context after the return, so a caller
// that goes on drawing should wrap the call in cairo_save and cairo_restore. There is no default
// case: a new Friend value draws nothing until it is added here.
void HomeArt::drawFriend(cairo_t* cr, Friend who, bool eyesOpen) {
    switch (who) {
    case Friend::Girl:
        cairo_translate(cr, 0.0, 4.0);
        drawGirl(cr, eyesOpen, 1.0);
        break;
    case Friend::Puppy:
        puppy(cr, eyesOpen);
        break;
    case Friend::Kitten:
        kitten(cr, eyesOpen);
        break;
    case Friend::Bunny:
        // The scale is set first, so the shift of -6 counts as -5.4 outside, and the bunny's
        // ground at -182 ends up at (-182 - 6) * 0.9 = -169.2.
        cairo_scale(cr, 0.9, 0.9);
        cairo_translate(cr, 0.0, -6.0);
        bunny(cr, eyesOpen);
        break;
    }
}

} // namespace lumi::assets
