/*
 * Paints the parts of a face, plus neck and shoulders, straight onto a cairo context, in
 * coordinates where y grows upward. faceOutline and eyeOpening only lay down a path, while the
 * other methods also paint what they build and leave the current path empty. Cairo's fill, stroke
 * and clip consume the path, so a shape that is filled, clipped to and outlined is built again for
 * each step. Details are painted inside a saved clip, and the lines that must show at full width
 * come after the restore. Sizes are fractions of the head radius or of the feature's own width and
 * height, with a floor on most line widths so small pictures keep visible lines.
 */
#include "CharacterArt.hpp"

#include "Draw.hpp"
#include "Palette.hpp"

#include <cmath>

namespace lumi::assets {

using namespace palette;

// Four curves run from the top down the left side to the chin and back up the right. The widest
// point is at 0.05 r above the centre whatever `top` and `chin` are, so changing them stretches
// the upper or lower half without widening the face. The path is added to whatever is already
// pending on the context.
void CharacterArt::faceOutline(cairo_t* cr, const layout::Head& h, double top, double chin) {
    const double x = h.x;
    const double y = h.y;
    const double r = h.r;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y + top * r);
    cairo_curve_to(cr, x - 0.58 * r, y + top * r, x - 1.0 * r, y + 0.62 * r, x - 1.0 * r, y + 0.05 * r);
    cairo_curve_to(cr, x - 1.0 * r, y - 0.55 * chin * r, x - 0.55 * r, y - chin * r, x, y - chin * r);
    cairo_curve_to(cr, x + 0.55 * r, y - chin * r, x + 1.0 * r, y - 0.55 * chin * r, x + 1.0 * r,
                   y + 0.05 * r);
    cairo_curve_to(cr, x + 1.0 * r, y + 0.62 * r, x + 0.58 * r, y + top * r, x, y + top * r);
    cairo_close_path(cr);
}

void CharacterArt::face(cairo_t* cr, const layout::Head& h, double top, double chin) {
    faceOutline(cr, h, top, chin);
    Draw::fill(cr, kSkin);
    // Soft shade along the jaw: the face drawn again, clipped, with a lower-edge gradient.
    cairo_save(cr);
    // The fill above used up the path, so the clip needs a fresh one.
    faceOutline(cr, h, top, chin);
    cairo_clip(cr);
    // Under the even-odd rule the rectangle minus this ellipse gets painted, and the clip trims
    // that to the face. With `chin` 1 the ellipse spans 0.84 r below the centre to 1.08 r above
    // it, so a band 0.16 r deep stays shaded at the chin and none at the top.
    Draw::ellipse(cr, h.x, h.y + 0.12 * h.r, 0.97 * h.r, (0.86 + 0.1 * chin) * h.r);
    cairo_rectangle(cr, h.x - 2 * h.r, h.y - 2 * h.r, 4 * h.r, 4 * h.r);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Draw::fill(cr, kSkinShade.withAlpha(0.55));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_restore(cr);
    // Stroked after the restore: inside the clip the outer half of the line would be lost, and the
    // shade would tint a line drawn earlier.
    faceOutline(cr, h, top, chin);
    Draw::stroke(cr, kSkinLine, std::fmax(1.2, 0.022 * h.r));
}

void CharacterArt::ear(cairo_t* cr, const layout::Head& h, bool right) {
    // Mirroring flips the offset and the tilt together, so both ears lean symmetrically. The ear
    // reaches from about 0.81 r to 1.09 r off the centre line and so overlaps the face; which of
    // the two is painted later decides what shows there.
    const double s = right ? 1.0 : -1.0;
    const double x = h.x + s * 0.95 * h.r;
    const double y = h.y - 0.12 * h.r;
    Draw::ellipse(cr, x, y, 0.14 * h.r, 0.2 * h.r, s * -8.0);
    Draw::fillStroke(cr, kSkin, kSkinLine, std::fmax(1.2, 0.022 * h.r));
    Draw::ellipse(cr, x + s * 0.02 * h.r, y, 0.07 * h.r, 0.12 * h.r, s * -8.0);
    Draw::fill(cr, kSkinShade);
}

