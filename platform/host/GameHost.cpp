/*
 * Keeps one global pointer to the current host, and puts the host's three plugins into the slots
 * of their classes or takes them out. Teardown checks ownership first: a host clears only what
 * still points to itself, so one that goes after its successor took over leaves the successor's
 * entries in place.
 */
#include "platform/host/GameHost.hpp"

#include "bridge/plugins/AdPlugin.hpp"
#include "bridge/plugins/AnalyticsPlugin.hpp"
#include "bridge/plugins/RatingPromptPlugin.hpp"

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

void GameHost::installPlugins(AdPlugin& ads, RatingPromptPlugin& rating, AnalyticsPlugin& analytics) {
    installedAds_ = &ads;
    installedRating_ = &rating;
    installedAnalytics_ = &analytics;
    AdPlugin::install(installedAds_);
    RatingPromptPlugin::install(installedRating_);
    AnalyticsPlugin::install(installedAnalytics_);
}

void GameHost::uninstallPlugins() {
    // The null test covers a host that never installed anything, and a second call, since the
    // pointers are cleared below.
    if (installedAds_ != nullptr && AdPlugin::installed() == installedAds_) {
        AdPlugin::install(nullptr);
    }
    if (installedRating_ != nullptr && RatingPromptPlugin::installed() == installedRating_) {
        RatingPromptPlugin::install(nullptr);
    }
    if (installedAnalytics_ != nullptr && AnalyticsPlugin::installed() == installedAnalytics_) {
        AnalyticsPlugin::install(nullptr);
    }
    installedAds_ = nullptr;
    installedRating_ = nullptr;
    installedAnalytics_ = nullptr;
}
