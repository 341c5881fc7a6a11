#pragma once

#include "engine/input/EventListener.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/scene/Ref.hpp"

#include <unordered_map>
#include <vector>

namespace engine {

class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Delivers touches and keys to the listeners of nodes in the running scene, the node drawn on
/// top first. One-by-one listeners (menus, scroll views) hear a touch before all-at-once ones.
class EventDispatcher {
public:
    /// Registers `listener` on `node`; the dispatcher retains it until it is removed or the node
    /// is cleaned up. A listener can be registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    /// Off while a scene transition runs: nothing is delivered.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    /// `touches` are the fingers of one phase, in the order the platform reported them.
    void dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches);
    void dispatchKey(KeyCode key, bool pressed);

    std::size_t listenerCount() const { return listeners_.size(); }
    const std::vector<RefPtr<EventListener>>& listeners() const { return listeners_; }

private:
    struct DrawRank {
        std::size_t treeIndex;
        float globalZ;
    };
    using DrawRanks = std::unordered_map<const Node*, DrawRank>;
    /// Where each node of the running scene stands in the drawing order (one walk per event).
    static DrawRanks rankRunningScene();
    static void rankTree(const Node* node, DrawRanks& ranks, std::size_t& counter);
    std::vector<RefPtr<EventListener>> listenersByPriority(int type, const DrawRanks& ranks) const;

    std::vector<RefPtr<EventListener>> listeners_;
    // Fingers claimed by one-by-one listeners, by touch id.
    struct Claim {
        int touchId;
        RefPtr<EventListener> listener;
        bool swallows;
    };
    std::vector<Claim> claims_;
    unsigned long long nextRegistration_ = 1;
    bool enabled_ = true;
};

} // namespace engine
