/*
 * Defines the English of the hosts' messages, each tied to a context and to the slot it is drawn
 * in. HostText looks a message up by context and English text together, so the English is a key as
 * well as a wording: changing one letter here calls for the same change in the catalogues.
 * Messages with a second text are counted ones, meant for HostText::sayCount; the others go
 * through say(), which leaves placeholders for the caller to fill. all() lists the messages for
 * code that has to walk through them.
 */
#include "platform/host/HostWords.hpp"

#include <array>

namespace {
// The inset counts on both sides: 600 less twice 40 leaves 520 points for this title, and the
// rating panel's 640 leaves 560.
constexpr TextSlot kExitTitleSlot = TextSlot::panelTitle(HostWords::kExitPanelWidth, HostWords::kTitleInset);
constexpr TextSlot kRatingTitleSlot =
    TextSlot::panelTitle(HostWords::kRatingPanelWidth, HostWords::kTitleInset);
// The wider inset that clears the close button leaves 460 of the gate's 720 points.
constexpr TextSlot kGateTitleSlot =
    TextSlot::panelTitle(HostWords::kGatePanelWidth, HostWords::kGateTitleInset);
// Shared by the exit, rating and break buttons, so a change to the button's size affects the fit
// of all their labels in every language.
constexpr TextSlot kButtonSlot = TextSlot::buttonLabel(HostWords::kButtonWidth, HostWords::kButtonHeight);
// With the gate's inset on a panel of 700, this title has 440 points, 20 fewer than the same
// English words have on the gate.
constexpr TextSlot kCornerTitleSlot =
    TextSlot::panelTitle(HostWords::kCornerPanelWidth, HostWords::kGateTitleInset);
// A row is 620 wide on a panel of 700, which leaves 80 points for the two sides together. At 80
// high it is lower than a dialog button, so long labels have less room to wrap.
constexpr TextSlot kRowSlot = TextSlot::buttonLabel(HostWords::kCornerRowWidth, HostWords::kCornerRowHeight);
constexpr TextSlot kLineSlot = TextSlot::cornerLine();
} // namespace

// The empty third text marks a message without a plural; such a message must not be given to
// sayCount.
const HostMessage HostWords::kExitTitle{"exit", "LEAVE THE GAME?", "", kExitTitleSlot};
const HostMessage HostWords::kExitStay{"exit", "STAY", "", kButtonSlot};
const HostMessage HostWords::kExitQuit{"exit", "QUIT", "", kButtonSlot};
const HostMessage HostWords::kRatingTitle{"rating", "LIKE THE GAME?", "", kRatingTitleSlot};
const HostMessage HostWords::kRatingSubtitle{"rating", "PLEASE RATE IT", "",
                                             TextSlot::panelSubtitle(HostWords::kRatingPanelWidth)};
const HostMessage HostWords::kRatingRate{"rating", "RATE", "", kButtonSlot};
const HostMessage HostWords::kRatingLater{"rating", "LATER", "", kButtonSlot};
const HostMessage HostWords::kRatingNever{"rating", "NO THANKS", "", kButtonSlot};
// The corner's title has the same English, but its own context and slot, so a translation can
// differ between the two and each is fitted to its own width.
const HostMessage HostWords::kGateTitle{"gate", "FOR GROWN-UPS", "", kGateTitleSlot};
// The placeholders are named, so a translation may put them in another order but has to keep all
// four. They are filled with number words from digitWord, which can be much longer than the
// placeholders: "{a}" may become "SEVEN".
const HostMessage HostWords::kGateQuestion{"gate", "WHAT IS {a} TIMES {b}, AND {c} TIMES {d}?", "",
                                           TextSlot::gateInstruction()};
// Both forms carry {count}, because some languages use the singular for numbers other than 1.
// French, for one, uses it for 0.
const HostMessage HostWords::kGateWaitSeconds{"gate", "TRY AGAIN IN {count} SECOND",
                                              "TRY AGAIN IN {count} SECONDS", TextSlot::gateInstruction()};
