#pragma once
// The one character the game is about, and the features every view of her shares: the face's
// outline, ears, eyes, nose, smile. Each view (spa close-up, makeup portrait, dress-up figure,
// home and card pictures) builds on these so she looks like the same girl everywhere.

#include "Layout.hpp"

#include <cairo.h>

namespace lumi::assets {

class CharacterArt {
public:
    /// Path of the face: an egg of half width h.r, its top `top` * r above the centre and its
    /// chin `chin` * r below it.
    static void faceOutline(cairo_t* cr, const layout::Head& h, double top = 0.98, double chin = 1.0);
    /// Fills the face with skin, outlined, with the soft shading along its lower edge.
    static void face(cairo_t* cr, const layout::Head& h, double top = 0.98, double chin = 1.0);
    /// One ear on the left (screen) side of the head, or its mirror.
    static void ear(cairo_t* cr, const layout::Head& h, bool right);
    /// Path of an eye opening: an almond `w` across and `hgt` tall, its outer corner to the
    /// left unless `mirrored`.
    static void eyeOpening(cairo_t* cr, double x, double y, double w, double hgt, bool mirrored);
    /// A drawn eye: white, big brown iris with two gleams, lid line and three lashes; or, shut,
    /// a curved lid with lashes (the blink frame).
    static void eye(cairo_t* cr, double x, double y, double w, double hgt, bool mirrored, bool open);
    static void brow(cairo_t* cr, double x, double y, double w, bool mirrored, double thickness);
    static void nose(cairo_t* cr, double x, double y, double size);
    /// A happy smile `w` across; open shows a little tongue.
    static void smile(cairo_t* cr, double x, double y, double w, bool open);
    static void cheek(cairo_t* cr, double x, double y, double rx, double ry);
    /// The neck and shoulders of a portrait under a head.
    static void shoulders(cairo_t* cr, const layout::Head& h, double neckLength, double width, double bottom);
};

} // namespace lumi::assets
