#pragma once
// Makeup drawn on the portrait's face: irises, lashes, eyeliner, eyeshadow, eyebrows, blush and
// lips, ten variants each, in screen points around the portrait's eyes, cheeks and mouth. Each
// variant differs from the others in colour and in shape.

#include <cairo.h>

namespace lumi::assets {

class FaceParts {
public:
    static constexpr double kEyeWidth = 100.0;
    static constexpr double kEyeHeight = 70.0;

    /// Path of the portrait's eye opening, eye 0 on the screen's left, 1 on its right.
    static void eyeOpening(cairo_t* cr, int eye, double grow = 0.0);
    static void irises(cairo_t* cr, int variant);
    static void lashes(cairo_t* cr, int variant);
    static void liner(cairo_t* cr, int variant);
    static void shadow(cairo_t* cr, int variant);
    static void brows(cairo_t* cr, int variant);
    static void blush(cairo_t* cr, int variant);
    static void lips(cairo_t* cr, int variant);
};

} // namespace lumi::assets
