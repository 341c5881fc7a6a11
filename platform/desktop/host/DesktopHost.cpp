/*
 * Turns one set of options into a wired host. The helpers above the constructor work out its
 * arguments, so the initializer list settles the ad mode, file paths and quit action. The body
 * then publishes the finished members to the plugins and the engine's host methods, and becomes
 * current last; the destructor undoes these steps in reverse.
 */
#include "platform/desktop/host/DesktopHost.hpp"

#include "engine/backends/Platform.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"
#include "platform/desktop/host/PicturesFolder.hpp"

#include <csignal>

namespace {

// An empty folder leaves the name relative; "/data" and "/data/" both give "/data/name", with no
// doubled slash.
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

HouseAdPlugin::Mode adMode(GameHostOptions::Ads ads) {
    return ads == GameHostOptions::Ads::House ? HouseAdPlugin::Mode::House : HouseAdPlugin::Mode::Off;
}

// The caller's hook wins. Without one, quitting raises SIGTERM in this process, so whatever
// handles an outside request to terminate handles this too.
std::function<void()> quitHook(const GameHostOptions& options) {
    if (options.requestQuit) {
        return options.requestQuit;
    }
    return [] {
        engine::log("host: quitting");
        std::raise(SIGTERM);
    };
}

std::string dataFolder() {
    return engine::Director::getInstance()->getPlatform().writableDirectory();
}

} // namespace

DesktopHost::DesktopHost(const GameHostOptions& options)
    : stage_(clock_), gate_(stage_), ads_(stage_, clock_, adMode(options.ads)),
      rating_(stage_, options.storeUrl), analytics_(joinPath(dataFolder(), JsonLinesAnalytics::kFileName)),
      activity_(stage_, clock_,
                options.picturesFolder.empty() ? PicturesFolder::locate(dataFolder())
                                               : options.picturesFolder,
                quitHook(options)) {
    installPlugins(ads_, rating_, analytics_);
    activity_.registerMethods(engine::Director::getInstance()->getHostMethods());
    engine::log("host: desktop host ready (ads %s, shared pictures go to %s)",
                options.ads == GameHostOptions::Ads::House ? "house" : "off",
                activity_.picturesFolder().c_str());
    becomeCurrent();
}

DesktopHost::~DesktopHost() {
    stopBeingCurrent();
    // With the director already gone there is no method table left to unregister from, and peeking
    // avoids relying on an instance.
    if (engine::Director* director = engine::Director::peekInstance()) {
        activity_.unregisterMethods(director->getHostMethods());
    }
    uninstallPlugins();
}

DesktopHost* DesktopHost::current() {
    return dynamic_cast<DesktopHost*>(GameHost::current());
}
