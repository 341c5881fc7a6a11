#pragma once
// The printf-style formats of the game's debug lines. Scripts read these lines, so they are
// kept in one place and never reworded.

namespace debugformat {

/// Every touches-moved handler: the point in the layer's space, x then y.
inline constexpr char kTouchMoved[] = "x=%3.0f,y=%3.0f";
/// The item lists: the variant under the finger.
inline constexpr char kItemTouch[] = "Touch=%d";
/// The item lists: the list in view.
inline constexpr char kSelectedScroll[] = "selectedScroll : %d";
/// The settings panel's buttons.
inline constexpr char kPanelSetting[] = "setting";
inline constexpr char kPanelLevel[] = "level";
inline constexpr char kPanelSound[] = "sound";
inline constexpr char kPanelShare[] = "share";
/// The settings panel, when a screenshot was written: its full path.
inline constexpr char kScreenShot[] = " screen shot%s";
/// The log tag of the native entry's line.
inline constexpr char kMainTag[] = "main";

} // namespace debugformat
