/*
 * Puts a background, a settings panel and, for activities 1 to 3, a card picture on one
 * touch-listening layer. scene() wraps the layer that create() makes, and create() picks the
 * picture only once the factory has handed back a layer. A null from either step reaches the
 * caller as null.
 */
#include "fakes/ActivityStandIn.hpp"

#include "app/ScreenFactory.hpp"
#include "app/ScreenMetrics.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "panel/SettingPanel.hpp"

engine::Scene* ActivityStandIn::scene(int activity) {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    ActivityStandIn* layer = create(activity);
    if (layer == nullptr) {
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

ActivityStandIn* ActivityStandIn::create(int activity) {
    ActivityStandIn* layer = ScreenFactory::create<ActivityStandIn>();
    if (layer != nullptr) {
        layer->showActivity(activity);
    }
    return layer;
}

ActivityStandIn::~ActivityStandIn() = default;

bool ActivityStandIn::init() {
    if (!ScreenLayer::init()) {
        return false;
    }
    setName("ActivityStandIn");
    listenForTouches();

    background = engine::Sprite::create("level_background.png");
    // A background that could not be created is skipped, so init() fails only when the base class
    // does.
    if (background != nullptr) {
        background->setName("background");
        ScreenMetrics::applyRatioScale(background);
        background->setPosition(ScreenMetrics::point(384.0f, 512.0f));
        addChild(background);
    }

    // Exactly what each activity does with its panel.
    settingPanel = SettingPanel::createIn(this);
    return true;
}

// Number and tag change on every call, but a picture, once made, stays: after 2 has loaded
// Level_2.png, a call with 3 sets the tag to 3 and keeps that picture.
void ActivityStandIn::showActivity(int number) {
    activity = number;
    setTag(number);
    if (activityPicture != nullptr || number < 1 || number > 3) {
        return;
    }
    activityPicture = engine::Sprite::create(engine::formatString("Level_%d.png", number));
    if (activityPicture != nullptr) {
        activityPicture->setName("activityPicture");
        ScreenMetrics::applyMeanScale(activityPicture);
        activityPicture->setPosition(ScreenMetrics::point(384.0f, 512.0f));
        addChild(activityPicture);
    }
}

void ActivityStandIn::touchesBegan(engine::Vec2) {
    ++touchesSeen;
}
