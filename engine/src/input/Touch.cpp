/*
 * Converts the stored view points to GL coordinates through the director on each call, so results
 * follow its current conversion.
 */
#include "engine/input/Touch.hpp"

#include "engine/scene/Director.hpp"

namespace engine {

Vec2 Touch::getLocation() const {
    return Director::getInstance()->convertToGL(current_);
}

Vec2 Touch::getPreviousLocation() const {
    return Director::getInstance()->convertToGL(previous_);
}

Vec2 Touch::getStartLocation() const {
    return Director::getInstance()->convertToGL(start_);
}

} // namespace engine
