// One small scene with every kind of node the game uses, played by touch over several seconds.

#include "engine/Actions.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemImage.hpp"
#include "engine/ui/ScrollView.hpp"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

const char* kSpark = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>emitterType</key><real>0</real>
<key>maxParticles</key><integer>40</integer>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>0.5</real>
<key>speed</key><real>100</real>
<key>angleVariance</key><real>180</real>
<key>startParticleSize</key><real>8</real>
<key>finishParticleSize</key><real>2</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
<key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
<key>finishColorAlpha</key><real>0</real>
</dict></plist>)";

TEST(SmallSceneTest, SpriteMenuScrollViewAndParticlesPlayTogether) {
    HeadlessDriver driver{HeadlessOptions::onSurface({768.0f, 1024.0f})};
    { std::ofstream(driver.writableDirectory() + "/spark.plist") << kSpark; }
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);

    std::vector<std::string> sceneHeard;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { sceneHeard.push_back("began"); };
    listener->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { sceneHeard.push_back("ended"); };
    driver.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);

    Sprite* walker = Sprite::create("walker.png");
    walker->setName("walker");
    walker->setPosition(100, 900);
    walker->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(1.0, {600, 900}), MoveTo::create(1.0, {100, 900})})));
    layer->addChild(walker);

    int taps = 0;
    auto* button = MenuItemImage::create("button.png", "button.png", [&](Ref*) { ++taps; });
    button->setPosition(700, 60);
    Menu* menu = Menu::create({button});
    menu->setPosition(0, 0);
    layer->addChild(menu);

    ScrollView* list = ScrollView::create({200, 300});
    list->setDirection(ScrollView::Direction::Vertical);
    list->setPosition(50, 100);
    list->setContentSize({200, 1000});
    for (int i = 0; i < 10; ++i) {
        Sprite* item = Sprite::create("item.png");
        item->setPosition(100.0f, 50.0f + 100.0f * static_cast<float>(i));
        list->addChild(item);
    }
    list->setContentOffset({0, -700}); // top of the stack in view
    layer->addChild(list);

    ParticleSystem* sparks = ParticleSystem::create(driver.writableDirectory() + "/spark.plist");
    ASSERT_NE(sparks, nullptr);
    sparks->setPosition(400, 500);
    layer->addChild(sparks);

    driver.runScene(scene);

    // The button takes its tap; the scene never hears it.
    driver.tap({700, 60});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(sceneHeard.empty());

    // A drag down the list moves it and the scene hears the same finger.
    const float before = list->getContentOffset().y;
    driver.drag({150, 150}, {150, 350}, 0.3);
    EXPECT_EQ(sceneHeard, (std::vector<std::string>{"began", "ended"}));
    driver.advance(3.0);
    EXPECT_FALSE(list->isMoving());
    const float after = list->getContentOffset().y;
    EXPECT_GT(after, before);
    EXPECT_GE(after, list->minContainerOffset().y);
    EXPECT_LE(after, list->maxContainerOffset().y);

    // Several seconds in, the walker is still pacing between its two ends and the sparks fly.
    driver.advance(0.5);
    EXPECT_EQ(walker->getNumberOfRunningActions(), 1u);
    EXPECT_GT(walker->getPositionX(), 100.0f);
    EXPECT_LT(walker->getPositionX(), 600.0f);
    EXPECT_GT(sparks->getParticleCount(), 10u);
    EXPECT_LE(sparks->getParticleCount(), 40u);

    // What the tree shows: every picture is drawn, the list's items cut to its view.
    const auto frame = driver.director().buildDrawList();
    std::size_t clipped = 0;
    for (const auto& quad : frame.quads) {
        if (quad.clipped) {
            ++clipped;
            EXPECT_EQ(quad.clip, (Rect{50, 100, 200, 300}));
        }
    }
    EXPECT_EQ(clipped, 10u);
    EXPECT_GE(frame.quads.size(), 1 + 1 + 10 + sparks->getParticleCount());

    // Stopping the sparks lets the live ones play out.
    sparks->stopSystem();
    driver.advance(0.6);
    EXPECT_EQ(sparks->getParticleCount(), 0u);
    EXPECT_FALSE(sparks->isActive());
}

} // namespace
