/*
 * Builds the home screen, animates it in and handles its four tap targets. Building places the
 * moving pictures off screen and schedules first_effect, which slides them in and starts their
 * endless motions. Taps share one flag, isTouchLocked: each handler sets it, and a scheduled
 * touch_true clears it, except after play, where the screen is left. Delayed steps are scheduled
 * on the screen under a key of their own. Building also resets the shared curr_level_no to 1, so
 * the carousel opened from here begins at its first card.
 */
#include "screens/Main_Screen.hpp"

#include "app/GameApp.hpp"
#include "app/GameState.hpp"
#include "app/ScreenFactory.hpp"
#include "app/ScreenMetrics.hpp"
#include "bridge/CommanBridge.hpp"
#include "engine/Actions.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "screens/Level_Screen.hpp"

#include <string>
#include <vector>

// The build sets the address; a build without it still opens something sensible.
#ifndef LUMI_MORE_APPS_URL
#define LUMI_MORE_APPS_URL ""
#endif

namespace {

constexpr char kTapSound[] = "tap button.mp3";
constexpr char kSparkleSound[] = "particle_sparkle.mp3";
constexpr char kTitleSound[] = "title.mp3";
constexpr char kSoundOnPicture[] = "sounodn.png";
constexpr char kSoundOffPicture[] = "soundof.png";
// Seconds each picture of an animation is shown; three pictures take 0.3 s.
constexpr double kFramePause = 0.1;

engine::Vec2 at(float x, float y) {
    return ScreenMetrics::point(x, y);
}

engine::FiniteTimeAction* frames(std::vector<std::string> files) {
    return engine::Animate::create(engine::Animation::create(std::move(files), kFramePause));
}

// One blink: a short wait, eyes open-closed-open, then a longer rest.
engine::Action* blinkForever(const char* open, const char* closed, double rest) {
    // One round lasts 0.2 + 3 x 0.1 + rest seconds: 3.5 s with a rest of 3.0 and 2.5 s with 2.0.
    // The differing rests keep the pictures from all blinking together.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.2), frames({open, closed, open}), engine::DelayTime::create(rest)}));
}

// The wait is part of the sequence, so the move takes its turn after it and the picture stays off
// screen until then.
engine::Action* slideIn(double wait, double seconds, float x, float y) {
    return engine::Sequence::create(
        {engine::DelayTime::create(wait), engine::MoveTo::create(seconds, at(x, y))});
}

} // namespace

engine::Scene* Main_Screen::scene() {
    return ScreenFactory::scene<Main_Screen>();
}

Main_Screen* Main_Screen::create() {
    return ScreenFactory::create<Main_Screen>();
}

Main_Screen::~Main_Screen() = default;

const char* Main_Screen::moreAppsUrl() {
    return LUMI_MORE_APPS_URL;
}

bool Main_Screen::init() {
    if (!ScreenLayer::init()) {
        return false;
    }
    setName("Main_Screen");
    // Level_Screen reads this when it is built. With 1 it plays its entrance from home, whatever
    // card was in the middle before.
    curr_level_no = 1;
    engine::Director::getInstance()->getAudio().playBackgroundMusic(kMusic, true);

    scheduleEnableKeypad();
    listenForBackKey();
    listenForTouches();

    // The drawing order is the building order. Pictures that slide in start off screen.
    background = addPicture("background", "main_background.png", {384.0f, 512.0f});
    // Negative x waits off the left edge and 1500 off the right. The pictures are built in the
    // order 0, 2, 3, 1, not by index; sorting these lines would change which one overlaps another.
    blinkingPicture[0] = addPicture("blinkingPicture[0]", "main_eye_bg.png", {-500.0f, 383.0f});
    addBackgroundSparkle();
    blinkingPicture[2] = addPicture("blinkingPicture[2]", "main_eye_bg_2.png", {-500.0f, 295.0f});
    blinkingPicture[3] = addPicture("blinkingPicture[3]", "main_eye_bg_3.png", {1500.0f, 395.0f});
    blinkingPicture[1] = addPicture("blinkingPicture[1]", "main_eye_bg_1.png", {1500.0f, 297.0f});
    buttonPanel = addPicture("buttonPanel", "button_panle.png", {382.0f, 43.0f});
    moreAppsButton = addPicture("moreAppsButton", "moreapp.png", {186.0f, -530.0f});
    soundButton = addPicture("soundButton", kSoundOnPicture, {555.0f, -530.0f});
    if (soundButton != nullptr) {
        // The sprite is created with the "on" picture, then matched to the current setting, since
        // music may already be off when this screen is built again.
        soundButton->setTexture(isMusicOn ? kSoundOnPicture : kSoundOffPicture);
    }
    playButton = addPicture("playButton", "play.png", {385.0f, -530.0f});
    title = addPicture("title", "main_title.png", {377.0f, 1925.0f});

    eventParticle = createCelebrationBurst();
    if (eventParticle != nullptr) {
        eventParticle->setName("eventParticle");
        eventParticle->setPosition(at(365.0f, 555.0f));
        // The burst is raised above the buttons and the title, so that it shows over the button
        // being tapped.
        eventParticle->setGlobalZOrder(100.0f);
        addChild(eventParticle, 100);
    }

    // Nothing slides in before this fires, so the buttons stay off screen for the first 2 s.
    scheduleOnce([this] { first_effect(); }, kFirstEffectDelay, "first_effect");
    return true;
}

