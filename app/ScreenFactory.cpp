#include "app/ScreenFactory.hpp"

#include "bridge/CommanBridge.hpp"

// The banner's squeeze is the bridge's to know; the factory only asks for it on every new scene.
void ScreenFactory::fitUnderBanner(engine::Scene* scene) {
    CommanBridge::fitUnderBanner(scene);
}
