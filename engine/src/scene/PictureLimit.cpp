#include "scene/PictureLimit.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/View.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Four screens: room for the tallest art (a 652 x 1048 figure) many times over, and for a picture
// that scrolls or pans across a few screens, while a runaway claim stays far out of reach.
constexpr double kScreensOfArea = 4.0;
constexpr double kScreensOfSide = 4.0;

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
    limit.maxArea_ = static_cast<std::uint64_t>(std::llround(kScreensOfArea * wide * high));
    limit.maxSide_ = static_cast<std::uint64_t>(std::llround(kScreensOfSide * std::max(wide, high)));
    return limit;
}

PictureLimit PictureLimit::current() {
    const Director* director = Director::peekInstance();
    const View* view = director != nullptr ? director->getOpenGLView() : nullptr;
    if (view == nullptr) {
        // Pictures read with no view (tools, asset checks, start-up before the view) are held to
        // a portrait surface of 768 x 1024 points: no game surface is known yet to size them by.
        static constexpr Size kSurfaceWithoutView{768.0f, 1024.0f};
        return forSurface(kSurfaceWithoutView, kLowestDensity);
    }
    return forSurface(view->getDesignResolutionSize(), director->getContentScaleFactor());
}

bool PictureLimit::allows(std::uint64_t width, std::uint64_t height) const {
    // Sides are checked first, so the product below cannot overflow.
    return width > 0 && height > 0 && width <= maxSide_ && height <= maxSide_ && width * height <= maxArea_;
}

} // namespace engine
