/*
 * Hands GameStart a factory that builds the desktop host from the caller's options, and forwards
 * the stop to it.
 */
#include "platform/desktop/host/StartLumirelle.hpp"

#include "platform/desktop/host/DesktopHost.hpp"
#include "platform/host/GameStart.hpp"

std::unique_ptr<engine::Application> startLumirelle(const GameHostOptions& options) {
    return GameStart::start([&options] { return std::make_unique<DesktopHost>(options); });
}

void stopLumirelle() {
    GameStart::stop();
}
