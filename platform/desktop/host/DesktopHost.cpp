/*
 * Builds the desktop's activity from the host options, falling back to a quit signal and a located
 * pictures folder where the options leave them empty, and keeps it attached to the shared host for
 * this object's lifetime.
 */
#include "platform/desktop/host/DesktopHost.hpp"

#include "engine/backends/Platform.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"
#include "platform/desktop/host/PicturesFolder.hpp"

#include <csignal>

namespace {

std::function<void()> quitHook(const GameHostOptions& options) {
    if (options.requestQuit) {
        return options.requestQuit;
    }
    return [] {
        engine::log("host: quitting");
        std::raise(SIGTERM);
    };
}

std::string picturesFolder(const GameHostOptions& options) {
    if (!options.picturesFolder.empty()) {
        return options.picturesFolder;
    }
    return PicturesFolder::locate(engine::Director::getInstance()->getPlatform().writableDirectory());
}

} // namespace

// The base is built first, so stage() and clock() are ready for the activity.
DesktopHost::DesktopHost(const GameHostOptions& options)
    : GameHost(options), activity_(stage(), clock(), picturesFolder(options), quitHook(options)) {
    attach(activity_);
    engine::log("host: desktop host ready (ads %s, shared pictures go to %s)",
                options.ads == GameHostOptions::Ads::House ? "house" : "off",
                activity_.picturesFolder().c_str());
}

DesktopHost::~DesktopHost() {
    // Members are destroyed after this body, so the activity is still whole while it is detached.
    detach();
}
