#pragma once
// Keeps the host overlays over whatever scene runs. An overlay shown here becomes a child of
// the running scene, above the game and above the overlays shown before it; when the game
// replaces its scene, the overlay moves to the new one at the start of the next frame.

#include "engine/scene/Ref.hpp"
#include "platform/host/OverlayLayer.hpp"

#include <vector>

class HostClock;

class OverlayStage {
public:
    /// Local z-order of the first overlay in the scene; the game's own nodes stay below it.
    static constexpr int kBaseLocalZ = 1000000;
    /// Global z-order of the first overlay; each later one is one above.
    static constexpr float kBaseGlobalZ = 1.0e6f;

    explicit OverlayStage(HostClock& clock);
    ~OverlayStage();
    OverlayStage(const OverlayStage&) = delete;
    OverlayStage& operator=(const OverlayStage&) = delete;

    /// Shows `overlay` on top (retained until dismissed). Showing one already shown does nothing.
    void show(OverlayLayer* overlay);
    /// Takes it off the screen.
    void dismiss(OverlayLayer* overlay);
    bool isShowing(const OverlayLayer* overlay) const;
    /// Overlays on screen, bottom first.
    std::vector<OverlayLayer*> overlays() const;

    /// Makes sure each overlay is in the running scene, in order. Runs at the start of every
    /// frame; also right after show().
    void attach();

private:
    std::vector<engine::RefPtr<OverlayLayer>> overlays_;
};
