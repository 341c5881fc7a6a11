#pragma once
// The spinner a host shows while a share is on its way (the game asks for it when its share
// button is tapped): the overlay "loadingBar" with "loadingSpinner" turning once a second in the
// middle of the screen. It takes no touches, so the game under it goes on. The host takes it down
// when the share is over; a bar that no share follows (the capture failed) goes by itself after
// kTimeoutSeconds, so it never turns for ever.

#include "engine/scene/Ref.hpp"

#include <cstdint>
#include <functional>

class HostClock;
class OverlayLayer;
class OverlayStage;

class LoadingBar {
public:
    static constexpr double kTimeoutSeconds = 10.0;

    /// `shareRunning` says whether a share is still on its way when the time is up: then the
    /// bar stays until the host hides it.
    LoadingBar(OverlayStage& stage, HostClock& clock, std::function<bool()> shareRunning);
    ~LoadingBar();
    LoadingBar(const LoadingBar&) = delete;
    LoadingBar& operator=(const LoadingBar&) = delete;

    /// Puts the spinner up (once: a second call while it turns does nothing).
    void show();
    void hide();
    bool isShowing() const { return bar_ != nullptr; }

private:
    OverlayStage& stage_;
    HostClock& clock_;
    std::function<bool()> shareRunning_;
    engine::RefPtr<OverlayLayer> bar_;
    std::uint64_t timeout_ = 0;
};
