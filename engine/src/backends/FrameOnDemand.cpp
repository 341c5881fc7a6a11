#include "engine/backends/FrameOnDemand.hpp"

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

void FrameOnDemand::drop() {
    if (pending_) {
        pending_ = false;
        frame_.quads.clear();
    }
}

} // namespace engine
