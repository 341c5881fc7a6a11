#include "panel/SettingPanel.hpp"

#include "app/DebugFormats.hpp"
#include "app/GameApp.hpp"
#include "app/GameState.hpp"
#include "app/ScreenFactory.hpp"
#include "app/ScreenMetrics.hpp"
#include "app/SettingsKeys.hpp"
#include "bridge/CommanBridge.hpp"
#include "engine/Actions.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemImage.hpp"
#include "screens/Level_Screen.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr char kTapSound[] = "tap button.mp3";

engine::Director& director() {
    return *engine::Director::getInstance();
}

} // namespace

SettingPanel* SettingPanel::create() {
    return ScreenFactory::create<SettingPanel>();
}

SettingPanel* SettingPanel::createIn(engine::Node* host) {
    SettingPanel* panel = create();
    if (panel != nullptr && host != nullptr) {
        host->addChild(panel, kHostZOrder);
        panel->setPosition(ScreenMetrics::point(kHostX, kHostY));
    }
    return panel;
}

SettingPanel::~SettingPanel() = default;

bool SettingPanel::init() {
    if (!ScreenLayer::init()) {
        return false;
    }
    setName("SettingPanel");
    scheduleEnableKeypad();
    listenForBackKey();
    isOpen = 0;

    for (int i = 0; i < kButtonCount; ++i) {
        const std::string picture = engine::formatString("setting_%d.png", i + 1);
        engine::MenuItemImage* item = engine::MenuItemImage::create(
            picture, picture, [this](engine::Ref* sender) { settingAction(sender); });
        settingItem[i] = item;
        if (item == nullptr) {
            continue;
        }
        item->setName(engine::formatString("settingItem[%d]", i));
        ScreenMetrics::applyMeanScale(item);
        item->setTag(kFirstTag + i);
        item->setPosition(ScreenMetrics::point(384.0f, 512.0f));
        if (i > 0) {
            item->setVisible(false);
            item->setEnabled(false);
        }
    }
    // Added share first and settings last, so the settings button draws above the others that
    // stand on the same spot.
    std::vector<engine::MenuItem*> items;
    for (int i = kButtonCount - 1; i >= 0; --i) {
        if (settingItem[i] != nullptr) {
            items.push_back(settingItem[i]);
        }
    }
    settingMenu = engine::Menu::createWithArray(items);
    if (settingMenu != nullptr) {
        settingMenu->setName("settingMenu");
        settingMenu->setPosition(0.0f, 0.0f);
        addChild(settingMenu);
    }
    if (settingItem[2] != nullptr) {
        settingItem[2]->setNormalImage(
            engine::Sprite::create(isMusicOn ? kSoundOnPicture : kSoundOffPicture));
    }
    disablePanel();
    return true;
}

void SettingPanel::enablePanel() {
    for (int i = 1; i < kButtonCount; ++i) {
        if (settingItem[i] != nullptr) {
            settingItem[i]->setEnabled(true);
        }
    }
}

void SettingPanel::disablePanel() {
    for (int i = 1; i < kButtonCount; ++i) {
        if (settingItem[i] != nullptr) {
            settingItem[i]->setEnabled(false);
        }
    }
}

void SettingPanel::enableAll() {
    for (engine::MenuItemSprite* item : settingItem) {
        if (item != nullptr) {
            item->setEnabled(true);
        }
    }
}

void SettingPanel::disableAll() {
    for (engine::MenuItemSprite* item : settingItem) {
        if (item != nullptr) {
            item->setEnabled(false);
        }
    }
}

void SettingPanel::showPanel() {
    for (engine::MenuItemSprite* item : settingItem) {
        if (item != nullptr) {
            item->setVisible(true);
        }
    }
}

void SettingPanel::hidePanel() {
    for (engine::MenuItemSprite* item : settingItem) {
        if (item != nullptr) {
            item->setVisible(false);
        }
    }
}

void SettingPanel::jellyEffect(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    const float rx = ScreenMetrics::rx();
    const float ry = ScreenMetrics::ry();
    node->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1, 0.9f * rx, ry),
                                              engine::ScaleTo::create(0.1, rx, 0.9f * ry),
                                              engine::ScaleTo::create(0.1, ScreenMetrics::mean())}));
}

void SettingPanel::settingAction(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(sender);
    if (item == nullptr) {
        return;
    }
    switch (item->getTag()) {
    case kSettingTag:
        tapSetting(item);
        break;
    case kLevelTag:
        tapLevel(item);
        break;
    case kSoundTag:
        tapSound(item);
        break;
    case kShareTag:
        tapShare(item);
        break;
    default:
        break;
    }
}

void SettingPanel::busyFor(double seconds) {
    disablePanel();
    unschedule(kEnablePanelKey);
    scheduleOnce([this] { enablePanel(); }, seconds, kEnablePanelKey);
}

void SettingPanel::tapSetting(engine::MenuItemSprite* sender) {
    playEffect(kTapSound);
    engine::log(debugformat::kPanelSetting);
    jellyEffect(sender);
    if (isOpen == 1) {
        closeRow();
    } else {
        openRow();
    }
}

