#include "engine/ui/ScrollView.hpp"

#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/DrawContext.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/services/Log.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Feel of the list, tuned for a finger on a tablet at 60 frames per second. Speeds are in the
// scroll view's units per second; the per-frame factors are for a 1/60 s step and are scaled to
// other steps so the motion does not depend on the frame rate.
constexpr float kFrictionPerFrame = 0.95f;      // coasting inside the limits
constexpr float kOvershootDecayPerFrame = 0.6f; // coasting past an end brakes hard
constexpr float kStopSpeed = 8.0f;              // below this coasting ends
constexpr float kMaxSpeed = 6000.0f;            // a flick never throws faster than this
constexpr float kElasticity = 0.55f;            // how far a pull past an end shows (of the view size)
constexpr float kMaxOvershoot = 0.2f;           // coasting never runs further past an end (of the view size)
constexpr double kBounceSeconds = 0.3;          // ease back inside after a release past an end
constexpr double kAnimatedOffsetSeconds = 0.25; // setContentOffset(..., true)

float perStep(float perFrameFactor, float dt) {
    return static_cast<float>(
        std::pow(static_cast<double>(perFrameFactor), static_cast<double>(dt) * kStepsPerSecond));
}

// How far content pulled `d` past an end shows for a view of length `length`: close to the pull
// for small pulls, never more than the view length.
float elastic(float d, float length) {
    if (length <= 0.0f || d <= 0.0f) {
        return 0.0f;
    }
    return kElasticity * length * d / (length + kElasticity * d);
}

// The pull that shows as `shown` past an end.
float elasticInverse(float shown, float length) {
    if (length <= 0.0f || shown <= 0.0f) {
        return 0.0f;
    }
    shown = std::min(shown, 0.99f * length);
    return shown * length / (kElasticity * (length - shown));
}

float displayedOnAxis(float finger, float lo, float hi, float length, bool elasticEnds) {
    if (finger > hi) {
        return elasticEnds ? hi + elastic(finger - hi, length) : hi;
    }
    if (finger < lo) {
        return elasticEnds ? lo - elastic(lo - finger, length) : lo;
    }
    return finger;
}

float fingerOnAxis(float shown, float lo, float hi, float length, bool elasticEnds) {
    if (!elasticEnds) {
        return std::clamp(shown, lo, hi);
    }
    if (shown > hi) {
        return hi + elasticInverse(shown - hi, length);
    }
    if (shown < lo) {
        return lo - elasticInverse(lo - shown, length);
    }
    return shown;
}

bool invertible(const AffineTransform& t) {
    return t.a * t.d - t.b * t.c != 0.0f;
}

float easeOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

} // namespace

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    return createAutoreleasedWith(&ScrollView::initWithViewSize, viewSize, container);
}

bool ScrollView::init() {
    return initWithViewSize({}, nullptr);
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    // Positioned by the view's bottom-left corner and scaled about its middle, like a layer.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    Node::setContentSize(viewSize);

    if (container != nullptr && container->getParent() != nullptr) {
        log("engine: a scroll view container already has a parent; using an empty one");
        container = nullptr;
    }
    if (container == nullptr) {
        container = Node::create();
        if (container == nullptr) {
            return false;
        }
    }
    container_ = container;
    // The offset is the container's bottom-left corner whatever its anchor.
    container_->setIgnoreAnchorPointForPosition(true);
    Node::addChild(container_);

    listener_ = EventListenerTouchOneByOne::create();
    if (!listener_) {
        return false;
    }
    // Never swallow: the screen's own handlers hear every touch that scrolls the list too.
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    scheduleUpdate();
    return true;
}

ScrollView::~ScrollView() {
    if (listener_) {
        listener_->onTouchBegan = nullptr;
        listener_->onTouchMoved = nullptr;
        listener_->onTouchEnded = nullptr;
        listener_->onTouchCancelled = nullptr;
    }
}

// --- geometry --------------------------------------------------------------------------------

void ScrollView::setViewSize(Size size) {
    Node::setContentSize(size);
}

void ScrollView::setContentSize(Size size) {
    if (container_ != nullptr) {
        container_->setContentSize(size);
    }
}

Size ScrollView::getContentSize() const {
    return container_ != nullptr ? container_->getContentSize() : Size{};
}

Vec2 ScrollView::getContentOffset() const {
    return container_ != nullptr ? container_->getPosition() : Vec2{};
}

Vec2 ScrollView::minContainerOffset() const {
    if (container_ == nullptr) {
        return {};
    }
    const Size view = getViewSize();
    const Size content = container_->getContentSize();
    const float width = content.width * container_->getScaleX();
    const float height = content.height * container_->getScaleY();
    return {std::min(0.0f, view.width - width), std::min(0.0f, view.height - height)};
}

