#pragma once
// The grown-up check in front of every address the game opens outside itself (the more-apps page,
// the store's rating page). A young child cannot pass it by tapping at random: a button has to be
// held down by one finger for three seconds. Only then is the address handed on. Back, or the
// cross, gives up; nothing is opened.
//
// On screen it is the overlay "parentalGate" with the buttons "gateHold" and "gateCancel".

#include "engine/Ref.hpp"

#include <functional>
#include <string>

class OverlayLayer;
class OverlayStage;

class ParentalGate {
public:
    static constexpr double kHoldSeconds = 3.0;

    explicit ParentalGate(OverlayStage& stage);
    ~ParentalGate();
    ParentalGate(const ParentalGate&) = delete;
    ParentalGate& operator=(const ParentalGate&) = delete;

    /// Shows the check for `url`; `onPassed` runs once it is passed. While a check is up, a new
    /// request is refused (logged): one address at a time.
    void ask(const std::string& url, std::function<void()> onPassed);
    bool isShowing() const { return overlay_ != nullptr; }
    const std::string& pendingUrl() const { return url_; }

private:
    void pass();
    void giveUp();
    void close();

    OverlayStage& stage_;
    engine::RefPtr<OverlayLayer> overlay_;
    std::string url_;
    std::function<void()> onPassed_;
};
