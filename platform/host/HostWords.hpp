#pragma once
// Every message the hosts draw on their dialogs, with the slot it is drawn in: the dialogs take
// their words from here, and the fit test lays out each of them, in every language, in its slot.
// The English is the message's key in the catalogues (resources/text/catalogues).

#include "platform/host/TextSlot.hpp"

#include <span>
#include <string>
#include <vector>

struct HostMessage {
    const char* context;
    const char* id;
    /// The English for more than one ("" when the message has no plural).
    const char* idPlural;
    TextSlot slot;
};

class HostWords {
public:
    // The slots' panels: the exit dialog, the rating prompt, the gate.
    static constexpr float kExitPanelWidth = 600.0f;
    static constexpr float kRatingPanelWidth = 640.0f;
    static constexpr float kGatePanelWidth = 720.0f;
    /// A panel title keeps this far from each side; the gate's, clear of its close button.
    static constexpr float kTitleInset = 40.0f;
    static constexpr float kGateTitleInset = 130.0f;
    static constexpr float kButtonWidth = 460.0f;
    static constexpr float kButtonHeight = 120.0f;
    // The grown-ups' corner: a tall panel of rows, one control a row.
    static constexpr float kCornerPanelWidth = 700.0f;
    static constexpr float kCornerRowWidth = 620.0f;
    static constexpr float kCornerRowHeight = 80.0f;

    static const HostMessage kExitTitle;
    static const HostMessage kExitStay;
    static const HostMessage kExitQuit;
    static const HostMessage kRatingTitle;
    static const HostMessage kRatingSubtitle;
    static const HostMessage kRatingRate;
    static const HostMessage kRatingLater;
    static const HostMessage kRatingNever;
    static const HostMessage kGateTitle;
    static const HostMessage kGateQuestion;
    static const HostMessage kGateWaitSeconds;
    static const HostMessage kGateWaitMinutes;
    static const HostMessage kCornerTitle;
    static const HostMessage kLanguageSystem;
    static const HostMessage kLanguageChosen;
    /// The language's own name for itself ("FRANÇAIS"), what kLanguageChosen is filled with.
    static const HostMessage kLanguageName;
    static const HostMessage kMusicOn;
    static const HostMessage kMusicOff;
    static const HostMessage kSoundsOn;
    static const HostMessage kSoundsOff;
    static const HostMessage kVolume;
    static const HostMessage kStayOn;
    static const HostMessage kStayOff;
    static const HostMessage kPlayTimeOff;
    static const HostMessage kPlayTime;
    static const HostMessage kKeptButton;
    static const HostMessage kAboutButton;
    static const HostMessage kMoreApps;
    static const HostMessage kRateGame;
    static const HostMessage kBack;
    static const HostMessage kKeptSettings;
    static const HostMessage kKeptNotes;
    static const HostMessage kKeptPictures;
    static const HostMessage kEraseNotes;
    static const HostMessage kErasePictures;
    static const HostMessage kEraseAsk;
    static const HostMessage kEraseYes;
    static const HostMessage kEraseNo;
    static const HostMessage kAboutVersion;
    static const HostMessage kAboutNothingSent;
    static const HostMessage kAboutFiles;
    static const HostMessage kBreakTitle;
    static const HostMessage kBreakMore;
    static const HostMessage kBreakTimerOff;
    static const HostMessage kFolderFull;
    static const HostMessage kFolderCannotBeMade;

    /// Every message above.
    static std::span<const HostMessage* const> all();
    /// The context of the number words ("SEVEN") the gate's messages are filled with.
    static constexpr const char* kDigitContext = "digit";
    /// The English number word of `digit` (0 to 9), the key of its translation.
    static const char* digitWord(int digit);
};
