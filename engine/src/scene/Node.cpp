/*
 * Keeps a tree of reference-counted nodes and gives them transforms, actions, run-once timers and
 * drawing. A parent owns its children through RefPtr, while the link back is a plain pointer that
 * has to be nulled on detach or destruction. onEnter and onExit pass the running state down the
 * tree; cleanup drops actions, timers and event listeners. In a frame the director steps actions
 * first, then timers and update, and later calls visit, which walks the children in the sorted
 * order that insertChild and setLocalZOrder maintain.
 */
#include "engine/scene/Node.hpp"

#include "engine/actions/Action.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/DrawContext.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/services/Log.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

std::atomic<std::int64_t> gLiveNodes{0};
// Shared by all nodes and never reset, so a later stamp is the larger one; it breaks ties between
// siblings of equal local z-order.
std::uint64_t gNextArrival = 1;

} // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() : orderOfArrival_(gNextArrival++) {
    ++gLiveNodes;
}

Node::~Node() {
    --gLiveNodes;
    // Another reference may keep an action alive after its node, so each is stopped while the node
    // still exists.
    for (auto& action : actions_) {
        action->stop();
    }
    actions_.clear();
    timers_.clear();
    // peekInstance() returns null where getInstance() would abort, so a node may be destroyed
    // after the director or without one ever started.
    if (Director* director = Director::peekInstance()) {
        director->getEventDispatcher().removeEventListenersForTarget(this);
    }
    for (auto& child : children_) {
        // A child that someone else still holds survives its parent; without this its parent_
        // would dangle.
        child->parent_ = nullptr;
    }
}

std::int64_t Node::liveNodes() {
    return gLiveNodes.load();
}

// --- transform -------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    position_ = position;
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
}

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    // Where the pivot (the anchor) lands in the parent's space.
    Vec2 pivot = position_;
    // With the flag set, position_ names the lower-left corner of the unscaled, unrotated node:
    // position (0, 0), size 100 x 50 and anchor (0.5, 0.5) put the pivot at (50, 25).
    if (ignoreAnchorForPosition_) {
        pivot += anchor;
    }
    float cosine = 1.0f;
    float sine = 0.0f;
    if (rotation_ != 0.0f) {
        const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
        cosine = static_cast<float>(std::cos(radians));
        sine = static_cast<float>(std::sin(radians));
    }
    // Clockwise rotation after scaling, both about the anchor.
    AffineTransform t;
    // A point maps to (a * x + c * y + tx, b * x + d * y + ty). At 90 degrees and scale 1, a is
    // about 0 and b is -1, so (1, 0) turns to (0, -1), clockwise with y pointing up.
    t.a = cosine * scaleX_;
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    // The translation is chosen so that the anchor lands exactly on the pivot: at scale 2 without
    // rotation, anchor and pivot both (50, 25) give tx = 50 - 100 = -50 and ty = 25 - 50 = -25.
    t.tx = pivot.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pivot.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // Each ancestor goes on the outside, so a point passes through the node's own transform
        // first and the root's last, the same order visit() builds on its way down.
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch != nullptr ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0.0f, 0.0f, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect({0.0f, 0.0f, contentSize_.width, contentSize_.height});
}

// --- appearance ------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    visible_ = visible;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
}

// --- tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z-order the child already has. Null is tested here too, since the field is read
    // before the other overload can reject the child.
    addChild(child, child != nullptr ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        return;
    }
    if (child->parent_ != nullptr || child == this) {
        log("engine: a node can have only one parent; addChild ignored");
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr) {
        return;
    }
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = gNextArrival++;
    child->parent_ = this;
    // Children are kept in drawing order: by local z-order, ties in insertion order.
    const auto at = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                                     [](int z, const RefPtr<Node>& c) { return z < c->localZOrder_; });
    // upper_bound finds the first child with a larger z: adding z 1 to children at 0, 1 and 2
    // inserts at index 2, behind the equal one.
    children_.emplace(at, child);
    // Entering comes last, so the child's onEnter already finds its parent and its place among the
    // siblings. Under a parent that is not running, the child waits for the parent's own onEnter.
    if (running_) {
        child->onEnter();
    }
}

