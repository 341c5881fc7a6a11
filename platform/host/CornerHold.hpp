#pragma once
// The grown-ups' way in on every screen: a finger held still for three seconds on the top-right
// corner of the screen (a 96 x 96 point square). It watches from the top of the overlays without
// taking anything: every touch in the corner reaches the game exactly as it did, and a tap, a
// drag or a shorter hold opens nothing. While a finger is held still there, a ring fills around
// it (after a moment, so a tap shows none); when it is full, `onHeld` runs and the ring goes.
//
// Time is the game's: the hold counts frames, and stands still with the game in the background.
// On screen it is the overlay "grownUpsCornerHold" with the ring "grownUpsCornerRing".

#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/scene/Ref.hpp"
#include "platform/host/OverlayLayer.hpp"

#include <functional>

namespace engine {
class Sprite;
class Touch;
} // namespace engine

class CornerHold final : public OverlayLayer {
public:
    static constexpr float kSide = 96.0f;
    static constexpr double kHoldSeconds = 3.0;
    /// How far a finger may wander from where it came down and still be holding still.
    static constexpr float kStillPoints = 16.0f;
    /// The ring shows once the finger has been still this long.
    static constexpr double kRingAfterSeconds = 0.3;

    static CornerHold* create(std::function<void()> onHeld);
    bool initHold(std::function<void()> onHeld);

    /// Whether `point` (design points, origin bottom-left) lies in the corner.
    static bool inCorner(engine::Vec2 point);
    /// Seconds the finger in the corner has been held still (0 when none is).
    double heldSeconds() const { return tracking_ ? held_ : 0.0; }

    void onEnter() override;
    void onExit() override;

private:
    void follow(float dt);
    void stop();
    void showRing();

    std::function<void()> onHeld_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    engine::Sprite* ring_ = nullptr; // a child of this layer
    bool tracking_ = false;
    int touchId_ = -1;
    engine::Vec2 start_;
    double held_ = 0.0;
    int ringStep_ = -1; // the ring's picture shown now, in steps of its fill
};
