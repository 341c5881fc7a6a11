/*
 * Shows one picture filling the screen, then uses a single timer to start the plugins and move on
 * to the home screen.
 */
#include "screens/SplashScreen.hpp"

#include "app/ScreenFactory.hpp"
#include "app/ScreenMetrics.hpp"
#include "bridge/CommanBridge.hpp"
#include "bridge/plugins/AdPlugin.hpp"
#include "bridge/plugins/AnalyticsPlugin.hpp"
#include "bridge/plugins/RatingPromptPlugin.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Sprite.hpp"
#include "screens/Main_Screen.hpp"

engine::Scene* SplashScreen::scene() {
    return ScreenFactory::scene<SplashScreen>();
}

SplashScreen* SplashScreen::create() {
    return ScreenFactory::create<SplashScreen>();
}

SplashScreen::~SplashScreen() = default;

bool SplashScreen::init() {
    if (!ScreenLayer::init()) {
        return false;
    }
    setName("SplashScreen");
    engine::Sprite* picture = engine::Sprite::create(kPicture);
    ScreenMetrics::applyFillScale(picture);
    picture->setPosition(ScreenMetrics::point(384.0f, 512.0f));
    addChild(picture);
    // This timer is the only way off the splash, since no touch or key listener is set up.
    scheduleOnce([this] { gotoHome(); }, kShowSeconds, kGotoHomeKey);
    return true;
}

void SplashScreen::gotoHome() {
    // The order matters: plugins are initialised before the bridge loads them, and the home screen
    // comes last because its back key already calls the bridge.
    AdPlugin::init();
    RatingPromptPlugin::init();
    AnalyticsPlugin::init();
    CommanBridge::getInstance()->loadPlugins();
    engine::Director::getInstance()->replaceScene(Main_Screen::scene());
}
