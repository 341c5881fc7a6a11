#include "platform/host/HostWords.hpp"

#include <array>

namespace {
constexpr TextSlot kExitTitleSlot = TextSlot::panelTitle(HostWords::kExitPanelWidth, HostWords::kTitleInset);
constexpr TextSlot kRatingTitleSlot =
    TextSlot::panelTitle(HostWords::kRatingPanelWidth, HostWords::kTitleInset);
constexpr TextSlot kGateTitleSlot =
    TextSlot::panelTitle(HostWords::kGatePanelWidth, HostWords::kGateTitleInset);
constexpr TextSlot kButtonSlot = TextSlot::buttonLabel(HostWords::kButtonWidth, HostWords::kButtonHeight);
} // namespace

const HostMessage HostWords::kExitTitle{"exit", "LEAVE THE GAME?", "", kExitTitleSlot};
const HostMessage HostWords::kExitStay{"exit", "STAY", "", kButtonSlot};
const HostMessage HostWords::kExitQuit{"exit", "QUIT", "", kButtonSlot};
const HostMessage HostWords::kRatingTitle{"rating", "LIKE THE GAME?", "", kRatingTitleSlot};
const HostMessage HostWords::kRatingSubtitle{"rating", "PLEASE RATE IT", "",
                                             TextSlot::panelSubtitle(HostWords::kRatingPanelWidth)};
const HostMessage HostWords::kRatingRate{"rating", "RATE", "", kButtonSlot};
const HostMessage HostWords::kRatingLater{"rating", "LATER", "", kButtonSlot};
const HostMessage HostWords::kRatingNever{"rating", "NO THANKS", "", kButtonSlot};
const HostMessage HostWords::kGateTitle{"gate", "FOR GROWN-UPS", "", kGateTitleSlot};
const HostMessage HostWords::kGateTapInstruction{"gate", "TAP {first}, THEN {second}, THEN {third}", "",
                                                 TextSlot::gateInstruction()};
const HostMessage HostWords::kGateQuestion{"gate", "WHAT IS {a} TIMES {b}?", "", TextSlot::gateInstruction()};
const HostMessage HostWords::kGateWaitSeconds{"gate", "TRY AGAIN IN {count} SECOND",
                                              "TRY AGAIN IN {count} SECONDS", TextSlot::gateInstruction()};
const HostMessage HostWords::kGateWaitMinutes{"gate", "TRY AGAIN IN {count} MINUTE",
                                              "TRY AGAIN IN {count} MINUTES", TextSlot::gateInstruction()};
const HostMessage HostWords::kFolderFull{"notice", "THE PICTURES FOLDER IS FULL", "", TextSlot::notice()};
const HostMessage HostWords::kFolderCannotBeMade{"notice", "THE PICTURES FOLDER CANNOT BE MADE", "",
                                                 TextSlot::notice()};

std::span<const HostMessage* const> HostWords::all() {
    static const std::array<const HostMessage*, 15> every = {
        &kExitTitle,    &kExitStay,        &kExitQuit,        &kRatingTitle, &kRatingSubtitle,
        &kRatingRate,   &kRatingLater,     &kRatingNever,     &kGateTitle,   &kGateTapInstruction,
        &kGateQuestion, &kGateWaitSeconds, &kGateWaitMinutes, &kFolderFull,  &kFolderCannotBeMade};
    return every;
}

const char* HostWords::digitWord(int digit) {
    static constexpr std::array<const char*, 10> kWords = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                                           "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    return digit >= 0 && digit <= 9 ? kWords[static_cast<std::size_t>(digit)] : "";
}
