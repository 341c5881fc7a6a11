#pragma once
// The home screen: background music from the moment it is built, pictures that slide in two
// seconds later and then keep blinking and bobbing, and four touch targets (sound switch, play,
// more apps, the title's jingle). The back key asks the host for its exit dialog.

#include "app/ScreenLayer.hpp"

namespace engine {
class ParticleSystem;
class Scene;
class Sprite;
} // namespace engine

class ScreenFactory;

class Main_Screen : public ScreenLayer {
public:
    /// The music that plays on this screen and, looping, on every screen after it.
    static constexpr char kMusic[] = "bg_sound.mp3";
    /// Seconds from building to the slide-ins.
    static constexpr double kFirstEffectDelay = 2.0;
    /// How long a tap keeps the other targets from reacting.
    static constexpr double kSoundTapLock = 0.8;
    static constexpr double kLinkTapLock = 1.0;
    static constexpr double kTitleTapLock = 1.0;
    /// From the play tap to the fade to the carousel, and the fade itself.
    static constexpr double kPlayDelay = 0.8;
    static constexpr double kPlayFade = 1.0;
    /// From the more-apps tap to opening the page.
    static constexpr double kLinkDelay = 0.4;
    /// How long the back key stays deaf after asking for the exit dialog.
    static constexpr double kBackKeyPause = 1.0;

    /// A new scene holding one new home screen.
    static engine::Scene* scene();
    static Main_Screen* create();
    bool init() override;
    ~Main_Screen() override;

    /// The entrance: slide-ins, blinking, title and play-button motion, the jingle 1.0 s in.
    void first_effect();
    /// The title's jingle.
    void title_Sound();
    /// Lifts the tap lock.
    void touch_true();
    /// Fades to the activity selection screen.
    void home_Effect();
    /// Opens the maker's page of apps through the engine.
    void openLink();

    /// The address openLink() opens (the build setting LUMI_MORE_APPS_URL).
    static const char* moreAppsUrl();

    // Handles to the layout, in drawing order (the scene graph owns the nodes).
    engine::Sprite* background = nullptr;
    /// The four blinking pictures, numbered as their pictures are ("main_eye_bg.png" is 0).
    engine::Sprite* blinkingPicture[4] = {};
    engine::Sprite* buttonPanel = nullptr;
    engine::Sprite* moreAppsButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* title = nullptr;
    engine::ParticleSystem* eventParticle = nullptr;
    /// A tap is being handled; no target reacts while it is true.
    bool isTouchLocked = false;

protected:
    void touchesBegan(engine::Vec2 point) override;
    void backKeyReleased() override;

private:
    friend class ScreenFactory;
    Main_Screen() = default;

    /// Adds a picture at ratio scale at a design point, named after the member that keeps it.
    void lockFor(double seconds);
    void tapSound();
    void tapPlay();
    void tapMoreApps();
    void tapTitle();
};