Vec2 ScrollView::maxContainerOffset() const {
    return {0.0f, 0.0f};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

bool ScrollView::isOutOfBounds() const {
    const Vec2 offset = getContentOffset();
    return clampOffset(offset) != offset;
}

Vec2 ScrollView::displayedFromFinger(Vec2 finger) const {
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    const Size view = getViewSize();
    return {displayedOnAxis(finger.x, lo.x, hi.x, view.width, bounceable_),
            displayedOnAxis(finger.y, lo.y, hi.y, view.height, bounceable_)};
}

Vec2 ScrollView::fingerFromDisplayed(Vec2 shown) const {
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    const Size view = getViewSize();
    return {fingerOnAxis(shown.x, lo.x, hi.x, view.width, bounceable_),
            fingerOnAxis(shown.y, lo.y, hi.y, view.height, bounceable_)};
}

void ScrollView::setOffsetNow(Vec2 offset) {
    if (container_ != nullptr) {
        container_->setPosition(offset);
    }
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    const Vec2 target = clampOffset(offset);
    velocity_ = {};
    if (state_ == State::Dragging) {
        // The finger goes on from the new place.
        setOffsetNow(target);
        fingerOffset_ = target;
        return;
    }
    if (animated) {
        startSettling(target, kAnimatedOffsetSeconds);
        return;
    }
    setOffsetNow(target);
    state_ = State::Idle;
}

Rect ScrollView::viewRectInWorld(const AffineTransform& parentTransform) const {
    const Size view = getViewSize();
    return parentTransform.concat(getNodeToParentTransform())
        .applyToRect({0.0f, 0.0f, view.width, view.height});
}

Rect ScrollView::viewRectInWorld() const {
    const Size view = getViewSize();
    return getNodeToWorldTransform().applyToRect({0.0f, 0.0f, view.width, view.height});
}

// --- children --------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) {
    if (child != nullptr) {
        addChild(child, child->getLocalZOrder());
    }
}

void ScrollView::addChild(Node* child, int localZOrder) {
    if (child == nullptr || child == container_) {
        return;
    }
    container_->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr || child == container_) {
        return;
    }
    container_->addChild(child, localZOrder, tag);
}

void ScrollView::removeChild(Node* child) {
    if (child != nullptr && child != container_) {
        container_->removeChild(child);
    }
}

void ScrollView::removeAllChildren() {
    container_->removeAllChildren();
}

// --- life cycle ------------------------------------------------------------------------------

void ScrollView::onEnter() {
    Node::onEnter();
    if (listener_ && !listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                             this);
    }
    scheduleUpdate();
}

void ScrollView::onExit() {
    if (state_ == State::Dragging) {
        state_ = State::Idle;
    }
    if (listener_ && listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher().removeEventListener(listener_.get());
    }
    Node::onExit();
}

// --- touches ---------------------------------------------------------------------------------

Vec2 ScrollView::fingerDelta(const Touch* touch) {
    // Measured from where this list last saw the finger, not from the touch's previous location:
    // several moves of one finger may arrive in one frame and be reported once.
    const Vec2 now = touch->getLocation();
    const Vec2 before = lastFinger_;
    lastFinger_ = now;
    const AffineTransform toWorld = getNodeToWorldTransform();
    if (!invertible(toWorld)) {
        return {};
    }
    const AffineTransform toNode = toWorld.inverse();
    Vec2 delta = toNode.apply(now) - toNode.apply(before);
    if (direction_ == Direction::Vertical) {
        delta.x = 0.0f;
    } else if (direction_ == Direction::Horizontal) {
        delta.y = 0.0f;
    }
    return delta;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (state_ == State::Dragging || container_ == nullptr || !isVisibleInTree()) {
        return false;
    }
    const Rect view = viewRectInWorld();
    if (view.size.width <= 0.0f || view.size.height <= 0.0f || !view.containsPoint(touch->getLocation())) {
        return false;
    }
    // A finger that comes down stops the content where it is (coasting or springing back).
    state_ = State::Dragging;
    touchId_ = touch->getId();
    lastFinger_ = touch->getLocation();
    velocity_ = {};
    fingerOffset_ = fingerFromDisplayed(getContentOffset());
    movedThisFrame_ = {};
    recentCount_ = 0;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (state_ != State::Dragging || touch->getId() != touchId_) {
        return;
    }
    const Vec2 before = getContentOffset();
    fingerOffset_ += fingerDelta(touch);
    setOffsetNow(displayedFromFinger(fingerOffset_));
    movedThisFrame_ += getContentOffset() - before;
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    if (state_ != State::Dragging || touch->getId() != touchId_) {
        return;
    }
    // The last stretch from the last move to where the finger left.
    onTouchMoved(touch, event);
    endDrag();
}

