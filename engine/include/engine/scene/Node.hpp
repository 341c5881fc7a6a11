#pragma once
// The scene graph's base node: transform, drawing order, children, actions and keyed run-once
// callbacks. Nodes are reference counted (Ref); a parent owns its children.

#include "engine/scene/Geometry.hpp"
#include "engine/scene/Ref.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class DrawContext;
class Touch;

class Node : public Ref {
public:
    /// The tag every node starts with; games use small positive tags as markers.
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    /// Second-phase set-up run by create(); false makes create() return nullptr.
    virtual bool init() { return true; }

    /// Short type word for dumps and logs ("node", "sprite", "layer", ...).
    virtual const char* typeName() const { return "node"; }

    // --- transform ------------------------------------------------------------------------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// Anchor in unit coordinates of the content size; (0.5, 0.5) is the middle.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;

    /// Layers and scenes place their bottom-left corner at the position instead of the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// The uniform scale; meaningful when both axes agree (returns the x scale).
    float getScale() const { return scaleX_; }

    /// Degrees, clockwise positive (screen convention).
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }

    /// The map from this node's content space to its parent's space.
    AffineTransform getNodeToParentTransform() const;
    /// The map from this node's content space to the root of its tree (design points on screen
    /// when the root is the running scene).
    AffineTransform getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// The content rectangle through getNodeToParentTransform(): the box in the parent's space.
    Rect getBoundingBox() const;
    /// The bounding box in world (screen) space.
    Rect getWorldBoundingBox() const;

    // --- appearance -----------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    /// Whether this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }

    void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }

    // --- identity -------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    // --- tree -----------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    /// Detaches from the parent, stopping actions, callbacks and listeners of the whole subtree.
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    /// Children in drawing order: by local z-order, ties in insertion order.
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    /// The same order as getChildren(), as plain pointers.
    std::vector<Node*> getSortedChildren() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Depth-first search of the subtree (this node included).
    Node* findByName(const std::string& name);

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    /// Orders drawing across the whole tree: larger draws later (on top); ties keep tree order.
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    /// Whether the node is part of a scene the director is running (or transitioning).
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    /// Stops actions and callbacks and removes listeners, recursively.
    virtual void cleanup();

    // --- actions --------------------------------------------------------------------------
    /// Starts `action` on this node and returns it; the node retains it until it is done.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    /// Actions still running (finished ones are removed the frame they finish).
    std::size_t getNumberOfRunningActions() const;

    // --- run-once callbacks ---------------------------------------------------------------
    /// Calls `callback` once after `delay` seconds of game time. A key already pending is not
    /// added again (the first request stands). Callbacks go away with the node.
    void scheduleOnce(std::function<void()> callback, double delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;
    /// Calls update(dt) every frame while the node runs.
    void scheduleUpdate() { updateScheduled_ = true; }
    void unscheduleUpdate() { updateScheduled_ = false; }
    bool isUpdateScheduled() const { return updateScheduled_; }
    virtual void update(float dt);

    // --- frame steps (called by the director) ---------------------------------------------
    void stepActions(double dt);
    void stepTimers(double dt);
    /// Appends this subtree's draw commands; `parentTransform` maps the parent's space to the screen.
    virtual void visit(DrawContext& context, const AffineTransform& parentTransform);
    /// Draws this node alone; `worldTransform` maps its content space to the screen.
    virtual void draw(DrawContext& context, const AffineTransform& worldTransform);

    /// Nodes alive right now (for leak checks).
    static std::int64_t liveNodes();

private:
    struct Timer {
        std::string key;
        double remaining;
        std::function<void()> callback;
    };

    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool doCleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool updateScheduled_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = kInvalidTag;
    std::string name_;
    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;
    std::uint64_t orderOfArrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    std::vector<RefPtr<Action>> actions_;
    std::vector<Timer> timers_;
};

} // namespace engine
