#pragma once

#include "engine/scene/Ref.hpp"

namespace engine {

class Node;

/// Base of input listeners. A listener is registered on a node (scene-graph priority: the node
/// drawn on top hears first) and goes away with that node.
class EventListener : public Ref {
public:
    enum class Type { TouchAllAtOnce, TouchOneByOne, Keyboard };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getSceneGraphNode() const { return node_; }
    bool isRegistered() const { return node_ != nullptr; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    Node* node_ = nullptr;
    unsigned long long registrationOrder_ = 0;
};

} // namespace engine