void Node::removeFromParent() {
    if (parent_ != nullptr) {
        parent_->detachChild(this, true);
    }
}

void Node::removeChild(Node* child) {
    if (child != nullptr && child->parent_ == this) {
        detachChild(child, true);
    }
}

void Node::removeAllChildren() {
    // The list is read afresh each round, because the exit and cleanup of one child may remove
    // others.
    while (!children_.empty()) {
        detachChild(children_.back().get(), true);
    }
}

void Node::detachChild(Node* child, bool doCleanup) {
    // children_ may hold the last reference, and the child is still needed until the end of this
    // function. Exit and cleanup run before the link is cut, so overrides can still reach the
    // parent.
    const RefPtr<Node> keepAlive(child);
    if (child->running_) {
        child->onExit();
    }
    if (doCleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    // Looked up only now, since onExit and cleanup may have changed children_ and moved positions.
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const RefPtr<Node>& c) { return c.get() == child; });
    if (it != children_.end()) {
        children_.erase(it);
    }
}

// The returned pointers hold no references, so they are good only while the children stay attached
// or are held elsewhere.
std::vector<Node*> Node::getSortedChildren() const {
    std::vector<Node*> sorted;
    sorted.reserve(children_.size());
    for (const auto& child : children_) {
        sorted.push_back(child.get());
    }
    return sorted;
}

// Searches direct children only; among duplicate tags the first in drawing order wins.
Node* Node::getChildByTag(int tag) const {
    for (const auto& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

// Searches the whole subtree depth first, starting with this node, so a match deep under an early
// child wins over a later direct child.
Node* Node::findByName(const std::string& name) {
    if (name_ == name) {
        return this;
    }
    for (const auto& child : children_) {
        if (Node* found = child->findByName(name)) {
            return found;
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    // The fresh stamp moves the node behind siblings of equal z even if z is unchanged: with A and
    // B both at 0, setting A to 0 again gives B, A.
    orderOfArrival_ = gNextArrival++;
    if (parent_ != nullptr) {
        std::stable_sort(parent_->children_.begin(), parent_->children_.end(),
                         [](const RefPtr<Node>& l, const RefPtr<Node>& r) {
                             if (l->localZOrder_ != r->localZOrder_) {
                                 return l->localZOrder_ < r->localZOrder_;
                             }
                             return l->orderOfArrival_ < r->orderOfArrival_;
                         });
    }
}

void Node::onEnter() {
    // Set before the loop, so a child added meanwhile enters at once through insertChild; the
    // running_ check below then keeps it from entering twice.
    running_ = true;
    // Children may be added by onEnter of an earlier child; index by position.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const RefPtr<Node> child = children_[i];
        if (!child->running_) {
            child->onEnter();
        }
    }
}

// Leaves actions, timers and listeners in place: the director skips nodes that are not running, so
// actions and timers stand still and go on after the next onEnter. Dropping them takes cleanup().
void Node::onExit() {
    running_ = false;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const RefPtr<Node> child = children_[i];
        if (child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    updateScheduled_ = false;
    if (Director* director = Director::peekInstance()) {
        director->getEventDispatcher().removeEventListenersForTarget(this);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // The reference keeps the child alive even if its cleanup takes it out of children_.
        const RefPtr<Node> child = children_[i];
        child->cleanup();
    }
}

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        return nullptr;
    }
    // Attached before it starts, so a stop requested during startWithTarget can find it.
    actions_.emplace_back(action);
    action->startWithTarget(this);
    return action;
}

void Node::stopAllActions() {
    // The list is moved out so that stop() can lead back into this node without disturbing the
    // loop; an action started meanwhile lands in the emptied actions_ and stays.
    auto stopped = std::move(actions_);
    actions_.clear();
    for (auto& action : stopped) {
        action->stop();
    }
}

void Node::stopAction(Action* action) {
    const auto it = std::find_if(actions_.begin(), actions_.end(),
                                 [action](const RefPtr<Action>& a) { return a.get() == action; });
    if (it != actions_.end()) {
        // The erase may drop the list's last reference; this one lets stop() still run on a live
        // action.
        const RefPtr<Action> keep = *it;
        actions_.erase(it);
        keep->stop();
    }
}

std::size_t Node::getNumberOfRunningActions() const {
    return actions_.size();
}

void Node::stepActions(double dt) {
    if (actions_.empty()) {
        return;
    }
    if (actions_.size() == 1) {
        // The common case, without copying the list: hold the one action while it steps, since
        // its step may stop or start actions on this node.
        const RefPtr<Action> action = actions_.front();
        action->step(dt);
        // The step may have emptied or refilled the list, so the action is removed only if it is
        // still at the front. Actions started by the step are appended behind it.
        if (action->isDone() && !actions_.empty() && actions_.front() == action) {
            actions_.erase(actions_.begin());
            action->stop();
        }
        return;
    }
    // An action's step may stop or start actions on this node; work on a snapshot and only step
    // actions that are still attached.
    const std::vector<RefPtr<Action>> snapshot = actions_;
    for (const auto& action : snapshot) {
        const auto attached = [&] {
            return std::find(actions_.begin(), actions_.end(), action) != actions_.end();
        };
        // An earlier action in this pass may have stopped this one. Those started during the pass
        // are not in the snapshot and get their first step in the next one.
        if (!attached()) {
            continue;
        }
        action->step(dt);
        // Tested again because the step itself may have detached the action, which has then been
        // stopped already.
        if (action->isDone() && attached()) {
            actions_.erase(std::find(actions_.begin(), actions_.end(), action));
            action->stop();
        }
    }
}

// --- run-once callbacks ----------------------------------------------------------------------

void Node::scheduleOnce(std::function<void()> callback, double delay, const std::string& key) {
    // A key has at most one timer: a repeated request is ignored and the waiting one keeps its
    // delay and callback. stepTimers() relies on this when it finds timers by key.
    if (isScheduled(key)) {
        return;
    }
    timers_.push_back(Timer{key, delay, std::move(callback)});
}

void Node::unschedule(const std::string& key) {
    std::erase_if(timers_, [&key](const Timer& t) { return t.key == key; });
}

void Node::unscheduleAll() {
    timers_.clear();
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&key](const Timer& t) { return t.key == key; });
}

