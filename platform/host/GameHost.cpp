#include "platform/host/GameHost.hpp"

namespace {
GameHost* gCurrent = nullptr;
} // namespace

GameHost* GameHost::current() {
    return gCurrent;
}

GameHost::~GameHost() {
    stopBeingCurrent();
}

void GameHost::becomeCurrent() {
    gCurrent = this;
}

void GameHost::stopBeingCurrent() {
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}
