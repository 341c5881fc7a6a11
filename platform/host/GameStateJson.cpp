/*
 * Gathers the game's globals, item counts, bridge and host into one JSON object, as they stand at
 * the moment of the call. The bridge and the host may each be absent, which shows in different
 * ways: no bridge gives a null, no host leaves the key out.
 */
#include "platform/host/GameStateJson.hpp"

#include "app/GameState.hpp"
#include "bridge/CommanBridge.hpp"
#include "platform/host/GameHost.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/ParentalGate.hpp"
#include "platform/plugins/HouseAdPlugin.hpp"

nlohmann::ordered_json gameStateJson() {
    // An ordered_json keeps keys as inserted, so moving an assignment below changes the output's
    // order.
    nlohmann::ordered_json out;
    out["isMusicOn"] = isMusicOn;
    out["isSoundOn"] = isSoundOn;
    out["screenSize"] = {{"width", screenSize.width}, {"height", screenSize.height}};
    out["curr_level_no"] = curr_level_no;
    out["isShareRunning"] = isShareRunning.load();
    out["AppActivityClassName"] = AppActivityClassName;
    out["language"] = HostText::language();
    out["items"] = {
        {"Hair_Count", Hair_Count},         {"Blush_count", Blush_count},
        {"Eyeball_count", Eyeball_count},   {"EyeLash_Count", EyeLash_Count},
        {"eye_line_Count", eye_line_Count}, {"Lip_Count", Lip_Count},
        {"eyebrow_Count", eyebrow_Count},   {"Eyeshdow_count", Eyeshdow_count},
        {"Earing_count", Earing_count},     {"Necklace_Count", Necklace_Count},
        {"head_count", head_count},
    };
    if (const CommanBridge* bridge = CommanBridge::peekInstance()) {
        out["bridge"] = {{"fullAdCount", bridge->getFullAdCount()}};
    } else {
        out["bridge"] = nullptr;
    }
    if (GameHost* host = GameHost::current()) {
        out["host"] = {
            {"ads", host->ads().mode() == HouseAdPlugin::Mode::House ? "house" : "off"},
            {"sharesRunning", host->sharesRunning()},
            {"gateUrl", host->gate().isShowing() ? nlohmann::ordered_json(host->gate().pendingUrl())
                                                 : nlohmann::ordered_json(nullptr)},
            {"lockedSeconds", host->gate().lockedSeconds()},
        };
    }
    return out;
}
