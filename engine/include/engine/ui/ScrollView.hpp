#pragma once

#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Node.hpp"

#include <array>

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

/// A window (the view, `getViewSize()`) onto a larger container that the finger moves around.
///
/// Geometry: like a layer, the scroll view's position is the bottom-left corner of its view and it
/// scales about the view's middle. The container is its only direct child; its position is the
/// content offset, so with the offset (0, 0) the container's bottom-left corner sits on the view's.
/// Children added to the scroll view go into the container. For content taller than the view the
/// offsets run from min = view - content (content's top at the view's top) to max = 0 (content's
/// bottom at the view's bottom); content smaller than the view has the single offset 0 on that axis.
///
/// Input: a one-by-one listener that never swallows, so the scene's own listeners still hear
/// every touch. It claims a touch that begins inside the visible view rectangle, moves the
/// container with the finger along the allowed axes (pulling elastically past the ends when
/// bounceable), and after release coasts with the finger's speed, slowing every frame, then eases
/// back inside the limits. All of it runs on the director's fixed step (update()).
///
/// Drawing: the children are clipped to the view rectangle on screen.
///
/// Note: getContentSize()/setContentSize() on a ScrollView are the container's size; through a
/// Node pointer getContentSize() gives the scroll view's own size, the view size.
class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    /// A scroll view with an empty view; set its size with setViewSize().
    static ScrollView* create();
    /// `container` may be nullptr for a new empty one; a container that already has a parent is
    /// refused and an empty one used instead (logged).
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(Size viewSize, Node* container);
    ~ScrollView() override;
    const char* typeName() const override { return "scrollview"; }

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    /// The visible window, in the scroll view's own units.
    void setViewSize(Size size);
    Size getViewSize() const { return Node::getContentSize(); }

    /// The size of what scrolls (the container's content size).
    void setContentSize(Size size) override;
    Size getContentSize() const;
    Node* getContainer() const { return container_; }

    /// Moves the content; the offset is kept inside [minContainerOffset, maxContainerOffset].
    /// `animated` eases there in a fraction of a second instead of jumping. Stops any coasting.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    /// Whether the finger can pull the content past its ends (it springs back after release).
    /// Without it drag and coasting stop hard at the limits. On by default.
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }

    /// A finger is moving the content.
    bool isDragging() const { return state_ == State::Dragging; }
    /// The content moves by itself (coasting, springing back or an animated offset).
    bool isMoving() const { return state_ == State::Coasting || state_ == State::Settling; }
    /// The coasting speed, in the scroll view's units per second.
    Vec2 getScrollVelocity() const { return velocity_; }

    /// The view rectangle on screen (design points, origin bottom-left) where the node stands now.
    Rect viewRectInWorld() const;

    // Children go into the container.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void removeChild(Node* child);
    void removeAllChildren();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(DrawContext& context, const AffineTransform& parentTransform) override;

private:
    enum class State { Idle, Dragging, Coasting, Settling };
    // Frames of finger movement that set the coasting speed at release.
    static constexpr std::size_t kVelocityFrames = 4;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);

    /// The view rectangle on screen under `parentTransform` (the parent's space to the screen).
    Rect viewRectInWorld(const AffineTransform& parentTransform) const;
    void setOffsetNow(Vec2 offset);
    Vec2 clampOffset(Vec2 offset) const;
    bool isOutOfBounds() const;
    /// Where the content shows for the finger's unconstrained offset (elastic past the ends).
    Vec2 displayedFromFinger(Vec2 fingerOffset) const;
    /// The inverse: the finger offset that shows the content where it is now.
    Vec2 fingerFromDisplayed(Vec2 displayed) const;
    /// The finger's move since the list last saw it, in the scroll view's own units, limited to
    /// the allowed axes.
    Vec2 fingerDelta(const Touch* touch);
    void endDrag();
    void startSettling(Vec2 target, double duration);

    Node* container_ = nullptr; // child of this node
    RefPtr<EventListenerTouchOneByOne> listener_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    State state_ = State::Idle;

    // Dragging.
    int touchId_ = 0;
    Vec2 lastFinger_; // screen point
    Vec2 fingerOffset_;
    Vec2 movedThisFrame_;
    std::array<Vec2, kVelocityFrames> recentMoves_{};
    std::size_t recentCount_ = 0;
    float lastDt_ = static_cast<float>(kStepSeconds);

    // Coasting.
    Vec2 velocity_;

    // Settling.
    Vec2 settleFrom_;
    Vec2 settleTo_;
    double settleElapsed_ = 0.0;
    double settleDuration_ = 0.0;
};

} // namespace engine
