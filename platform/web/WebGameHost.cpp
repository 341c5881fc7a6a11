/*
 * Builds the page's activity from the stage, clock and gate of the already constructed GameHost
 * base, then attaches it.
 */
#include "WebGameHost.hpp"

#include "engine/services/Log.hpp"

WebGameHost::WebGameHost(const GameHostOptions& options, WebPage& page, WebHostActivity::WallClock wallClock)
    : GameHost(options),
      activity_(stage(), clock(), gate(), page, options.requestQuit, std::move(wallClock)) {
    attach(activity_);
    engine::log("host: web host ready (ads %s, analytics in %s, nothing sent)",
                options.ads == GameHostOptions::Ads::House ? "house" : "off", analytics().filePath().c_str());
}

WebGameHost::~WebGameHost() {
    // Must happen in this body: activity_ is destroyed right after it, before the GameHost base.
    detach();
}
