#pragma once
// The exit dialog every host asks with when the home screen's back key wants to leave: the overlay
// "exitDialog", "LEAVE THE GAME?" over a veil, with STAY ("exitStay") and QUIT ("exitQuit"). Back
// stays in the game. What quitting does is the host's: the desktop ends the program, a page (which
// cannot close itself) goes back to its start card.

#include "engine/scene/Ref.hpp"

#include <functional>

class OverlayLayer;
class OverlayStage;

class ExitDialog {
public:
    /// `onQuit` runs after the dialog has gone, when QUIT is tapped.
    ExitDialog(OverlayStage& stage, std::function<void()> onQuit);
    ~ExitDialog();
    ExitDialog(const ExitDialog&) = delete;
    ExitDialog& operator=(const ExitDialog&) = delete;

    /// Puts the dialog up; while it is up, another call does nothing (one dialog, however many
    /// back presses).
    void show();
    void close();
    bool isShowing() const { return dialog_ != nullptr; }

private:
    OverlayStage& stage_;
    std::function<void()> onQuit_;
    engine::RefPtr<OverlayLayer> dialog_;
};