const HostMessage HostWords::kGateWaitMinutes{"gate", "TRY AGAIN IN {count} MINUTE",
                                              "TRY AGAIN IN {count} MINUTES", TextSlot::gateInstruction()};
const HostMessage HostWords::kCornerTitle{"corner", "FOR GROWN-UPS", "", kCornerTitleSlot};
const HostMessage HostWords::kLanguageSystem{"corner", "LANGUAGE: AS ON THIS DEVICE", "", kRowSlot};
// {name} takes the translation of kLanguageName, so the row has to hold the label and the name
// together.
const HostMessage HostWords::kLanguageChosen{"corner", "LANGUAGE: {name}", "", kRowSlot};
// A catalogue translates this with its own language's name, not with its word for English.
const HostMessage HostWords::kLanguageName{"language", "ENGLISH", "", kRowSlot};
// Each state is a whole message, not a label joined to a shared "ON", so a translation can make
// the word agree with what it describes.
const HostMessage HostWords::kMusicOn{"corner", "MUSIC: ON", "", kRowSlot};
const HostMessage HostWords::kMusicOff{"corner", "MUSIC: OFF", "", kRowSlot};
const HostMessage HostWords::kSoundsOn{"corner", "SOUNDS: ON", "", kRowSlot};
const HostMessage HostWords::kSoundsOff{"corner", "SOUNDS: OFF", "", kRowSlot};
const HostMessage HostWords::kVolume{"corner", "VOLUME: {percent}%", "", kRowSlot};
const HostMessage HostWords::kStayOn{"corner", "STAY IN THE GAME: ON", "", kRowSlot};
const HostMessage HostWords::kStayOff{"corner", "STAY IN THE GAME: OFF", "", kRowSlot};
// No limit is stored as 0 minutes, and needs its own message because the counted one would read "0
// MINUTES".
const HostMessage HostWords::kPlayTimeOff{"corner", "PLAY TIME: NO LIMIT", "", kRowSlot};
// The choices are 15, 30, 45 and 60, so English never shows the singular here, yet it is still the
// key the plural is looked up by.
const HostMessage HostWords::kPlayTime{"corner", "PLAY TIME: {count} MINUTE", "PLAY TIME: {count} MINUTES",
                                       kRowSlot};
const HostMessage HostWords::kKeptButton{"corner", "WHAT THE GAME KEEPS", "", kRowSlot};
const HostMessage HostWords::kAboutButton{"corner", "ABOUT THE GAME", "", kRowSlot};
const HostMessage HostWords::kMoreApps{"corner", "MORE APPS", "", kRowSlot};
const HostMessage HostWords::kRateGame{"corner", "RATE THE GAME", "", kRowSlot};
const HostMessage HostWords::kBack{"corner", "BACK", "", kRowSlot};
// This sentence tells families what is stored, so it has to be kept in step with what the program
// really keeps.
const HostMessage HostWords::kKeptSettings{
    "kept", "YOUR CHOICES: MUSIC, SOUNDS, LANGUAGE, PLAY TIME, KEPT ON THIS DEVICE.", "", kLineSlot};
// The whole sentence is given twice, though only one letter differs in English, as other languages
// may change more words with the number.
const HostMessage HostWords::kKeptNotes{
    "kept", "{count} NOTE OF WHEN PLAY STARTS AND STOPS, SCREENS OPENED AND PICTURES SHARED, NEVER SENT.",
    "{count} NOTES OF WHEN PLAY STARTS AND STOPS, SCREENS OPENED AND PICTURES SHARED, NEVER SENT.",
    kLineSlot};
// The text ends at its colon and has no placeholder for the folder, so the caller has to show the
// path separately.
const HostMessage HostWords::kKeptPictures{
    "kept", "{count} SHARED PICTURE, IN THIS FOLDER:", "{count} SHARED PICTURES, IN THIS FOLDER:", kLineSlot};