void Node::update(float /*dt*/) {}

void Node::stepTimers(double dt) {
    if (timers_.empty()) {
        return;
    }
    // Due callbacks run in the order they were scheduled, not by which delay ran out first.
    std::vector<std::string> due;
    for (auto& timer : timers_) {
        timer.remaining -= dt;
        // Repeated subtraction leaves rounding residue: ten steps of 0.1 take a delay of 1.0 to
        // about 1.4e-16 instead of zero, and without the tolerance the callback would come a frame
        // late.
        if (timer.remaining <= kTimeTolerance) {
            due.push_back(timer.key);
        }
    }
    // Callbacks may cancel or schedule keys (even their own); look each one up again.
    for (const auto& key : due) {
        const auto it =
            std::find_if(timers_.begin(), timers_.end(), [&key](const Timer& t) { return t.key == key; });
        // A missing key was cancelled by an earlier callback; one with time left was cancelled and
        // scheduled anew, so it has to wait out its new delay.
        if (it == timers_.end() || it->remaining > kTimeTolerance) {
            continue;
        }
        // Taken out and erased before the call, so the callback can schedule its own key again
        // without isScheduled() refusing it.
        std::function<void()> callback = std::move(it->callback);
        timers_.erase(it);
        if (callback) {
            callback();
        }
    }
}

// --- drawing ---------------------------------------------------------------------------------

void Node::visit(DrawContext& context, const AffineTransform& parentTransform) {
    // Hides the whole subtree, but only from drawing: actions and timers depend on running_ and
    // keep going.
    if (!visible_) {
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // children_ is already in drawing order; those below zero draw under this node.
    std::size_t i = 0;
    // With children at -1, 0 and 3, this loop draws the first, then the node draws itself, and the
    // second loop carries on from the same index with the other two.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(context, world);
    }
    draw(context, world);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(context, world);
    }
}

void Node::draw(DrawContext& /*context*/, const AffineTransform& /*worldTransform*/) {}

} // namespace engine
