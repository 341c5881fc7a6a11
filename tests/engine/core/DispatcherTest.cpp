/*
 * Feeds touches and keys through a headless driver and checks which node listeners hear them, in
 * what order and with which coordinates. The fixture runs a scene holding one layer. Its helper
 * attaches a recording listener to a node, and that listener's callbacks append a line to the
 * shared heard list. Tests send input and compare the list, so the order of its entries is the
 * order of delivery.
 */
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class DispatcherTest : public ::testing::Test {
protected:
    HeadlessDriver driver{HeadlessOptions::onSurface({768.0f, 1024.0f})};
    Scene* scene = nullptr;
    Layer* layer = nullptr;
    std::vector<std::string> heard;

    void SetUp() override {
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        driver.runScene(scene);
    }

    // Registers a recorder for the node and returns it so a test can switch it off and on. The
    // callbacks keep raw pointers to the node and the fixture, so both must be alive whenever
    // input can still reach the listener.
    EventListenerTouchAllAtOnce* allAtOnce(Node* node, const std::string& who) {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this, who, node](const std::vector<Touch*>& touches, Event*) {
            // The last touch of the event supplies the coordinates, and the casts below cut off
            // fractions, so expected strings hold whole numbers.
            const Vec2 p = node->convertTouchToNodeSpace(touches.back());
            heard.push_back(who + " began " + std::to_string(touches.size()) + " " +
                            std::to_string(static_cast<int>(p.x)) + "," +
                            std::to_string(static_cast<int>(p.y)));
        };
        l->onTouchesEnded = [this, who](const std::vector<Touch*>& touches, Event*) {
            heard.push_back(who + " ended " + std::to_string(touches.size()));
        };
        driver.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
};

TEST_F(DispatcherTest, TouchArrivesInNodeSpace) {
    layer->setPosition(100, 50);
    allAtOnce(layer, "layer");
    driver.tap({300, 400});
    // The layer's offset is taken off the tap: 300 - 100 = 200 and 400 - 50 = 350.
    EXPECT_EQ(heard, (std::vector<std::string>{"layer began 1 200,350", "layer ended 1"}));
}

TEST_F(DispatcherTest, TwoFingersInOneEventCarryBothTouches) {
    auto* l = EventListenerTouchAllAtOnce::create();
    Vec2 last;
    std::size_t count = 0;
    l->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        count = touches.size();
        last = layer->convertTouchToNodeSpace(touches.back());
    };
    driver.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, layer);
    // Both fingers go down in one event, so the callback must see two touches together. The last
    // one is finger 1 at 500,600, and the layer sits at the origin, so its node coordinates equal
    // the screen ones.
    driver.touches(TouchPhase::Began, {{0, {10, 10}}, {1, {500, 600}}});
    EXPECT_EQ(count, 2u);
    EXPECT_FLOAT_EQ(last.x, 500);
    EXPECT_FLOAT_EQ(last.y, 600);
}

TEST_F(DispatcherTest, TheNodeOnTopHearsFirst) {
    Layer* over = Layer::create();
    // Added after layer at the same z order, so it lies on top, although its listener is
    // registered second.
    scene->addChild(over);
    allAtOnce(layer, "under");
    allAtOnce(over, "over");
    // Only a press, with no release, so each listener adds exactly one entry.
    driver.touchDown({1, 1});
    ASSERT_EQ(heard.size(), 2u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(heard[0].rfind("over", 0), 0u);
    EXPECT_EQ(heard[1].rfind("under", 0), 0u);
}

TEST_F(DispatcherTest, ASwallowingClaimKeepsTheFingerFromLaterListeners) {
    allAtOnce(layer, "layer");
    Layer* menuLike = Layer::create();
    scene->addChild(menuLike);
    auto* one = EventListenerTouchOneByOne::create();
    one->setSwallowTouches(true);
    // The returned bool is the claim. A tap at x = 50 is claimed and swallowed, so the layer hears
    // neither its start nor its end; a tap at x = 500 is refused and goes on to the layer.
    one->onTouchBegan = [](Touch* t, Event*) { return t->getLocation().x < 100; };
    one->onTouchEnded = [this](Touch*, Event*) { heard.push_back("button ended"); };
    driver.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(one, menuLike);

    driver.tap({50, 50});
    EXPECT_EQ(heard, (std::vector<std::string>{"button ended"}));
    heard.clear();
    driver.tap({500, 50});
    EXPECT_EQ(heard, (std::vector<std::string>{"layer began 1 500,50", "layer ended 1"}));
}

TEST_F(DispatcherTest, ListenersGoWithTheirNodeAndDisabledOnesHearNothing) {
    auto& dispatcher = driver.director().getEventDispatcher();
    // Counting from a baseline keeps the test independent of listeners registered elsewhere.
    const std::size_t before = dispatcher.listenerCount();
    Layer* child = Layer::create();
    layer->addChild(child);
    allAtOnce(child, "child");
    EXPECT_EQ(dispatcher.listenerCount(), before + 1);
    // Removing the node must drop its listener without an explicit call to the dispatcher.
    child->removeFromParent();
    EXPECT_EQ(dispatcher.listenerCount(), before);

    auto* l = allAtOnce(layer, "layer");
    l->setEnabled(false);
    driver.tap({5, 5});
    EXPECT_TRUE(heard.empty());
    l->setEnabled(true);
    driver.tap({5, 5});
    // Two entries are one began and one ended from the second tap alone; the tap made while
    // disabled is not delivered later.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(DispatcherTest, KeysReachKeyboardListeners) {
    std::vector<KeyCode> released;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event*) { released.push_back(k); };
    driver.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, layer);
    // Only the release handler is set, so a key press from the driver has to include the release.
    driver.pressKey(KeyCode::Back);
    driver.pressKey(KeyCode::Space);
    EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Space}));
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
}

TEST_F(DispatcherTest, NoInputDuringAFade) {
    Scene* next = Scene::create();
    Layer* nextLayer = Layer::create();
    next->addChild(nextLayer);
    allAtOnce(nextLayer, "next");
    // The tap falls one frame into a one-second fade and must be dropped, not queued: heard is
    // still empty half a second later. After the remaining half second the same tap gets through
    // as began and ended.
    driver.director().replaceSceneWithFade(next, 1.0);
    driver.step();
    driver.tap({10, 10});
    driver.advance(0.5);
    EXPECT_TRUE(heard.empty());
    driver.advance(0.5);
    driver.tap({10, 10});
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
