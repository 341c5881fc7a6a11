#pragma once

#include "engine/backends/Renderer.hpp"

#include <cstdint>

namespace engine {

/// The frame a renderer keeps instead of drawing it, when it makes pixels only once someone asks
/// for them (a headless run draws only for a shot or a capture). Each renderer holds one.
class FrameOnDemand {
public:
    void setEnabled(bool onDemand) { enabled_ = onDemand; }
    bool isEnabled() const { return enabled_; }

    /// Keeps a copy of `frame` and returns true when drawing on demand; false: draw it now.
    bool keep(const FrameDrawList& frame);
    /// The frame kept and not drawn yet, handed over once (nullptr when there is none). Valid until
    /// the next keep().
    const FrameDrawList* take();
    /// Whether a frame is kept and not drawn yet.
    bool isPending() const { return pending_; }
    /// The texture `textureId` is going away: a kept frame that names it is not drawn any more
    /// (one that does not is kept).
    void drop(std::uint64_t textureId);

private:
    bool enabled_ = false;
    bool pending_ = false;
    FrameDrawList frame_;
};

} // namespace engine