// Starts several actions on the same sprite, which run side by side. Two that move the same sprite
// must not overlap in time, so the delays below depend on the lengths of the slides.
void Main_Screen::first_effect() {
    if (title != nullptr) {
        title->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::DelayTime::create(0.5),
                                      frames({"main_title.png", "main_title_1.png", "main_title_2.png"}),
                                      engine::DelayTime::create(1.0)})));
    }
    if (blinkingPicture[1] != nullptr) {
        blinkingPicture[1]->runAction(blinkForever("main_eye_bg_1.png", "main_eye_close_bg_1.png", 3.0));
        blinkingPicture[1]->runAction(slideIn(0.5, 0.8, 509.0f, 297.0f));
    }
    if (blinkingPicture[0] != nullptr) {
        blinkingPicture[0]->runAction(blinkForever("main_eye_bg.png", "main_eye_close_bg.png", 2.0));
        blinkingPicture[0]->runAction(engine::MoveTo::create(0.5, at(170.0f, 383.0f)));
    }
    if (blinkingPicture[2] != nullptr) {
        blinkingPicture[2]->runAction(blinkForever("main_eye_bg_2.png", "main_eye_close_bg_2.png", 3.0));
        blinkingPicture[2]->runAction(slideIn(0.8, 0.8, 280.0f, 295.0f));
    }
    if (blinkingPicture[3] != nullptr) {
        blinkingPicture[3]->runAction(blinkForever("main_eye_bg_3.png", "main_eye_close_bg_3.png", 2.0));
        blinkingPicture[3]->runAction(slideIn(0.5, 0.8, 585.0f, 395.0f));
    }
    if (playButton != nullptr) {
        // Play arrives first, after 0.5 s; more apps follows at 1.0 + 0.8 = 1.8 s and the sound
        // switch at 2.0 + 0.8 = 2.8 s.
        playButton->runAction(engine::MoveTo::create(0.5, at(385.0f, 100.0f)));
    }
    if (title != nullptr) {
        title->runAction(engine::MoveTo::create(0.5, at(377.0f, 890.0f)));
    }
    if (moreAppsButton != nullptr) {
        moreAppsButton->runAction(slideIn(1.0, 0.8, 186.0f, 84.0f));
    }
    if (soundButton != nullptr) {
        soundButton->runAction(slideIn(2.0, 0.8, 555.0f, 96.0f));
    }
    if (playButton != nullptr) {
        // A rocking motion of 2.0 s a round. Its first wait of 1.0 s lets the 0.5 s slide finish
        // before the button starts to turn.
        playButton->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::DelayTime::create(1.0), engine::RotateTo::create(0.5, -10.0f),
                                      engine::RotateTo::create(0.5, 0.0f)})));
    }
    if (title != nullptr) {
        // Bobs between y 890 and 900. The 1.0 s wait lets the slide above reach 890 first, so the
        // two moves do not pull against each other. The first move of the first round therefore
        // covers no distance; in later rounds it brings the title down from 900.
        title->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::DelayTime::create(1.0), engine::MoveTo::create(0.2, at(377.0f, 890.0f)),
             engine::MoveTo::create(0.2, at(377.0f, 900.0f))})));
    }
    scheduleOnce([this] { title_Sound(); }, 1.0, "title_Sound");
}

