#include "fakes/FreshGame.hpp"

#include "app/GameState.hpp"
#include "bridge/CommanBridge.hpp"
#include "bridge/plugins/AdPlugin.hpp"
#include "bridge/plugins/RatingPromptPlugin.hpp"

FreshGame::FreshGame() {
    reset();
}

FreshGame::~FreshGame() {
    reset();
}

void FreshGame::reset() {
    CommanBridge::destroyInstance();
    AdPlugin::setListener(nullptr);
    RatingPromptPlugin::setListener(nullptr);
    isMusicOn = true;
    isSoundOn = true;
    screenSize = engine::Size{0.0f, 0.0f};
    curr_level_no = 1;
    isShareRunning.store(false);
    for (int* counter :
         {&Hair_Count, &Blush_count, &Eyeball_count, &EyeLash_Count, &eye_line_Count, &Lip_Count,
          &eyebrow_Count, &Eyeshdow_count, &Earing_count, &Necklace_Count, &head_count}) {
        *counter = 1;
    }
}
