#pragma once
// The home screen's four blinking friends: the character waving and her three pets. Each has an
// eyes-open and an eyes-shut picture of the same size, so the frame swap is a blink.

#include "Canvas.hpp"

#include <cairo.h>

namespace lumi::assets {

class HomeArt {
public:
    enum class Friend { Girl, Puppy, Kitten, Bunny };
    static void paintFriend(Canvas& c, Friend who, bool eyesOpen);
    /// One friend drawn around the origin (the girl, a puppy, a kitten or a bunny).
    static void drawFriend(cairo_t* cr, Friend who, bool eyesOpen);
    /// The character from the waist up, waving; her head's centre `scale` * 80 above the origin.
    static void drawGirl(cairo_t* cr, bool eyesOpen, double scale);
};

} // namespace lumi::assets
