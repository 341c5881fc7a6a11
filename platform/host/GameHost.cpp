#include "platform/host/GameHost.hpp"

#include "bridge/plugins/AdPlugin.hpp"
#include "bridge/plugins/AnalyticsPlugin.hpp"
#include "bridge/plugins/RatingPromptPlugin.hpp"
#include "engine/backends/Platform.hpp"
#include "engine/scene/Director.hpp"
#include "platform/host/HostActivity.hpp"

namespace {

GameHost* gCurrent = nullptr;

std::string joinPath(const std::string& folder, const std::string& name) {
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

GameHost::GameHost(const GameHostOptions& options)
    : stage_(clock_), gate_(stage_), ads_(stage_, clock_, adMode(options.ads)),
      rating_(stage_, options.storeUrl), analytics_(joinPath(dataFolder(), JsonLinesAnalytics::kFileName)) {}

GameHost::~GameHost() {
    detach();
}

GameHost* GameHost::current() {
    return gCurrent;
}

int GameHost::sharesRunning() const {
    return activity_ != nullptr ? activity_->sharesRunning() : 0;
}

void GameHost::attach(HostActivity& activity) {
    activity_ = &activity;
    AdPlugin::install(&ads_);
    RatingPromptPlugin::install(&rating_);
    AnalyticsPlugin::install(&analytics_);
    activity.registerMethods(engine::Director::getInstance()->getHostMethods());
    gCurrent = this;
}

void GameHost::detach() {
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
    if (activity_ == nullptr) {
        return;
    }
    if (engine::Director* director = engine::Director::peekInstance()) {
        activity_->unregisterMethods(director->getHostMethods());
    }
    activity_ = nullptr;
    // Each plugin is taken away only while it is still the one installed: another host may have
    // put its own in since.
    if (AdPlugin::installed() == &ads_) {
        AdPlugin::install(nullptr);
    }
    if (RatingPromptPlugin::installed() == &rating_) {
        RatingPromptPlugin::install(nullptr);
    }
    if (AnalyticsPlugin::installed() == &analytics_) {
        AnalyticsPlugin::install(nullptr);
    }
}
