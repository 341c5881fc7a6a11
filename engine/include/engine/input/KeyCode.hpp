#pragma once

namespace engine {

/// Keys the engine reports. The back key (Escape, Backspace, a phone's back button) is code 6.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Enter = 35,
    Space = 59,
    Other = 1000,
};

} // namespace engine
