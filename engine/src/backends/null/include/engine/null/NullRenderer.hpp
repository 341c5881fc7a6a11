#pragma once

#include "engine/backends/Renderer.hpp"

namespace engine {

/// Draws nothing; remembers which list it was handed, for logic tests and headless runs.
class NullRenderer : public Renderer {
public:
    /// The director keeps the list alive until the next frame, so no copy is needed.
    void render(const FrameDrawList& frame) override { last_ = &frame; }
    bool readPixels(Image&) override { return false; }
    /// The list of the last frame (valid until the next one), or an empty list before any.
    const FrameDrawList& lastFrame() const { return last_ != nullptr ? *last_ : empty_; }

private:
    const FrameDrawList* last_ = nullptr;
    FrameDrawList empty_;
};

} // namespace engine
