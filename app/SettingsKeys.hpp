#pragma once
// Keys of the engine's settings store, the only state that survives a restart. Every write is
// followed at once by a flush.

namespace settingskey {

/// bool: true once the game has started at least once (despite the name).
inline constexpr char kIsGameLaunchFirstTime[] = "isGameLaunchFirstTime";
/// bool: the music switch.
inline constexpr char kIsMusicOn[] = "isMusicOn";
/// bool: the sound-effects switch.
inline constexpr char kIsSoundOn[] = "isSoundOn";
/// int: 0 the rating prompt may be shown; 1 the player rated (never again); 2 declined or asked
/// to be reminded later (not again in this run; start-up turns it back into 0).
inline constexpr char kIsReviewCancle[] = "isReviewCancle";
/// float: vertical scale of the running scene that leaves room for the banner (1.0 or 0.914).
inline constexpr char kAdScaleRatio[] = "AdScaleRatio";

} // namespace settingskey
