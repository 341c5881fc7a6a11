#pragma once
// What one screen leaves for another. Plain process-wide globals, read and written in place; none
// of them is saved (only the settings keys survive a restart). Everything here is used on the
// engine's main thread except `isShareRunning`, which the host's share-finished callback clears
// from a thread of its own choosing.

#include "engine/scene/Geometry.hpp"

#include <atomic>

/// The music switch; it governs the background-music volume.
extern bool isMusicOn;
/// The sound-effects switch; it governs the effects volume.
extern bool isSoundOn;
/// The design screen size; 0 x 0 until start-up sets it to 768 x 1024.
extern engine::Size screenSize;
/// The activity card in the middle of the selection screen: 1 spa, 2 makeup, 3 dress-up.
extern int curr_level_no;
/// A screenshot for sharing was started and the host has not yet reported the share finished.
extern std::atomic<bool> isShareRunning;
/// The host activity's class path (slash-separated), whose static methods the bridge calls.
extern const char* AppActivityClassName;

// The variant (1 to 10) last applied in each item category. Makeup and dress-up share hair, head
// accessory, earrings and necklace, so a choice made in one is worn in the other.
extern int Hair_Count;
extern int Blush_count;
extern int Eyeball_count;
extern int EyeLash_Count;
extern int eye_line_Count;
extern int Lip_Count;
extern int eyebrow_Count;
extern int Eyeshdow_count;
extern int Earing_count;
extern int Necklace_Count;
extern int head_count;
