#include "engine/backends/FrameOnDemand.hpp"

#include <algorithm>

namespace engine {

bool FrameOnDemand::keep(const FrameDrawList& frame) {
    if (!enabled_) {
        return false;
    }
    frame_.designSize = frame.designSize;
    frame_.clearColor = frame.clearColor;
    // assign() reuses the list's storage from frame to frame.
    frame_.quads.assign(frame.quads.begin(), frame.quads.end());
    pending_ = true;
    return true;
}

const FrameDrawList* FrameOnDemand::take() {
    if (!pending_) {
        return nullptr;
    }
    pending_ = false;
    return &frame_;
}

void FrameOnDemand::drop(std::uint64_t textureId) {
    if (!pending_) {
        return;
    }
    // Every texture the kept frame names is alive here, the one going included (its destructor is
    // what calls this): a frame that does not name it still draws as it was.
    const bool named =
        std::any_of(frame_.quads.begin(), frame_.quads.end(), [textureId](const DrawQuad& quad) {
            return quad.texture != nullptr && quad.texture->id() == textureId;
        });
    if (named) {
        pending_ = false;
        frame_.quads.clear();
    }
}

} // namespace engine