const HostMessage HostWords::kEraseNotes{"kept", "ERASE THE NOTES", "", kRowSlot};
const HostMessage HostWords::kErasePictures{"kept", "ERASE THE PICTURES", "", kRowSlot};
// The question names neither notes nor pictures, so the wording suits both; a translation whose
// "them" has a gender needs a form that does too.
const HostMessage HostWords::kEraseAsk{"kept", "ERASE THEM FOR GOOD?", "", kLineSlot};
const HostMessage HostWords::kEraseYes{"kept", "YES, ERASE", "", kRowSlot};
const HostMessage HostWords::kEraseNo{"kept", "NO, KEEP THEM", "", kRowSlot};
const HostMessage HostWords::kAboutVersion{"about", "VERSION {version}", "", kLineSlot};
// A promise about the whole program: a change that sends data or shows others' ads makes it untrue
// in every language.
const HostMessage HostWords::kAboutNothingSent{
    "about", "THIS GAME SENDS NOTHING ANYWHERE AND SHOWS NO ADS FROM OTHERS.", "", kLineSlot};
const HostMessage HostWords::kAboutFiles{"about", "ITS FILES ARE IN THIS FOLDER:", "", kLineSlot};
const HostMessage HostWords::kBreakTitle{"break", "TIME FOR A BREAK", "", TextSlot::breakTitle()};
const HostMessage HostWords::kBreakMore{"break", "{count} MORE MINUTE", "{count} MORE MINUTES", kButtonSlot};
const HostMessage HostWords::kBreakTimerOff{"break", "NO LIMIT", "", kButtonSlot};
const HostMessage HostWords::kFolderFull{"notice", "THE PICTURES FOLDER IS FULL", "", TextSlot::notice()};
const HostMessage HostWords::kFolderCannotBeMade{"notice", "THE PICTURES FOLDER CANNOT BE MADE", "",
                                                 TextSlot::notice()};

std::span<const HostMessage* const> HostWords::all() {
    // A new message has to be added here by hand and the size raised with it. Forgetting the size
    // stops the build, a size too large leaves null pointers at the end, and a message left out
    // goes unnoticed by code that walks the list.
    static const std::array<const HostMessage*, 46> every = {&kExitTitle,       &kExitStay,
                                                             &kExitQuit,        &kRatingTitle,
                                                             &kRatingSubtitle,  &kRatingRate,
                                                             &kRatingLater,     &kRatingNever,
                                                             &kGateTitle,       &kGateQuestion,
                                                             &kGateWaitSeconds, &kGateWaitMinutes,
                                                             &kCornerTitle,     &kLanguageSystem,
                                                             &kLanguageChosen,  &kLanguageName,
                                                             &kMusicOn,         &kMusicOff,
                                                             &kSoundsOn,        &kSoundsOff,
                                                             &kVolume,          &kStayOn,
                                                             &kStayOff,         &kPlayTimeOff,
                                                             &kPlayTime,        &kKeptButton,
                                                             &kAboutButton,     &kMoreApps,
                                                             &kRateGame,        &kBack,
                                                             &kKeptSettings,    &kKeptNotes,
                                                             &kKeptPictures,    &kEraseNotes,
                                                             &kErasePictures,   &kEraseAsk,
                                                             &kEraseYes,        &kEraseNo,
                                                             &kAboutVersion,    &kAboutNothingSent,
                                                             &kAboutFiles,      &kBreakTitle,
                                                             &kBreakMore,       &kBreakTimerOff,
                                                             &kFolderFull,      &kFolderCannotBeMade};
    // The span only points at the array, which is static so that it outlives the call.
    return every;
}

// The range is checked before the cast, since -1 as an unsigned index would be enormous. 7 gives
// "SEVEN", and 10 gives an empty text. These words are not in all(); they are looked up under
// kDigitContext.
const char* HostWords::digitWord(int digit) {
    static constexpr std::array<const char*, 10> kWords = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                                           "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    return digit >= 0 && digit <= 9 ? kWords[static_cast<std::size_t>(digit)] : "";
}
