#pragma once
// The activity carousel: an animated card for each activity of ActivityTable, one in the middle at
// a time (`curr_level_no`), two arrows that page between them, a tap on the middle card that opens its
// activity, and a home button and back key that return home. Every build asks the bridge for a full-screen
// ad.
//
// Opacity is a flag here: an arrow at 255 pages, one at 150 is dimmed and ignores taps.

#include "activities/ActivityTable.hpp"
#include "app/ScreenLayer.hpp"

#include <cstdint>

namespace engine {
class EventListenerTouchAllAtOnce;
class ParticleSystem;
class Scene;
class Sprite;
} // namespace engine

class ScreenFactory;

class Level_Screen : public ScreenLayer {
public:
    static constexpr int kActivityCount = ActivityTable::kCount;
    static constexpr std::uint8_t kArrowFull = 255;
    static constexpr std::uint8_t kArrowDimmed = 150;
    /// How far a card leaves to the left (next) and to the right (previous).
    static constexpr float kNextOffset = 1384.0f;
    static constexpr float kPrevOffset = 1500.0f;
    /// Touches are off this long after an arrow tap (key "1").
    static constexpr double kArrowGuard = 1.0;
    static constexpr char kArrowGuardKey[] = "1";
    static constexpr double kHomeFade = 1.0;
    static constexpr double kBackKeyFade = 0.7;

    /// A new scene holding one new carousel.
    static engine::Scene* scene();
    static Level_Screen* create();
    bool init() override;
    ~Level_Screen() override;

    /// Lets touches in again after an arrow tap.
    void Set_TouchOn();

    /// The scene that opens activity `k` (its row of ActivityTable); nullptr for another k.
    static engine::Scene* activityScene(int k) { return ActivityTable::scene(k); }
    /// The fade into activity `k`, in seconds.
    static double activityFade(int k) { return ActivityTable::fade(k); }

    // Non-owning handles (the scene graph owns the nodes, the dispatcher the listener).
    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;
    engine::Sprite* background = nullptr;
    /// Indexed by activity number, 1 to kActivityCount (slot 0 stays empty).
    engine::Sprite* levelCard[kActivityCount + 1] = {};
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* prevArrow = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::ParticleSystem* eventParticle = nullptr;

protected:
    void touchesBegan(engine::Vec2 point) override;
    void backKeyReleased() override;

private:
    friend class ScreenFactory;
    Level_Screen() = default;

    engine::Sprite* addElement(const char* file, float x, float y, const char* name);
    void cardEntrance();
    void arrowOpacities();
    /// The press pulse of a carousel button, which rests at (rx, ry).
    static void tapPulse(engine::Sprite* sprite);
    void guardArrows();
    void goNext();
    void goPrevious();
    void openActivity(int k);
    void goHome();
};
