#pragma once

#include "engine/services/Application.hpp"

namespace runner {

class StateDump;

/// The application the runner starts until the game's own replaces it in main.cpp: sets up the
/// view as the game will (60 frames per second, 768 x 1024, exact fit), runs the test scene, and
/// stops and restarts the frame loop and the music on the lifecycle calls. Adds a "testScene"
/// section (touches, back presses) to the dump.
class TestSceneApp : public engine::Application {
public:
    explicit TestSceneApp(StateDump& dump);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace runner