// Only the horizontal fraction is flipped by `mirrored`; heights stay the same. The outer corner
// sits at 0.08 of the height and the inner one at 0.02, which gives the eye its slight upward
// slant.
void CharacterArt::eyeOpening(cairo_t* cr, double x, double y, double w, double hgt, bool mirrored) {
    const double s = mirrored ? -1.0 : 1.0;
    auto px = [&](double u) { return x + s * u * w; };
    auto py = [&](double v) { return y + v * hgt; };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, px(-0.5), py(0.08));
    cairo_curve_to(cr, px(-0.38), py(0.5), px(0.22), py(0.6), px(0.5), py(0.02));
    cairo_curve_to(cr, px(0.42), py(-0.46), px(-0.25), py(-0.52), px(-0.5), py(0.08));
    cairo_close_path(cr);
}

void CharacterArt::eye(cairo_t* cr, double x, double y, double w, double hgt, bool mirrored, bool open) {
    const double s = mirrored ? -1.0 : 1.0;
    // The floor takes over for eyes less than 20 units tall, as 0.07 * 20 = 1.4.
    const double line = std::fmax(1.4, 0.07 * hgt);
    if (!open) {
        // Shut: the lid curves down like a smile, lashes at its outer end.
        cairo_new_path(cr);
        cairo_move_to(cr, x - s * 0.5 * w, y + 0.06 * hgt);
        cairo_curve_to(cr, x - s * 0.25 * w, y - 0.34 * hgt, x + s * 0.25 * w, y - 0.34 * hgt,
                       x + s * 0.5 * w, y + 0.04 * hgt);
        Draw::stroke(cr, kEyeLine, line * 1.5);
        // The three lashes are gathered as separate segments and stroked once, after the loop.
        for (int i = 0; i < 3; ++i) {
            const double u = -0.5 + 0.14 * i;
            const double bx = x + s * u * w;
            const double by = y - 0.1 * hgt + 0.05 * i * hgt;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx - s * 0.12 * w, by - 0.22 * hgt);
        }
        Draw::stroke(cr, kEyeLine, line);
        return;
    }
    eyeOpening(cr, x, y, w, hgt, mirrored);
    Draw::fill(cr, kEyeWhite);
    cairo_save(cr);
    // Everything up to the restore is clipped to the opening, so the iris can be larger than the
    // eye is tall and its top and bottom are cut by the lids.
    eyeOpening(cr, x, y, w, hgt, mirrored);
    cairo_clip(cr);
    // The radius follows the width alone, which keeps the iris round when the eye's height
    // changes. For `w` 100 the iris has radius 36, the lighter disc about 26 and the pupil about
    // 16.
    const double ir = 0.36 * w;
    const double ix = x + s * 0.04 * w;
    const double iy = y - 0.02 * hgt;
    Draw::circle(cr, ix, iy, ir);
    Draw::fill(cr, kIris);
    // Moved down by 0.15 of the radius, so the dark rim is thicker under the upper lid than at the
    // bottom.
    Draw::circle(cr, ix, iy - 0.15 * ir, 0.72 * ir);
    Draw::fill(cr, kIris.lighter(0.25));
    Draw::circle(cr, ix, iy, 0.45 * ir);
    Draw::fill(cr, kPupil);
    // The offsets carry the mirror sign, so the large gleam lies toward the outer corner in both
    // eyes and the small one toward the inner corner.
    Draw::circle(cr, ix - s * 0.32 * ir, iy + 0.35 * ir, 0.3 * ir);
    Draw::fill(cr, kWhite);
    Draw::circle(cr, ix + s * 0.35 * ir, iy - 0.38 * ir, 0.13 * ir);
    Draw::fill(cr, kWhite);
    // The upper lid's shadow on the eye.
    Draw::ellipse(cr, x, y + 0.62 * hgt, 0.7 * w, 0.3 * hgt);
    Draw::fill(cr, kSkinShade.withAlpha(0.35));
    cairo_restore(cr);
    // Lid line along the top, heavier at the outer corner, and three lashes.
    cairo_new_path(cr);
    // Nearly the same curve as the upper edge in eyeOpening, started slightly further out to cover
    // the corner. A change to that edge has to be repeated here, or the lid line parts from the
    // white.
    cairo_move_to(cr, x - s * 0.52 * w, y + 0.06 * hgt);
    cairo_curve_to(cr, x - s * 0.38 * w, y + 0.5 * hgt, x + s * 0.22 * w, y + 0.6 * hgt, x + s * 0.5 * w,
                   y + 0.02 * hgt);
    Draw::stroke(cr, kEyeLine, line * 1.6);
    for (int i = 0; i < 3; ++i) {
        // The lashes start at 0.5, 0.4 and 0.3 of the width outward from the centre and each
        // sweeps another 0.2 out. The first tip therefore lies 0.7 of the width from the centre,
        // well outside the nominal eye box.
        const double bx = x - s * (0.5 - 0.1 * i) * w;
        const double by = y + (0.12 + 0.12 * i) * hgt;
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx - s * 0.08 * w, by + 0.1 * hgt, bx - s * 0.14 * w, by + 0.16 * hgt,
                       bx - s * 0.2 * w, by + 0.16 * hgt);
    }
    Draw::stroke(cr, kEyeLine, line);
    cairo_new_path(cr);
    cairo_move_to(cr, x - s * 0.34 * w, y - 0.36 * hgt);
    cairo_curve_to(cr, x - s * 0.1 * w, y - 0.5 * hgt, x + s * 0.2 * w, y - 0.46 * hgt, x + s * 0.4 * w,
                   y - 0.25 * hgt);
    Draw::stroke(cr, kSkinLine.withAlpha(0.7), line * 0.7);
}

