#pragma once
// Something the desktop host draws over the game, as a phone draws its native views over the
// game's surface: an advert, a dialog, the loading spinner, the parental gate. It is a node of
// the running scene (so scripts find it in the dump by its name) that:
//  - cancels the scene's banner squeeze, so it always covers the screen as it is;
//  - stays out of screen captures, as a phone's native views do;
//  - takes input by its kind: a dialog takes every touch and every key and answers the back key;
//    a banner takes only the touches on its own area; a spinner takes nothing.

#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Ref.hpp"

#include <functional>
#include <string>

class OverlayLayer : public engine::Layer {
public:
    enum class Input {
        Nothing,    ///< touches and keys pass through to the game
        OwnArea,    ///< touches that begin on the area node are taken, others pass
        Everything, ///< every touch and every key is taken
    };

    static OverlayLayer* create(const std::string& name, Input input);
    bool initOverlay(const std::string& name, Input input);
    const char* typeName() const override { return "overlay"; }

    Input getInput() const { return input_; }
    /// The back key released while the overlay takes keys.
    void setBackHandler(std::function<void()> handler) { onBack_ = std::move(handler); }
    /// For OwnArea: the node whose box takes touches.
    void setTouchArea(engine::Node* area) { area_ = area; }
    /// Called when a touch begins on an overlay that takes every touch (a dialog that closes
    /// itself after a while without one).
    void setTouchHandler(std::function<void()> handler) { onTouch_ = std::move(handler); }
    /// Called every frame with the frame's seconds while the overlay is on screen.
    void setFrameHandler(std::function<void(float)> handler) { onFrame_ = std::move(handler); }

    /// Puts the overlay and everything in it at `globalZ` (drawn and touched above the game).
    void setDrawOrder(float globalZ);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(engine::DrawContext& context, const engine::AffineTransform& parentTransform) override;

private:
    void listen();
    void stopListening();
    void followParentScale();

    Input input_ = Input::Nothing;
    std::function<void()> onBack_;
    std::function<void(float)> onFrame_;
    std::function<void()> onTouch_;
    engine::Node* area_ = nullptr; // a child of this overlay
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};
