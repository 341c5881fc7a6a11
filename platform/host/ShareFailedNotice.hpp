#pragma once
// What a host shows when a share could not be finished (the pictures folder is full or cannot be
// made, the page could not hand the picture on): the overlay "shareFailedNotice", a small card with
// a folder struck through ("shareFailedPicture") near the top of the screen. It is for the grown-up
// and asks nothing of the child: it takes no touches, fades in, stays, fades out and goes by itself
// kSeconds of game time after it came. A second failure while it is up starts its time again.
//
// Words can stand under the picture ("shareFailedLine") once the host has localised text to put
// there; the card is laid out for the picture alone until then.

#include "engine/scene/Ref.hpp"

#include <cstdint>
#include <string>

namespace engine {
class Sprite;
}
class HostClock;
class OverlayLayer;
class OverlayStage;

class ShareFailedNotice {
public:
    /// On screen from the first frame to the last, fades included.
    static constexpr double kSeconds = 4.0;
    /// Each of the fade in and the fade out.
    static constexpr double kFadeSeconds = 0.4;

    ShareFailedNotice(OverlayStage& stage, HostClock& clock);
    ~ShareFailedNotice();
    ShareFailedNotice(const ShareFailedNotice&) = delete;
    ShareFailedNotice& operator=(const ShareFailedNotice&) = delete;

    /// Puts the notice up for kSeconds, with `line` under the picture when it is not empty.
    void show(const std::string& line = {});
    void hide();
    bool isShowing() const { return notice_ != nullptr; }

private:
    void build(const std::string& line);

    OverlayStage& stage_;
    HostClock& clock_;
    engine::RefPtr<OverlayLayer> notice_;
    std::uint64_t timeout_ = 0;
    double shownFor_ = 0.0;
};
