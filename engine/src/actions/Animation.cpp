/*
 * Holds the picture files of a frame animation and their common delay.
 */
#include "engine/actions/Animation.hpp"

namespace engine {

Animation* Animation::create(std::vector<std::string> frameFiles, double delayPerUnit) {
    return createAutoreleased<Animation>(std::move(frameFiles), delayPerUnit);
}

bool Animation::init(std::vector<std::string> frameFiles, double delayPerUnit) {
    frames_ = std::move(frameFiles);
    // Zero, negative and NaN delays all become 0, which Animate::updateElapsed() checks for.
    delay_ = !(delayPerUnit > 0.0) ? 0.0 : delayPerUnit;
    return true;
}

} // namespace engine
