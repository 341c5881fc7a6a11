/*
 * Runs the bridge inside a headless engine, with fakes recording what it asks of the ad, rating
 * and analytics plugins. Members are built from top to bottom, so the driver exists before the
 * fakes and outlives them. SetUp then fixes the design size and starts an empty scene. Plugins are
 * not loaded here: a test calls loadPlugins() itself.
 */
#pragma once
// A headless engine with the recording plugins and host installed and a fresh bridge.

#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "app/SettingsKeys.hpp"
#include "bridge/CommanBridge.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "fakes/FakeAdPlugin.hpp"
#include "fakes/FakeAnalytics.hpp"
#include "fakes/FakeHost.hpp"
#include "fakes/FakeRatingPrompt.hpp"
#include "fakes/FreshGame.hpp"
#include "fakes/GameDriverOptions.hpp"

#include <gtest/gtest.h>

class BridgeTest : public ::testing::Test {
protected:
    FreshGame fresh;
    engine::HeadlessDriver driver{rig::gameDriverOptions()};
    FakeAdPlugin ads;
    FakeRatingPrompt rating;
    FakeAnalytics analytics;
    engine::Scene* scene = nullptr;

    void SetUp() override {
        screenSize = kDesignSize;
        scene = engine::Scene::create();
        driver.runScene(scene);
    }

    CommanBridge& bridge() { return *CommanBridge::getInstance(); }

    void storeReview(int state) {
        driver.settings().setIntegerForKey(settingskey::kIsReviewCancle, state);
        driver.settings().flush();
    }
    int storedReview() { return driver.settings().getIntegerForKey(settingskey::kIsReviewCancle); }
    // Reads 0.0 until a scale is stored, because start-up does not run here.
    float storedBannerScale() { return driver.settings().getFloatForKey(settingskey::kAdScaleRatio); }
};
