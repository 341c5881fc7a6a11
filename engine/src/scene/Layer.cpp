/*
 * A node as large as the window, positioned by its lower-left corner but scaled and rotated about
 * its centre.
 */
#include "engine/scene/Layer.hpp"

#include "engine/scene/Director.hpp"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
