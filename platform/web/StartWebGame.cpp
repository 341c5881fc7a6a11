/*
 * Keeps the running web host in one file-wide pointer and starts the game around it: host first,
 * then the native entry, then the application singleton goes to the caller, who owns it separately
 * from the host.
 */
#include "StartWebGame.hpp"

#include "WebGameHost.hpp"
#include "app/NativeEntry.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/ParentalGatePlatform.hpp"

namespace {
std::unique_ptr<WebGameHost> gHost;
} // namespace

std::unique_ptr<engine::Application> startWebGame(const GameHostOptions& options, WebPage& page) {
    // Stopping the host alone does not permit a restart: an application that still exists refuses
    // one too.
    if (gHost || engine::Application::getInstance() != nullptr) {
        engine::log("host: the game is already started");
        return nullptr;
    }
    engine::Director* director = engine::Director::getInstance();
    if (dynamic_cast<ParentalGatePlatform*>(&director->getPlatform()) == nullptr) {
        engine::log("host: warning: the platform has no parental gate; outside addresses open unchecked");
    }
    gHost = std::make_unique<WebGameHost>(options, page);
    lumirelle_native_entry(nullptr);
    return std::unique_ptr<engine::Application>(engine::Application::getInstance());
}

WebGameHost* runningWebGameHost() {
    return gHost.get();
}

void stopWebGame() {
    gHost.reset();
}
