#pragma once
// The calm card the game rests behind when the play time a grown-up chose is up: it fades in over
// the game, a sleeping picture under "TIME FOR A BREAK", the music turned low and the sounds
// with it. A child's taps and keys do nothing on it; only a grown-up, through the gate (the
// corner's hold, or the desktop's key), is offered the way back: another full period, or no limit.
//
// On screen it is the overlay "breakCard" with "breakPicture" and "breakTitle"; once a grown-up
// has passed the gate, the buttons "breakMore" and "breakNoLimit".

#include "engine/scene/Ref.hpp"

#include <functional>

class OverlayLayer;
class OverlayStage;

class BreakCard {
public:
    static constexpr double kFadeSeconds = 2.0;
    /// The music and sounds while the game rests, against their level before.
    static constexpr float kQuietVolume = 0.3f;

    /// `onMore` grants another period; `onNoLimit` turns the timer off. Either closes the card.
    BreakCard(OverlayStage& stage, std::function<void()> onMore, std::function<void()> onNoLimit);
    ~BreakCard();
    BreakCard(const BreakCard&) = delete;
    BreakCard& operator=(const BreakCard&) = delete;

    void show();
    /// The two ways back, for a grown-up who has passed the gate; `minutes` is the period granted.
    void offerChoices(int minutes);
    void close();
    bool isShowing() const { return card_ != nullptr; }
    bool offersChoices() const { return offering_; }

private:
    OverlayStage& stage_;
    std::function<void()> onMore_;
    std::function<void()> onNoLimit_;
    engine::RefPtr<OverlayLayer> card_;
    double shownFor_ = 0.0;
    bool offering_ = false;
};
