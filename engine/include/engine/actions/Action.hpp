#pragma once
// The base of everything a node can run over time. Concrete actions (move, scale, fade, sequence,
// ...) derive from FiniteTimeAction or from this class directly (repeat forever).

#include "engine/scene/Ref.hpp"

namespace engine {

class Node;

class Action : public Ref {
public:
    ~Action() override = default;

    /// Called once when a node starts running the action; records the start state.
    virtual void startWithTarget(Node* target) { target_ = target; }
    /// Advances the action by `dt` seconds of game time.
    virtual void step(double dt) = 0;
    virtual bool isDone() const = 0;
    /// Called when the action is removed before or after it is done.
    virtual void stop() { target_ = nullptr; }
    /// A fresh copy that can run on another node (sequences and repeats restart their children).
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

private:
    Node* target_ = nullptr;
    int tag_ = -1;
};

} // namespace engine
