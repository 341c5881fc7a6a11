#pragma once
// FILL IN: the host activity, the game's calls into its host (HostActivity says which four there
// are). The exit dialog and the loading spinner are HostActivity's own, the same on every host;
// what a new host writes is where a shared picture goes (the system's share sheet, a pictures
// folder, a download) and what the exit dialog's QUIT does (`requestQuit`). This skeleton has no
// sharing: every share ends at once, as one the user cancelled.

#include "platform/host/HostActivity.hpp"

#include <functional>

class HostClock;
class OverlayStage;

class TemplateHostActivity final : public HostActivity {
public:
    TemplateHostActivity(OverlayStage& stage, HostClock& clock, std::function<void()> requestQuit);

    /// FILL IN: hand the picture at `path` to the system, then call `saveShareCallback` on the
    /// main loop once the share is over, however it ended (bridge/SaveShareCallback.hpp).
    void sharePhoto(const std::string& path) override;
    /// FILL IN: shares handed to the system and not over yet.
    int sharesRunning() const override { return 0; }
};
