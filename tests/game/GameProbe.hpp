#pragma once
// The game screen under a host's overlays in the host tests: it records the touches and back
// presses that reach it, so a test can tell what an overlay let through.

#include "app/ScreenFactory.hpp"
#include "app/ScreenLayer.hpp"

#include <vector>

class GameProbe : public ScreenLayer {
public:
    static GameProbe* create() { return ScreenFactory::create<GameProbe>(); }
    bool init() override {
        if (!ScreenLayer::init()) {
            return false;
        }
        listenForTouches();
        listenForBackKey();
        return true;
    }
    std::vector<engine::Vec2> touches;
    int backPresses = 0;

protected:
    void touchesBegan(engine::Vec2 point) override { touches.push_back(point); }
    void backKeyReleased() override { ++backPresses; }
};
