/*
 * Checks when one-shot callbacks scheduled on nodes fire, and what cancels or delays them. Time
 * passes only when a test steps or advances the headless driver, so results do not depend on the
 * wall clock. Each callback belongs to a node and a key, and the tests cover repeated keys,
 * removal of the node, replacement of the scene and nodes that have not entered it yet.
 */
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    HeadlessDriver driver{HeadlessOptions::onSurface({320.0f, 480.0f})};
    Scene* scene = nullptr;
    Layer* layer = nullptr;

    void SetUp() override {
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        driver.runScene(scene);
    }
};

TEST_F(SchedulerTest, CallbackRunsOnTheFrameItsDelayHasPassed) {
    // Expected frames are the delay times 60, for example 0.7 * 60 = 42. Summed frame times can
    // land just short of the delay, and a scheduler without allowance for that would fire one
    // frame late.
    for (const auto& [delay, frame] :
         std::vector<std::pair<double, int>>{{1.0, 60}, {0.5, 30}, {2.5, 150}, {0.7, 42}}) {
        int firedAt = -1;
        int frames = 0;
        layer->scheduleOnce([&] { firedAt = frames; }, delay, "k");
        // The cap ends the loop if the callback never runs, leaving firedAt at -1 so the check
        // fails instead of hanging.
        while (firedAt < 0 && frames < 1000) {
            // Counted before the step, so the callback sees the number of the frame it runs in,
            // starting at 1.
            ++frames;
            driver.step();
        }
        EXPECT_EQ(firedAt, frame) << "delay " << delay;
    }
}

TEST_F(SchedulerTest, APendingKeyIsNotAddedTwiceAndCanBeCancelled) {
    int a = 0;
    int b = 0;
    layer->scheduleOnce([&] { ++a; }, 1.0, "first_effect");
    layer->scheduleOnce([&] { ++b; }, 0.1, "first_effect"); // ignored: the first request stands
    // Long enough for the 0.1 second request to have fired had it been accepted.
    driver.advance(0.5);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(layer->isScheduled("first_effect"));
    driver.advance(0.5);
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(layer->isScheduled("first_effect"));

    layer->scheduleOnce([&] { ++a; }, 0.5, "enablePanel");
    layer->unschedule("enablePanel");
    layer->scheduleOnce([&] { ++b; }, 0.3, "enablePanel"); // cancel then reschedule: the new one counts
    driver.advance(1.0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(SchedulerTest, ACallbackMayRescheduleItsOwnKey) {
    int count = 0;
    // A named std::function lets the lambda schedule itself again. It is captured by reference, so
    // it must outlive the pending calls.
    std::function<void()> again = [&] {
        if (++count < 3) {
            layer->scheduleOnce(again, 0.5, "loop");
        }
    };
    layer->scheduleOnce(again, 0.5, "loop");
    // Runs fall at about 0.5, 1.0 and 1.5 seconds. Were the key still taken during its own
    // callback, the new request would be ignored and count would stay at 1.
    driver.advance(2.0);
    EXPECT_EQ(count, 3);
}

TEST_F(SchedulerTest, CallbacksGoWithTheirNode) {
    bool fired = false;
    Node* child = Node::create();
    layer->addChild(child);
    child->scheduleOnce([&] { fired = true; }, 0.5, "gone");
    child->removeFromParent();
    driver.advance(1.0);
    EXPECT_FALSE(fired);
}

TEST_F(SchedulerTest, ReplacingTheSceneCancelsPendingCallbacks) {
    bool fired = false;
    layer->scheduleOnce([&] { fired = true; }, 0.5, "touch_true");
    // The old scene gives way before the delay is up; scene and layer should not be used after
    // this.
    driver.runScene(Scene::create());
    driver.advance(1.0);
    EXPECT_FALSE(fired);
}

TEST_F(SchedulerTest, ANodeOutsideTheRunningSceneWaitsUntilItEnters) {
    int fired = 0;
    // Held across frames, as a screen factory's caller holds a scene it is about to run.
    const RefPtr<Layer> later = Layer::create();
    later->scheduleOnce([&] { ++fired; }, 0.5, "k");
    // Twice the delay passes without a call, because the node is not in the running scene.
    driver.advance(1.0);
    EXPECT_EQ(fired, 0);
    layer->addChild(later.get());
    driver.advance(0.5);
    EXPECT_EQ(fired, 1);
}

} // namespace
