#pragma once

#include "engine/actions/ActionInterval.hpp"
#include "engine/actions/Animation.hpp"

#include <cstddef>

namespace engine {

class Sprite;

/// Plays a frame animation on a sprite: frame i shows from i x delay seconds after the start
/// (frame 0 as soon as it starts) until the next one; the last frame stays when it ends. Pictures
/// are swapped by file name through Sprite::setTexture, only when the frame changes. On a node that
/// is not a sprite it logs once (per action) and just takes its time.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    Animate() = default;
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Animate* clone() const override;

    Animation* getAnimation() const { return animation_.get(); }
    /// The frame shown now, or -1 before the start.
    long getCurrentFrameIndex() const { return shown_; }

protected:
    void updateElapsed(double elapsed) override;

private:
    void showFrame(std::size_t index);

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr; // the target, while it runs
    long shown_ = -1;
    bool warned_ = false;
};

} // namespace engine
