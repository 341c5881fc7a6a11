/*
 * Owns the process's one host and starts the game inside it, refusing while a host or an
 * application exists. The host is made before the native entry runs, so whatever it installs is
 * there when the game begins.
 */
#include "platform/host/GameStart.hpp"

#include "app/NativeEntry.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/ParentalGatePlatform.hpp"

namespace {
std::unique_ptr<GameHost> gHost;
} // namespace

std::unique_ptr<engine::Application> GameStart::start(const HostFactory& makeHost) {
    if (gHost || engine::Application::getInstance() != nullptr) {
        engine::log("host: the game is already started");
        return nullptr;
    }
    engine::Director* director = engine::Director::getInstance();
    if (dynamic_cast<ParentalGatePlatform*>(&director->getPlatform()) == nullptr) {
        engine::log("host: warning: the platform has no parental gate; outside addresses open unchecked");
    }
    // An empty factory, or one that returns null, ends the start before the game's entry runs.
    gHost = makeHost ? makeHost() : nullptr;
    if (!gHost) {
        return nullptr;
    }
    lumirelle_native_entry(nullptr);
    return std::unique_ptr<engine::Application>(engine::Application::getInstance());
}

GameHost* GameStart::host() {
    return gHost.get();
}

void GameStart::stop() {
    gHost.reset();
}