void ScrollView::endDrag() {
    if (movedThisFrame_ != Vec2{} || recentCount_ == 0) {
        std::rotate(recentMoves_.begin(), recentMoves_.begin() + 1, recentMoves_.end());
        recentMoves_.back() = movedThisFrame_;
        recentCount_ = std::min(recentCount_ + 1, kVelocityFrames);
    }
    movedThisFrame_ = {};
    Vec2 sum;
    for (std::size_t i = kVelocityFrames - recentCount_; i < kVelocityFrames; ++i) {
        sum += recentMoves_[i];
    }
    velocity_ = sum * (1.0f / (static_cast<float>(recentCount_) * lastDt_));
    const float speed = velocity_.length();
    if (speed > kMaxSpeed) {
        velocity_ = velocity_ * (kMaxSpeed / speed);
    }
    recentCount_ = 0;

    if (isOutOfBounds()) {
        // Released past an end: no throw, straight back inside.
        velocity_ = {};
        startSettling(clampOffset(getContentOffset()), kBounceSeconds);
    } else if (velocity_.length() >= kStopSpeed) {
        state_ = State::Coasting;
    } else {
        velocity_ = {};
        state_ = State::Idle;
    }
}

void ScrollView::startSettling(Vec2 target, double duration) {
    const Vec2 from = getContentOffset();
    if (from == target) {
        state_ = State::Idle;
        return;
    }
    settleFrom_ = from;
    settleTo_ = target;
    settleElapsed_ = 0.0;
    settleDuration_ = duration;
    state_ = State::Settling;
}

// --- motion ----------------------------------------------------------------------------------

void ScrollView::update(float dt) {
    if (dt > 0.0f) {
        lastDt_ = dt;
    }
    switch (state_) {
    case State::Dragging:
        // One entry per frame once the finger has moved, so a finger held still before the
        // release throws nothing.
        if (movedThisFrame_ != Vec2{} || recentCount_ > 0) {
            std::rotate(recentMoves_.begin(), recentMoves_.begin() + 1, recentMoves_.end());
            recentMoves_.back() = movedThisFrame_;
            recentCount_ = std::min(recentCount_ + 1, kVelocityFrames);
        }
        movedThisFrame_ = {};
        break;

    case State::Coasting: {
        const Vec2 lo = minContainerOffset();
        const Vec2 hi = maxContainerOffset();
        const Size view = getViewSize();
        Vec2 offset = getContentOffset() + velocity_ * dt;
        const auto coastAxis = [&](float& position, float& speed, float low, float high, float length) {
            if (position >= low && position <= high) {
                speed *= perStep(kFrictionPerFrame, dt);
                return;
            }
            if (!bounceable_) {
                position = std::clamp(position, low, high);
                speed = 0.0f;
                return;
            }
            const float limit = kMaxOvershoot * length;
            if (position > high + limit || position < low - limit) {
                position = std::clamp(position, low - limit, high + limit);
                speed = 0.0f;
                return;
            }
            speed *= perStep(kOvershootDecayPerFrame, dt);
        };
        coastAxis(offset.x, velocity_.x, lo.x, hi.x, view.width);
        coastAxis(offset.y, velocity_.y, lo.y, hi.y, view.height);
        setOffsetNow(offset);
        if (velocity_.length() < kStopSpeed) {
            velocity_ = {};
            if (isOutOfBounds()) {
                startSettling(clampOffset(getContentOffset()), kBounceSeconds);
            } else {
                state_ = State::Idle;
            }
        }
        break;
    }

    case State::Settling: {
        settleElapsed_ += static_cast<double>(dt);
        if (settleDuration_ <= 0.0 || settleElapsed_ >= settleDuration_) {
            setOffsetNow(settleTo_);
            state_ = State::Idle;
            break;
        }
        const float t = easeOutCubic(static_cast<float>(settleElapsed_ / settleDuration_));
        setOffsetNow(settleFrom_ + (settleTo_ - settleFrom_) * t);
        break;
    }

    case State::Idle:
        // The sizes may have changed under a resting list; bring it back inside.
        if (isOutOfBounds()) {
            if (bounceable_) {
                startSettling(clampOffset(getContentOffset()), kBounceSeconds);
            } else {
                setOffsetNow(clampOffset(getContentOffset()));
            }
        }
        break;
    }
}

// --- drawing ---------------------------------------------------------------------------------

void ScrollView::visit(DrawContext& context, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    const Rect clip = viewRectInWorld(parentTransform);
    if (clip.size.width <= 0.0f || clip.size.height <= 0.0f) {
        return; // a view squashed to nothing shows nothing
    }
    context.pushClip(clip);
    Node::visit(context, parentTransform);
    context.popClip();
}

} // namespace engine
