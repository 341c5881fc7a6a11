#include "app/GameApp.hpp"

#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "app/SettingsKeys.hpp"
#include "bridge/plugins/AnalyticsPlugin.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/View.hpp"
#include "screens/SplashScreen.hpp"

namespace {
constexpr char kViewName[] = "glowframe";
} // namespace

GameApp::~GameApp() = default;

void GameApp::initGLContextAttrs() {
    engine::SurfaceAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    engine::View::setSurfaceAttributes(attributes);
}

bool GameApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    if (view == nullptr) {
        view = engine::View::create(kViewName, kDesignSize);
        director->setOpenGLView(view);
    }
    director->setAnimationInterval(engine::kStepSeconds);
    screenSize = kDesignSize;
    view->setDesignResolutionSize(screenSize.width, screenSize.height, engine::ResolutionPolicy::ExactFit);
    director->setContentScaleFactor(1.0f);

    engine::SettingsStore& store = director->getSettings();
    // The banner is never up at launch, whatever the last run left.
    store.setFloatForKey(settingskey::kAdScaleRatio, 1.0f);
    store.flush();
    if (!store.getBoolForKey(settingskey::kIsGameLaunchFirstTime)) {
        // One flush for the whole first-launch set: a file that says the first launch is done
        // but lacks the switches would start every later run with the music off.
        store.setBoolForKey(settingskey::kIsGameLaunchFirstTime, true);
        store.setBoolForKey(settingskey::kIsMusicOn, true);
        store.setBoolForKey(settingskey::kIsSoundOn, true);
        store.setIntegerForKey(settingskey::kIsReviewCancle, 0);
        store.flush();
    }
    // "Declined" and "remind me later" only silence the rating prompt for one run.
    if (store.getIntegerForKey(settingskey::kIsReviewCancle) == 2) {
        store.setIntegerForKey(settingskey::kIsReviewCancle, 0);
        store.flush();
    }
    // A switch the file lacks (one edited by hand, or written before the first-launch set was
    // flushed together) was never turned off: it reads on, and the status call below stores it.
    isMusicOn = store.getBoolForKey(settingskey::kIsMusicOn, true);
    setMusicStatus(isMusicOn ? 1.0f : 0.0f);
    isSoundOn = store.getBoolForKey(settingskey::kIsSoundOn, true);
    setSoundStatus(isSoundOn ? 1.0f : 0.0f);

    director->runWithScene(SplashScreen::scene());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    AnalyticsPlugin::stopSession();
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    director->getAudio().pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() {
    AnalyticsPlugin::startSession();
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    director->getAudio().resumeBackgroundMusic();
}

void GameApp::setMusicStatus(float value) {
    isMusicOn = value != 0.0f;
    engine::Director* director = engine::Director::getInstance();
    engine::SettingsStore& store = director->getSettings();
    store.setBoolForKey(settingskey::kIsMusicOn, isMusicOn);
    store.flush();
    director->getAudio().setBackgroundMusicVolume(isMusicOn ? kMusicVolumeOn : 0.0f);
}

void GameApp::setSoundStatus(float value) {
    isSoundOn = value != 0.0f;
    engine::Director* director = engine::Director::getInstance();
    engine::SettingsStore& store = director->getSettings();
    store.setBoolForKey(settingskey::kIsSoundOn, isSoundOn);
    store.flush();
    director->getAudio().setEffectsVolume(isSoundOn ? kEffectsVolumeOn : 0.0f);
}
