/*
 * Delivers touches and keys to listeners bound to scene nodes, the topmost node first. A dispatch
 * ranks the running scene in drawing order, picks and sorts the listeners of one type by that
 * rank, and calls them from a separate list of strong references, so callbacks can add or remove
 * listeners meanwhile. Touches reach the one-by-one listeners first, where a claim made in the
 * began phase decides who hears the later phases; whatever was not swallowed goes on as one batch
 * to the all-at-once listeners.
 */
#include "engine/input/EventDispatcher.hpp"

#include "engine/input/Event.hpp"
#include "engine/input/EventListener.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/services/Log.hpp"

#include <algorithm>

namespace engine {

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr) {
        return;
    }
    // A second entry for the same listener would call it twice and overwrite its node.
    if (listener->isRegistered()) {
        log("engine: a listener can be registered once; ignored");
        return;
    }
    listener->node_ = node;
    listener->registrationOrder_ = nextRegistration_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr) {
        return;
    }
    // Without its claims, a touch this listener was swallowing reaches the all-at-once listeners
    // from its next phase on, unless another claim swallows it.
    std::erase_if(claims_, [listener](const Claim& c) { return c.listener.get() == listener; });
    const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) {
        // Holds the listener until the function returns, so erasing what may be its last reference
        // cannot destroy it halfway through the erase.
        const RefPtr<EventListener> keep = *it;
        keep->node_ = nullptr;
        listeners_.erase(it);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (node == nullptr) {
        return;
    }
    // Claims must go first: they are matched through node_, which the second pass clears.
    std::erase_if(claims_, [node](const Claim& c) { return c.listener->node_ == node; });
    std::erase_if(listeners_, [node](const RefPtr<EventListener>& l) {
        if (l->node_ == node) {
            l->node_ = nullptr;
            return true;
        }
        return false;
    });
}

void EventDispatcher::removeAllEventListeners() {
    claims_.clear();
    for (auto& l : listeners_) {
        l->node_ = nullptr;
    }
    listeners_.clear();
}

// Numbers the nodes of a tree in the order they are drawn before the global z-order sort.
void EventDispatcher::rankTree(const Node* node, DrawRanks& ranks, std::size_t& counter) {
    // Relies on children being sorted by local z-order: those below zero are numbered before their
    // parent, the others after it. Children at -1, 0 and 2 of a root get 0, 2 and 3, and the root
    // itself gets 1.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        rankTree(children[i].get(), ranks, counter);
    }
    ranks[node] = {counter++, node->getGlobalZOrder()};
    for (; i < children.size(); ++i) {
        rankTree(children[i].get(), ranks, counter);
    }
}

// The result is empty when there is no director or no running scene; peekInstance is used so that
// input alone does not create a director.
EventDispatcher::DrawRanks EventDispatcher::rankRunningScene() {
    DrawRanks ranks;
    std::size_t counter = 0;
    if (Director* director = Director::peekInstance()) {
        if (const Scene* scene = director->getRunningScene()) {
            rankTree(scene, ranks, counter);
        }
    }
    return ranks;
}

