#pragma once
// The full-screen backgrounds (768 x 1024) and the splash picture.

#include "Canvas.hpp"

namespace lumi::assets {

class SceneryArt {
public:
    static void paintSplash(Canvas& c);
    static void paintHome(Canvas& c);
    /// Shown at opacity 100 over black, so it is drawn bright and saturated.
    static void paintLevel(Canvas& c);
    static void paintSpa(Canvas& c);
    static void paintMakeup(Canvas& c);
    static void paintDressup(Canvas& c);
};

} // namespace lumi::assets