void CharacterArt::brow(cairo_t* cr, double x, double y, double w, bool mirrored, double thickness) {
    const double s = mirrored ? -1.0 : 1.0;
    cairo_new_path(cr);
    // The arch is measured in `w` only, so `thickness` changes the line and not the shape. The
    // outer end sits lower than the inner one.
    cairo_move_to(cr, x - s * 0.5 * w, y - 0.12 * w);
    cairo_curve_to(cr, x - s * 0.3 * w, y + 0.12 * w, x + s * 0.2 * w, y + 0.14 * w, x + s * 0.5 * w,
                   y - 0.02 * w);
    Draw::stroke(cr, kHair.darker(0.1), thickness);
}

void CharacterArt::nose(cairo_t* cr, double x, double y, double size) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 0.5 * size, y + 0.1 * size);
    cairo_curve_to(cr, x - 0.3 * size, y - 0.35 * size, x + 0.3 * size, y - 0.35 * size, x + 0.5 * size,
                   y + 0.1 * size);
    Draw::stroke(cr, kSkinLine, std::fmax(1.2, 0.16 * size));
    Draw::gleam(cr, x - 0.1 * size, y + 0.35 * size, 0.16 * size, 0.1 * size, 0.0, 0.6);
}

void CharacterArt::smile(cairo_t* cr, double x, double y, double w, bool open) {
    const double h = 0.42 * w;
    if (open) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - 0.5 * w, y + 0.2 * h);
        cairo_curve_to(cr, x - 0.3 * w, y + 0.3 * h, x + 0.3 * w, y + 0.3 * h, x + 0.5 * w, y + 0.2 * h);
        cairo_curve_to(cr, x + 0.4 * w, y - 0.9 * h, x - 0.4 * w, y - 0.9 * h, x - 0.5 * w, y + 0.2 * h);
        cairo_close_path(cr);
        Draw::fillStroke(cr, kMouth, kMouth.darker(0.25), std::fmax(1.2, 0.05 * w));
        cairo_save(cr);
        // The same outline as above, needed again because fillStroke consumed it. Both copies must
        // stay identical, or tongue and teeth would spill over the lip or stop short of it.
        cairo_move_to(cr, x - 0.5 * w, y + 0.2 * h);
        cairo_curve_to(cr, x - 0.3 * w, y + 0.3 * h, x + 0.3 * w, y + 0.3 * h, x + 0.5 * w, y + 0.2 * h);
        cairo_curve_to(cr, x + 0.4 * w, y - 0.9 * h, x - 0.4 * w, y - 0.9 * h, x - 0.5 * w, y + 0.2 * h);
        cairo_clip(cr);
        // The centre lies almost on the lowest point of the mouth, about 0.62 h down, so the clip
        // leaves just the upper half as a tongue.
        Draw::ellipse(cr, x, y - 0.62 * h, 0.3 * w, 0.3 * h);
        Draw::fill(cr, kPink);
        // The band reaches 0.32 h while the upper lip peaks near 0.28 h; the clip cuts the
        // surplus, giving the teeth the lip's curve.
        cairo_rectangle(cr, x - 0.5 * w, y + 0.02 * h, w, 0.3 * h);
        Draw::fill(cr, kWhite.withAlpha(0.95));
        cairo_restore(cr);
        return;
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x - 0.5 * w, y + 0.15 * h);
    cairo_curve_to(cr, x - 0.25 * w, y - 0.45 * h, x + 0.25 * w, y - 0.45 * h, x + 0.5 * w, y + 0.15 * h);
    Draw::stroke(cr, kMouth, std::fmax(1.5, 0.09 * w));
}

