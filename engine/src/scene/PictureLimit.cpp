#include "scene/PictureLimit.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/scene/View.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Four screens: room for the tallest art (a 652 x 1048 figure) many times over, and for a picture
// that scrolls or pans across a few screens, while a runaway claim stays far out of reach.
constexpr double kScreensOfArea = 4.0;
constexpr double kScreensOfSide = 4.0;

// A picture's width and height are ints (Image, the renderers' pitch and surface sizes), and so are
// the byte counts of its rows and of its whole RGBA buffer: four bytes a pixel must stay below
// INT32_MAX, for a row and for the picture alike.
constexpr std::uint64_t kLargestArea = static_cast<std::uint64_t>(INT32_MAX) / 4;
constexpr std::uint64_t kLargestSide = kLargestArea;

/// `figure` rounded, and held to `largest` (a figure too large to round is too large anyway).
std::uint64_t atMost(double figure, std::uint64_t largest) {
    if (!(figure < static_cast<double>(largest))) {
        return largest;
    }
    return static_cast<std::uint64_t>(std::llround(figure));
}

} // namespace

PictureLimit PictureLimit::forSurface(Size designSize, float density) {
    const double pointsWide = static_cast<double>(std::max(0.0f, designSize.width));
    const double pointsHigh = static_cast<double>(std::max(0.0f, designSize.height));
    // NaN and anything outside the densities the game draws at are held to them.
    const double pixelsPerPoint = static_cast<double>(
        std::isnan(density) ? kLowestDensity : std::clamp(density, kLowestDensity, kHighestDensity));
    const double wide = pointsWide * pixelsPerPoint;
    const double high = pointsHigh * pixelsPerPoint;
    PictureLimit limit;
    limit.maxArea_ = atMost(kScreensOfArea * wide * high, kLargestArea);
    limit.maxSide_ = atMost(kScreensOfSide * std::max(wide, high), kLargestSide);
    return limit;
}

PictureLimit PictureLimit::absolute() {
    PictureLimit limit;
    limit.maxArea_ = kLargestArea;
    limit.maxSide_ = kLargestSide;
    return limit;
}

PictureLimit PictureLimit::current() {
    Director* director = Director::peekInstance();
    const View* view = director != nullptr ? director->getOpenGLView() : nullptr;
    if (view == nullptr) {
        // Pictures read with no view (tools, asset checks, a host that has not made its view yet)
        // have no surface to be measured against; inventing one would hold them to a game's size
        // the engine does not know.
        return absolute();
    }
    // Pictures come at the screen's density as well as at the game's content scale.
    const float density = std::max(director->getContentScaleFactor(), director->getTextureCache().density());
    return forSurface(view->getDesignResolutionSize(), density);
}

} // namespace engine
