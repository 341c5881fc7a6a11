#pragma once
// The desktop's host around the game: the shared pieces (GameHost) and the desktop's activity,
// whose shares are copied into the pictures folder on a worker thread and whose QUIT ends the
// program. There is one at a time (current()).

#include "platform/desktop/host/DesktopHostActivity.hpp"
#include "platform/host/GameHost.hpp"

class DesktopHost final : public GameHost {
public:
    /// Needs a running director (its writable folder holds the analytics file).
    explicit DesktopHost(const GameHostOptions& options);
    ~DesktopHost() override;

    /// The host alive now, or nullptr (another kind of host may be current).
    static DesktopHost* current() { return dynamic_cast<DesktopHost*>(GameHost::current()); }

    DesktopHostActivity& activity() { return activity_; }

private:
    DesktopHostActivity activity_;
};