void SettingPanel::openRow() {
    // The opening tap is heard twice: once as the button's tap, once as the row's.
    playEffect(kTapSound);
    isOpen = 1;
    busyFor(kOpenWait);
    const engine::Vec2 home =
        settingItem[0] != nullptr ? settingItem[0]->getPosition() : ScreenMetrics::point(384.0f, 512.0f);
    const double rx = static_cast<double>(ScreenMetrics::rx());
    for (int i = 1; i < kButtonCount; ++i) {
        engine::MenuItemSprite* item = settingItem[i];
        if (item == nullptr) {
            continue;
        }
        item->stopAllActions();
        // Each button has one resting spot, measured from the settings button: a tap that
        // reverses a close sends a button caught half way back to that spot, not one step further
        // on from where it was caught (which spread the row off the screen).
        const double width = static_cast<double>(item->getContentSize().width);
        const double reach = 1.2 * i * width * rx;
        const engine::Vec2 rest{static_cast<float>(static_cast<double>(home.x) + reach), home.y};
        // At the speed of a whole opening: a button already part way out arrives sooner.
        const double left = std::abs(static_cast<double>(rest.x - item->getPosition().x));
        const double seconds = reach > 0.0 ? 0.1 * i * std::min(1.0, left / reach) : 0.0;
        item->runAction(
            engine::Sequence::create({engine::Show::create(), engine::MoveTo::create(seconds, rest)}));
    }
}

void SettingPanel::closeRow() {
    // A pending enablePanel is left alone: it would only turn on buttons that are hidden by then
    // or on their way back, and hidden buttons take no touches.
    isOpen = 0;
    disablePanel();
    const engine::Vec2 home =
        settingItem[0] != nullptr ? settingItem[0]->getPosition() : ScreenMetrics::point(384.0f, 512.0f);
    for (int i = 1; i < kButtonCount; ++i) {
        engine::MenuItemSprite* item = settingItem[i];
        if (item == nullptr) {
            continue;
        }
        item->stopAllActions();
        item->runAction(
            engine::Sequence::create({engine::MoveTo::create(0.1 * i, home), engine::Hide::create()}));
    }
}

void SettingPanel::tapLevel(engine::MenuItemSprite* sender) {
    playEffect(kTapSound);
    engine::log(debugformat::kPanelLevel);
    busyFor(kBusyWait);
    jellyEffect(sender);
    scheduleOnce([this] { navigationLevel(); }, kLevelWait, kNavigationLevelKey);
}

void SettingPanel::navigationLevel() {
    director().replaceSceneWithFade(Level_Screen::scene(), kLevelFade);
}

void SettingPanel::tapSound(engine::MenuItemSprite* sender) {
    engine::log(debugformat::kPanelSound);
    jellyEffect(sender);
    // Only switching off is heard: the tap plays while the music is still up.
    if (isMusicOn) {
        playEffect(kTapSound);
        sender->setNormalImage(engine::Sprite::create(kSoundOffPicture));
        GameApp::setMusicStatus(0.0f);
    } else {
        sender->setNormalImage(engine::Sprite::create(kSoundOnPicture));
        GameApp::setMusicStatus(1.0f);
    }
    busyFor(kBusyWait);
}

void SettingPanel::unsqueezeScene() {
    if (engine::Scene* scene = director().getRunningScene()) {
        scene->setScaleY(1.0f);
    }
}

void SettingPanel::resqueezeScene() {
    const float squeeze = CommanBridge::bannerSqueeze();
    if (squeeze < 1.0f) {
        if (engine::Scene* scene = director().getRunningScene()) {
            scene->setScaleY(squeeze);
        }
    }
}

void SettingPanel::tapShare(engine::MenuItemSprite* sender) {
    // One share at a time: a tap while one runs does nothing at all.
    if (isShareRunning.load()) {
        return;
    }
    playEffect(kTapSound);
    jellyEffect(sender);
    busyFor(kBusyWait);
    CommanBridge::getInstance()->showLoadingBar();
    engine::log(debugformat::kPanelShare);
    // The picture shows the whole scene: no panel, no banner squeeze.
    setVisible(false);
    unsqueezeScene();
    // The completion is copied on the engine's writer thread, so it holds nothing whose count that
    // thread would touch: only a weak sign of the panel's life, read back on the main thread. A
    // scene change before it arrives takes the panel away; the share is finished all the same.
    const std::weak_ptr<int> alive = lifeToken_;
    director().captureScreen(
        [alive, this](bool succeeded, const std::string& path) {
            if (!alive.expired()) {
                afterCaptured(succeeded, path);
            } else {
                finishShare(succeeded, path);
            }
        },
        kShareFile);
    isShareRunning.store(true);
}

void SettingPanel::afterCaptured(bool succeeded, const std::string& path) {
    finishShare(succeeded, path);
    setVisible(true);
}

void SettingPanel::finishShare(bool succeeded, const std::string& path) {
    if (succeeded) {
        engine::log(debugformat::kScreenShot, path.c_str());
        CommanBridge::getInstance()->openShareSheet(path.c_str());
    } else {
        // Nothing to share: the host will never report this share finished, so it is over now.
        isShareRunning.store(false);
    }
    resqueezeScene();
    // No share sheet came up to take the place of the loading indicator (the capture failed or
    // the host cannot share): ask the host to take it down, where it knows how.
    if (!isShareRunning.load()) {
        CommanBridge::getInstance()->hideLoadingBar();
    }
}

void SettingPanel::backKeyReleased() {
    setKeypadEnabled(false);
    director().replaceSceneWithFade(Level_Screen::scene(), kBackKeyFade);
}