void CharacterArt::cheek(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Scaling the space turns a unit circle and its round gradient into an ellipse that fades
    // evenly to nothing at its rim. The source must be set while this scale is active, since cairo
    // fixes a pattern to the space in force at that moment.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.0, kCheek.r, kCheek.g, kCheek.b, kCheek.a);
    cairo_pattern_add_color_stop_rgba(p, 0.6, kCheek.r, kCheek.g, kCheek.b, kCheek.a * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1.0, kCheek.r, kCheek.g, kCheek.b, 0.0);
    cairo_set_source(cr, p);
    Draw::circle(cr, 0.0, 0.0, 1.0);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// `width` is half the span: the body reaches from h.x - width to h.x + width. `bottom` is an
// absolute y, not a distance.
void CharacterArt::shoulders(cairo_t* cr, const layout::Head& h, double neckLength, double width,
                             double bottom) {
    const double nw = 0.22 * h.r;
    const double neckTop = h.y - 0.7 * h.r;
    const double neckBase = h.y - (1.0 + neckLength) * h.r;
    // The neck starts inside the head and runs 0.1 r past its base, so the shoulders painted later
    // overlap it without a gap. With h.y 0, r 100 and `neckLength` 0.3 it spans -140 to -70, and
    // the shoulders begin at -130.
    cairo_rectangle(cr, h.x - nw, neckBase - 0.1 * h.r, 2 * nw, neckTop - neckBase + 0.1 * h.r);
    Draw::fillStroke(cr, kSkin, kSkinLine, std::fmax(1.2, 0.02 * h.r));
    // The chin's shadow on the neck.
    Draw::ellipse(cr, h.x, h.y - 1.0 * h.r, 0.3 * h.r, 0.12 * h.r);
    Draw::fill(cr, kSkinShade);
    cairo_new_path(cr);
    cairo_move_to(cr, h.x - nw, neckBase);
    cairo_curve_to(cr, h.x - 0.6 * width, neckBase - 0.02 * h.r, h.x - width, neckBase - 0.1 * h.r,
                   h.x - width, neckBase - 0.6 * h.r);
    cairo_line_to(cr, h.x - width, bottom);
    cairo_line_to(cr, h.x + width, bottom);
    cairo_line_to(cr, h.x + width, neckBase - 0.6 * h.r);
    cairo_curve_to(cr, h.x + width, neckBase - 0.1 * h.r, h.x + 0.6 * width, neckBase - 0.02 * h.r, h.x + nw,
                   neckBase);
    cairo_close_path(cr);
    Draw::fillStroke(cr, kSkin, kSkinLine, std::fmax(1.2, 0.02 * h.r));
}

} // namespace lumi::assets
