/*
 * Hosts the engine's test scene as a small application. The constructor registers a dump section,
 * launching prepares the view and starts the scene, and the two lifecycle calls stop and resume
 * frames and music as a pair. The dump section and the scene share no pointer: the section finds
 * the layer by its name.
 */
#include "TestSceneApp.hpp"

#include "TestSceneLayer.hpp"
#include "app/DesignSize.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/View.hpp"
#include "platform/script/StateDump.hpp"

namespace runner {

// The lambda captures nothing and looks the layer up anew for each dump. Before the scene runs, or
// when another scene is showing, the section is an empty object instead of an error.
TestSceneApp::TestSceneApp(StateDump& dump) {
    dump.addSection("testScene", [] {
        StateDump::Json section = StateDump::Json::object();
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        const auto* layer = scene != nullptr
                                ? dynamic_cast<const TestSceneLayer*>(scene->findByName("TestSceneLayer"))
                                : nullptr;
        if (layer != nullptr) {
            section["touches"] = layer->touchCount();
            section["backPresses"] = layer->backPresses();
        }
        return section;
    });
}

bool TestSceneApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // A view that is already set is kept. One has to exist before the design resolution is set on
    // it below.
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(engine::View::create("lumirelle", kDesignSize));
    }
    director->setAnimationInterval(engine::kStepSeconds);
    director->getOpenGLView()->setDesignResolutionSize(kDesignSize.width, kDesignSize.height,
                                                       engine::ResolutionPolicy::ExactFit);
    director->setContentScaleFactor(1.0f);

    engine::Scene* scene = engine::Scene::create();
    scene->setName("testScene");
    scene->addChild(TestSceneLayer::create());
    director->runWithScene(scene);
    // Heard only when someone ships the file; the dump shows it either way.
    director->getAudio().playBackgroundMusic("test_scene_music.mp3", true);
    return true;
}

// Both steps have their counterpart in applicationWillEnterForeground(), so a change to one needs
// the matching change in the other.
void TestSceneApp::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::Director::getInstance()->getAudio().pauseBackgroundMusic();
}

void TestSceneApp::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::Director::getInstance()->getAudio().resumeBackgroundMusic();
}

} // namespace runner
