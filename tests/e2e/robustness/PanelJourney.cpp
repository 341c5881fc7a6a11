/*
 * Plays set stretches of the game on a RunnerSession as chains of taps and waits. A chain stops
 * with false at its first failed step, because a later tap needs the screen the earlier one
 * brought up. The session holds all the state, so toCarousel(), openPanelInTheSpa(), tapShare()
 * and waitForShareEnd() follow each other in that order on the same one.
 */
#include "PanelJourney.hpp"

namespace e2e {

using json = RunnerSession::json;

bool PanelJourney::toCarousel(RunnerSession& session) {
    return session.reachHome() && session.tap("playButton") &&
           session.playUntil(
               [](const json& state) {
                   // The position is compared exactly: a card at 383.5 keeps the wait going.
                   const json* card = RunnerSession::findIn(state["scene"], "levelCard[1]");
                   return card != nullptr && state["transition"].is_null() && (*card)["x"] == 384.0;
               },
               10.0);
}

// The closing wait of 0.6 outlasts both times below, so the row is usable on return.
bool PanelJourney::openPanelInTheSpa(RunnerSession& session) {
    // The row slides out over 0.3 s and takes taps 0.5 s after the settings tap.
    return session.tap("levelCard[1]") &&
           session.playUntil(
               [](const json& state) {
                   return RunnerSession::findIn(state["scene"], "SettingPanel") != nullptr &&
                          state["transition"].is_null();
               },
               5.0) &&
           session.command("wait 0.5") && session.tap("settingItem[0]") && session.command("wait 0.6");
}

std::string PanelJourney::shareTap(RunnerSession& session) {
    // Nothing is tapped here; without the button the command line is empty.
    const json* button = session.find("settingItem[3]");
    return button != nullptr ? RunnerSession::at("tap", RunnerSession::boxMiddle(*button)) : std::string();
}

bool PanelJourney::tapShare(RunnerSession& session) {
    // The capture is taken after the frame that follows the tap and reported on the next one.
    return session.tap("settingItem[3]") && session.command("wait 0.1");
}

bool PanelJourney::waitForShareEnd(RunnerSession& session, double wallSeconds) {
    return session.waitInWallTime(
        [](const json& state) {
            // The defaults count against the end: missing fields read as hidden, running and -1,
            // so the wait goes on.
            const json* panel = RunnerSession::findIn(state["scene"], "SettingPanel");
            return panel != nullptr && panel->value("visible", false) &&
                   !state["game"].value("isShareRunning", true) &&
                   state["game"]["host"].value("sharesRunning", -1) == 0;
        },
        wallSeconds);
}

} // namespace e2e
