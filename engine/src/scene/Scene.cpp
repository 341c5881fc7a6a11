#include "engine/scene/Scene.hpp"

#include "engine/scene/Director.hpp"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    // Scaling pivots on the middle of the top edge.
    setAnchorPoint({0.5f, 1.0f});
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
