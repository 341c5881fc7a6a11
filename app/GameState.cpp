#include "app/GameState.hpp"

bool isMusicOn = true;
bool isSoundOn = true;
engine::Size screenSize{0.0f, 0.0f};
int curr_level_no = 1;
std::atomic<bool> isShareRunning{false};
// The hosts register their static methods under this path (platform/desktop/host, platform/web).
const char* AppActivityClassName = "org/lumirelle/desktop/HostActivity";

int Hair_Count = 1;
int Blush_count = 1;
int Eyeball_count = 1;
int EyeLash_Count = 1;
int eye_line_Count = 1;
int Lip_Count = 1;
int eyebrow_Count = 1;
int Eyeshdow_count = 1;
int Earing_count = 1;
int Necklace_Count = 1;
int head_count = 1;
