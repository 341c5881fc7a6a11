#pragma once
// The way from a fresh start of the runner to the settings panel's share button in an activity,
// and a share taken there, played on a runner session the way a child taps through it. Game time
// is played for what the game does in its frames; the host's copy of a shared picture runs on a
// thread of its own in real time and is waited for in wall time.

#include "e2e/runner/RunnerSession.hpp"

namespace e2e {

class PanelJourney {
public:
    /// From a fresh start to the carousel standing still on its first card.
    static bool toCarousel(RunnerSession& session);
    /// From the carousel standing on its first card into the spa, with the settings panel's row
    /// open and taking taps.
    static bool openPanelInTheSpa(RunnerSession& session);
    /// The share button's tap, as a command line.
    static std::string shareTap(RunnerSession& session);
    /// Taps the share button and plays the frames in which the capture is taken and handed on.
    static bool tapShare(RunnerSession& session);
    /// Waits, at most `wallSeconds` of wall time, until the share is over: no share running in the
    /// game or the host, and the panel shown again.
    static bool waitForShareEnd(RunnerSession& session, double wallSeconds = 30.0);
};

} // namespace e2e