// Returns strong references in calling order, leaving out listeners that are disabled or whose
// node is not running.
std::vector<RefPtr<EventListener>> EventDispatcher::listenersByPriority(int type,
                                                                        const DrawRanks& ranks) const {
    std::vector<RefPtr<EventListener>> out;
    for (const auto& l : listeners_) {
        if (static_cast<int>(l->getType()) == type && l->isEnabled() && l->node_ != nullptr &&
            l->node_->isRunning()) {
            out.push_back(l);
        }
    }
    if (out.size() < 2) {
        return out;
    }
    // A running node outside the ranked scene counts as drawn first at global z 0.
    const auto rankOf = [&ranks](const EventListener* l) {
        const auto it = ranks.find(l->getSceneGraphNode());
        return it != ranks.end() ? it->second : DrawRank{0, 0.0f};
    };
    // The node drawn last (on top) hears first; listeners on one node in registration order.
    std::stable_sort(out.begin(), out.end(),
                     [&](const RefPtr<EventListener>& l, const RefPtr<EventListener>& r) {
                         const DrawRank a = rankOf(l.get());
                         const DrawRank b = rankOf(r.get());
                         // Global z outweighs the tree position: a node at global z 1 with index 3
                         // hears before one at global z 0 with index 9.
                         if (a.globalZ != b.globalZ) {
                             return a.globalZ > b.globalZ;
                         }
                         if (a.treeIndex != b.treeIndex) {
                             return a.treeIndex > b.treeIndex;
                         }
                         return l->registrationOrder_ < r->registrationOrder_;
                     });
    return out;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (!enabled_ || touches.empty()) {
        return;
    }
    Event event(Event::Type::Touch);
    std::vector<Touch*> remaining;
    const DrawRanks ranks = rankRunningScene();
    // Taken once for the whole batch, so a listener added by a callback here does not hear a began
    // touch of this batch.
    const auto oneByOne = listenersByPriority(static_cast<int>(EventListener::Type::TouchOneByOne), ranks);
    for (Touch* touch : touches) {
        bool swallowed = false;
        if (phase == TouchPhase::Began) {
            for (const auto& listener : oneByOne) {
                auto* l = static_cast<EventListenerTouchOneByOne*>(listener.get());
                // Checked again before each call, because an earlier callback may have removed or
                // disabled a listener that is still in the list.
                if (!l->isRegistered() || !l->isEnabled() || !l->onTouchBegan) {
                    continue;
                }
                if (l->onTouchBegan(touch, &event)) {
                    // The swallow setting is stored with the claim, so changing it later does not
                    // affect a touch already under way. A claim that does not swallow lets
                    // listeners further down claim the same touch too.
                    claims_.push_back({touch->getId(), listener, l->isSwallowTouches()});
                    if (l->isSwallowTouches()) {
                        swallowed = true;
                        break;
                    }
                }
            }
        } else {
            // Callbacks can change claims_ by removing listeners, so the loop below walks a copy.
            std::vector<Claim> mine;
            for (const auto& claim : claims_) {
                if (claim.touchId == touch->getId()) {
                    mine.push_back(claim);
                }
            }
            // The claims are dropped before the callbacks run, leaving the touch id free for a new
            // touch.
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
                std::erase_if(claims_, [touch](const Claim& c) { return c.touchId == touch->getId(); });
            }
            for (const auto& claim : mine) {
                // Counted before the checks below, so a claimant disabled in mid-touch still hides
                // the touch from the all-at-once listeners.
                swallowed = swallowed || claim.swallows;
                auto* l = static_cast<EventListenerTouchOneByOne*>(claim.listener.get());
                if (!l->isRegistered() || !l->isEnabled()) {
                    continue;
                }
                const auto& callback = phase == TouchPhase::Moved   ? l->onTouchMoved
                                       : phase == TouchPhase::Ended ? l->onTouchEnded
                                                                    : l->onTouchCancelled;
                if (callback) {
                    callback(touch, &event);
                }
            }
        }
        if (!swallowed) {
            remaining.push_back(touch);
        }
    }
    if (remaining.empty()) {
        return;
    }
    // This list is built after the one-by-one callbacks, so it reflects listeners they added,
    // removed or disabled, but it is sorted by the ranks taken at the start.
    for (const auto& listener :
         listenersByPriority(static_cast<int>(EventListener::Type::TouchAllAtOnce), ranks)) {
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(listener.get());
        if (!l->isRegistered() || !l->isEnabled()) {
            continue;
        }
        const auto& callback = phase == TouchPhase::Began   ? l->onTouchesBegan
                               : phase == TouchPhase::Moved ? l->onTouchesMoved
                               : phase == TouchPhase::Ended ? l->onTouchesEnded
                                                            : l->onTouchesCancelled;
        if (callback) {
            callback(remaining, &event);
        }
        // Stopping the event spares the listeners below, not the one that has just been called.
        if (event.isStopped()) {
            break;
        }
    }
}

// Keys have no claims: press and release are each offered from the top down until a callback stops
// the event.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) {
        return;
    }
    Event event(Event::Type::Keyboard);
    for (const auto& listener :
         listenersByPriority(static_cast<int>(EventListener::Type::Keyboard), rankRunningScene())) {
        auto* l = static_cast<EventListenerKeyboard*>(listener.get());
        if (!l->isRegistered() || !l->isEnabled()) {
            continue;
        }
        const auto& callback = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (callback) {
            callback(key, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

} // namespace engine
