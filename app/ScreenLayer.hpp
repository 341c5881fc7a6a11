#pragma once
// The frame every screen of the game is built in: a layer alone in its scene (the settings panel
// is one too, as a child of an activity), made by ScreenFactory, laid out in design points
// through ScreenMetrics, hearing touches and the back key through the listeners set up here, and
// sharing the background sparkle, the celebration burst and the way sound effects are played.
//
// Touches: one all-at-once listener on the layer itself; each handler gets only the last touch
// of the event, already converted into the layer's own space (two fingers count as the last one).
//
// Back key: the listener registered while building is live at once. The key-handling switch is
// off after building; switching on replaces the held listener with a fresh one, switching off
// removes it, and asking for the state the switch is in does nothing. `enableKeypad` (scheduled
// 1.0 s after building) switches on, so during the first second switching off changes nothing and
// the back key stays live.

#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Ref.hpp"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Event;
class Node;
class ParticleSystem;
class Sprite;
class Touch;
} // namespace engine

class ScreenLayer : public engine::Layer {
public:
    /// The sparkle behind every screen and the burst that celebrates an accepted tap or item.
    static constexpr char kBackgroundSparkle[] = "bgshine.plist";
    static constexpr char kCelebrationBurst[] = "New_Event_Complete.plist";
    /// The key `enableKeypad` is scheduled under, 1.0 s after building.
    static constexpr char kEnableKeypadKey[] = "enableKeypad";
    static constexpr double kEnableKeypadDelay = 1.0;

    ~ScreenLayer() override;

    /// Switches key handling on (see the switch above).
    void enableKeypad();
    /// The key-handling switch.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    /// The key listener the layer holds now (nullptr once switched off).
    engine::EventListenerKeyboard* getKeyListener() const { return keyListener_.get(); }

    /// The screen's own flags and counters, by name, for the automation dump (none by default).
    virtual std::vector<std::pair<std::string, int>> dumpFields() const { return {}; }

    /// Plays a sound effect at pitch 1.0, pan 0.0 and gain 1.0. Nobody looks at the sound switch
    /// first: the switches act through the music and effects volumes.
    static unsigned playEffect(const std::string& file, bool loop = false);

protected:
    ScreenLayer() = default;

    /// The three touch handlers; `point` is the last touch of the event in this layer's space.
    virtual void touchesBegan(engine::Vec2 point);
    virtual void touchesMoved(engine::Vec2 point);
    virtual void touchesEnded(engine::Vec2 point);
    /// The back key was released (engine key code 6); other keys never get here. Each screen
    /// switches its key handling off first.
    virtual void backKeyReleased();

    /// Creates the screen's all-at-once touch listener, bound to the three handlers, registered
    /// on this layer (so it goes away with it). Returns it for screens that switch it on and off.
    engine::EventListenerTouchAllAtOnce* listenForTouches();
    /// Creates the key listener bound to the key-released handler, registers it on this layer
    /// and holds it; the back key works from this moment.
    void listenForBackKey();
    /// Runs `enableKeypad` once, 1.0 s from now, under the key "enableKeypad".
    void scheduleEnableKeypad();

    /// The background sparkle at the design centre, scaled by the mean ratio, added to the layer.
    engine::ParticleSystem* addBackgroundSparkle();
    /// The celebration burst, stopped at once, not yet added (its place in the drawing order is
    /// each screen's). Restart it with celebrateAt().
    static engine::ParticleSystem* createCelebrationBurst();
    /// Moves `burst` to `position` (in its parent's space) and starts it from the beginning.
    static void celebrateAt(engine::ParticleSystem* burst, engine::Vec2 position);

    /// The press pulse every tapped button gives: down to 0.9 of its resting scale in 0.2 s and
    /// back in 0.2 s. Most buttons rest at the mean ratio; the carousel's rest at (rx, ry).
    static void pressPulse(engine::Node* button);
    static void pressPulse(engine::Node* button, float restScaleX, float restScaleY);

    /// A sprite of `file` named `member` (the member that keeps it, so the dump reads like the
    /// code), placed at the design point and given the ratio scale (or, with `ratioScale` false,
    /// the mean ratio as a uniform scale), added to this layer.
    engine::Sprite* addPicture(const char* member, const std::string& file, engine::Vec2 designPoint,
                               bool ratioScale = true);

    /// The last touch of `touches` in this layer's space.
    engine::Vec2 lastTouchPoint(const std::vector<engine::Touch*>& touches) const;

private:
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    engine::EventListenerKeyboard* registerKeyListener();

    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
    bool keypadEnabled_ = false;
};
