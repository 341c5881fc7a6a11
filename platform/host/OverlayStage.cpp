/*
 * Holds a list of overlays and keeps them parented to the running scene. Showing and dismissing
 * edit the list, while attach() brings the scene into line with it, both on a per-frame callback
 * from the clock and straight after an overlay is shown. The list holds references, so overlays
 * outlive a scene that is replaced. Position in the list decides the stacking order.
 */
#include "platform/host/OverlayStage.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "platform/host/HostClock.hpp"

#include <algorithm>

OverlayStage::OverlayStage(HostClock& clock) {
    clock.everyFrame([this] { attach(); });
}

OverlayStage::~OverlayStage() {
    for (auto& overlay : overlays_) {
        overlay->removeFromParent();
    }
}

void OverlayStage::show(OverlayLayer* overlay) {
    if (overlay == nullptr || isShowing(overlay)) {
        return;
    }
    overlays_.emplace_back(overlay);
    attach();
}

void OverlayStage::dismiss(OverlayLayer* overlay) {
    const auto it =
        std::find_if(overlays_.begin(), overlays_.end(),
                     [overlay](const engine::RefPtr<OverlayLayer>& o) { return o.get() == overlay; });
    if (it == overlays_.end()) {
        return;
    }
    // Holds a reference through the removal, since erasing the entry may drop the last one from
    // the list.
    const engine::RefPtr<OverlayLayer> keep = *it;
    overlays_.erase(it);
    keep->removeFromParent();
}

// Answers from the list, so an overlay still waiting for a scene counts as showing.
bool OverlayStage::isShowing(const OverlayLayer* overlay) const {
    return std::any_of(overlays_.begin(), overlays_.end(),
                       [overlay](const engine::RefPtr<OverlayLayer>& o) { return o.get() == overlay; });
}

std::vector<OverlayLayer*> OverlayStage::overlays() const {
    std::vector<OverlayLayer*> out;
    for (const auto& overlay : overlays_) {
        out.push_back(overlay.get());
    }
    return out;
}

void OverlayStage::attach() {
    engine::Director* director = engine::Director::peekInstance();
    engine::Scene* scene = director != nullptr ? director->getRunningScene() : nullptr;
    if (scene == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
        OverlayLayer* overlay = overlays_[i].get();
        // Orders follow the index: after the first of two overlays is dismissed, the other moves
        // from 1000001 to 1000000 on the next attach().
        const int localZ = kBaseLocalZ + static_cast<int>(i);
        const float globalZ = kBaseGlobalZ + static_cast<float>(i);
        if (overlay->getParent() != scene) {
            overlay->removeFromParent();
            overlay->setDrawOrder(globalZ);
            scene->addChild(overlay, localZ);
        } else if (overlay->getLocalZOrder() != localZ || overlay->getGlobalZOrder() != globalZ) {
            overlay->setLocalZOrder(localZ);
            overlay->setDrawOrder(globalZ);
        }
    }
}
