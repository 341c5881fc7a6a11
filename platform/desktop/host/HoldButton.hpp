#pragma once
// A button that acts only after one finger has held it down for a while (the parental gate's
// grown-up check): lifting the finger, sliding it off, or a second finger landing starts the
// count again, so tapping at random never gets there. A bar under the picture shows how far the
// hold has come. Time is the engine's game time.

#include "engine/EventListenerTouchOneByOne.hpp"
#include "engine/Node.hpp"
#include "engine/Ref.hpp"

#include <functional>

namespace engine {
class Sprite;
class Texture;
} // namespace engine

class HoldButton : public engine::Node {
public:
    static HoldButton* create(engine::Texture* picture, engine::Texture* barPicture, double seconds,
                              std::function<void()> onHeld);
    bool initHold(engine::Texture* picture, engine::Texture* barPicture, double seconds,
                  std::function<void()> onHeld);
    const char* typeName() const override { return "holdbutton"; }

    /// 0 to 1: how much of the hold is done.
    double progress() const { return holdSeconds_ > 0.0 ? held_ / holdSeconds_ : 0.0; }
    bool isHeld() const { return fingerId_ >= 0; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    void reset();
    void showProgress();

    double holdSeconds_ = 3.0;
    double held_ = 0.0;
    int fingerId_ = -1;
    bool done_ = false;
    std::function<void()> onHeld_;
    engine::Sprite* bar_ = nullptr; // a child
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
