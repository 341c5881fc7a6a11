#pragma once

#include "engine/scene/Layer.hpp"

namespace engine {
class Sprite;
}

namespace runner {

/// The built-in scene the runner plays until the game is wired in: a background, sprites that
/// move, turn and pulse, a picture that is missing on purpose (the placeholder), a particle
/// fountain, and a marker that jumps to every touch. Touches (with a tap sound) and the back key
/// are logged.
class TestSceneLayer : public engine::Layer {
public:
    static TestSceneLayer* create();
    bool init() override;
    const char* typeName() const override { return "TestSceneLayer"; }

    int touchCount() const { return touchCount_; }
    int backPresses() const { return backPresses_; }

private:
    void addBackground();
    void addMovers();
    void addParticles();
    void addTouchMarker();

    engine::Sprite* follower = nullptr;
    int touchCount_ = 0;
    int backPresses_ = 0;
};

} // namespace runner
