/*
 * Logs each share request and answers it on the spot, leaving the rest to HostActivity.
 */
#include "platform/template/TemplateHostActivity.hpp"

#include "bridge/SaveShareCallback.hpp"
#include "engine/services/Log.hpp"

TemplateHostActivity::TemplateHostActivity(OverlayStage& stage, HostClock& clock,
                                           std::function<void()> requestQuit)
    : HostActivity(stage, clock, std::move(requestQuit)) {}

void TemplateHostActivity::sharePhoto(const std::string& path) {
    engine::log("host: this host cannot share pictures; %s stays where it is", path.c_str());
    // The answer goes out before sharePhoto returns, so no share is ever pending and sharesRunning
    // can stay 0.
    saveShareCallback(nullptr, nullptr);
}
