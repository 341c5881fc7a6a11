/*
 * Takes the next value from the director's shared random source.
 */
#include "activities/spa/arc4random.hpp"

#include "engine/scene/Director.hpp"

namespace spa {

std::uint32_t arc4random() {
    return engine::Director::getInstance()->getRandom().nextU32();
}

} // namespace spa
