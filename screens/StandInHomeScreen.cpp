/*
 * Shows a still background and answers the back key with the host's exit dialog, using the base
 * layer for the key handling.
 */
#include "screens/StandInHomeScreen.hpp"

#include "app/ScreenFactory.hpp"
#include "app/ScreenMetrics.hpp"
#include "bridge/CommanBridge.hpp"
#include "engine/Log.hpp"
#include "engine/Sprite.hpp"

engine::Scene* StandInHomeScreen::scene() {
    return ScreenFactory::scene<StandInHomeScreen>();
}

StandInHomeScreen* StandInHomeScreen::create() {
    return ScreenFactory::create<StandInHomeScreen>();
}

StandInHomeScreen::~StandInHomeScreen() = default;

bool StandInHomeScreen::init() {
    if (!ScreenLayer::init()) {
        return false;
    }
    setName("standInHome");
    scheduleEnableKeypad();
    listenForBackKey();
    engine::Sprite* background = engine::Sprite::create(kBackground);
    background->setPosition(ScreenMetrics::point(384.0f, 512.0f));
    ScreenMetrics::applyRatioScale(background);
    addChild(background);
    return true;
}

void StandInHomeScreen::onEnter() {
    // The base class does its own entering work first; the log line then marks that start-up got
    // this far.
    ScreenLayer::onEnter();
    engine::log("screens: stand-in home running");
}

void StandInHomeScreen::backKeyReleased() {
    CommanBridge::getInstance()->showExitDialog();
    setKeypadEnabled(false);
    // Undoes the line above after a pause, through the same call init() uses, so the back key
    // works again.
    scheduleEnableKeypad();
}