void Main_Screen::title_Sound() {
    playEffect(kTitleSound);
}

void Main_Screen::touch_true() {
    isTouchLocked = false;
}

void Main_Screen::home_Effect() {
    engine::Director::getInstance()->replaceSceneWithFade(Level_Screen::scene(), kPlayFade);
}

void Main_Screen::openLink() {
    // The engine hands the address to the system directly; nothing goes through a shell.
    engine::Director::getInstance()->openURL(moreAppsUrl());
}

// Schedules the release and nothing more; the caller sets isTouchLocked itself. As locked taps are
// turned away, one release is pending at a time.
void Main_Screen::lockFor(double seconds) {
    scheduleOnce([this] { touch_true(); }, seconds, "touch_true");
}

void Main_Screen::touchesBegan(engine::Vec2 point) {
    if (isTouchLocked) {
        return;
    }
    // First match wins: the sound switch over play, play over more apps and the title.
    const auto hit = [point](const engine::Sprite* sprite) {
        // A missing sprite counts as not hit, so the tap handlers can use their own sprite without
        // testing it again.
        return sprite != nullptr && sprite->getBoundingBox().containsPoint(point);
    };
    if (hit(soundButton)) {
        tapSound();
    } else if (hit(playButton)) {
        tapPlay();
    } else if (hit(moreAppsButton)) {
        tapMoreApps();
    } else if (hit(title)) {
        tapTitle();
    }
}

// Switches the music and the picture together. isMusicOn is read here but not written; the change
// goes through GameApp::setMusicStatus, with 0 for off and 1 for on.
void Main_Screen::tapSound() {
    isTouchLocked = true;
    playEffect(kTapSound);
    lockFor(kSoundTapLock);
    pressPulse(soundButton);
    if (isMusicOn) {
        soundButton->setTexture(kSoundOffPicture);
        GameApp::setMusicStatus(0.0f);
    } else {
        soundButton->setTexture(kSoundOnPicture);
        GameApp::setMusicStatus(1.0f);
    }
}

void Main_Screen::tapPlay() {
    // The lock stays on: the screen is left.
    isTouchLocked = true;
    playEffect(kSparkleSound);
    // Uses the button's position at the moment of the tap, so the burst follows it even if it is
    // hit while still sliding in.
    celebrateAt(eventParticle, playButton->getPosition());
    // The wait leaves 0.8 s for the burst and the pulse to be seen; the 1.0 s fade starts after
    // that. No release is scheduled, so further taps cannot start the change twice.
    scheduleOnce([this] { home_Effect(); }, kPlayDelay, "home_Effect");
    pressPulse(playButton);
}

void Main_Screen::tapMoreApps() {
    isTouchLocked = true;
    // The lock of 1.0 s outlasts the 0.4 s before the link opens, so quick repeated taps open the
    // page once.
    lockFor(kLinkTapLock);
    playEffect(kTapSound);
    scheduleOnce([this] { openLink(); }, kLinkDelay, "openLink");
    pressPulse(moreAppsButton);
}

void Main_Screen::tapTitle() {
    isTouchLocked = true;
    // Holds off further taps for 1.0 s, which keeps quick tapping from starting the jingle over
    // and over.
    lockFor(kTitleTapLock);
    title_Sound();
    pressPulse(title);
}

void Main_Screen::backKeyReleased() {
    CommanBridge::getInstance()->showExitDialog();
    // The screen remains in place behind the dialog, so unlike the carousel's back key this one
    // has to come back. Until enableKeypad runs after 1.0 s, repeated presses do not ask for
    // another dialog.
    setKeypadEnabled(false);
    scheduleOnce([this] { enableKeypad(); }, kBackKeyPause, kEnableKeypadKey);
}
