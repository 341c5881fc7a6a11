/*
 * Builds what the browser game runs among and ties it to the engine. Construction wires the
 * members together, installs the plugins, registers the host methods and only then makes the host
 * current; destruction starts by giving up being current.
 */
#include "WebGameHost.hpp"

#include "engine/backends/Platform.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"

namespace {

std::string joinPath(const std::string& folder, const std::string& name) {
    // Adds a slash only where the folder lacks one: "/data" and "/data/" with "a.txt" both give
    // "/data/a.txt". An empty folder gives the bare name, since a leading slash would point at the
    // root.
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

HouseAdPlugin::Mode adMode(GameHostOptions::Ads ads) {
    return ads == GameHostOptions::Ads::House ? HouseAdPlugin::Mode::House : HouseAdPlugin::Mode::Off;
}

std::string dataFolder() {
    return engine::Director::getInstance()->getPlatform().writableDirectory();
}

} // namespace

WebGameHost::WebGameHost(const GameHostOptions& options, WebPage& page, WebHostActivity::WallClock wallClock)
    : stage_(clock_), gate_(stage_), ads_(stage_, clock_, adMode(options.ads)),
      rating_(stage_, options.storeUrl), analytics_(joinPath(dataFolder(), JsonLinesAnalytics::kFileName)),
      activity_(stage_, clock_, gate_, page, options.requestQuit, std::move(wallClock)) {
    installPlugins(ads_, rating_, analytics_);
    activity_.registerMethods(engine::Director::getInstance()->getHostMethods());
    engine::log("host: web host ready (ads %s, analytics in %s, nothing sent)",
                options.ads == GameHostOptions::Ads::House ? "house" : "off", analytics_.filePath().c_str());
    becomeCurrent();
}

WebGameHost::~WebGameHost() {
    stopBeingCurrent();
    // With no director there is no method table to clean, but the plugins still come out.
    if (engine::Director* director = engine::Director::peekInstance()) {
        activity_.unregisterMethods(director->getHostMethods());
    }
    uninstallPlugins();
}

WebGameHost* WebGameHost::current() {
    return dynamic_cast<WebGameHost*>(GameHost::current());
}
