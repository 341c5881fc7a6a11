/*
 * Checks the geometry of nodes: bounding boxes, rotation direction, conversion between node and
 * world space, and the special pivots of layers and scenes. Most tests set position, scale and
 * rotation on nodes outside a running scene and compare the results with hand-worked numbers. The
 * y axis points up, and near comparisons absorb float rounding.
 */
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A node with a content size but no picture, so tests do not depend on assets.
Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    // With the anchor in the middle, the position is the centre of the box and the pivot for scale
    // and rotation.
    n->setAnchorPoint({0.5f, 0.5f});
    return n;
}

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

class TransformTest : public ::testing::Test {
protected:
    // The surface size fixes the numbers below: 384,512 is its middle and 1024 its top edge.
    HeadlessDriver driver{HeadlessOptions::onSurface({768.0f, 1024.0f})};
};

TEST_F(TransformTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    Node* n = box(100, 50);
    n->setPosition(200, 300);
    // The corner is the position less half the size: 200 - 50 = 150 and 300 - 25 = 275. Scaled to
    // 200 x 25 below, it becomes 200 - 100 = 100 and 300 - 12.5 = 287.5.
    expectRect(n->getBoundingBox(), 150, 275, 100, 50);

    n->setScale(2.0f, 0.5f);
    expectRect(n->getBoundingBox(), 100, 287.5f, 200, 25);

    // A quarter turn swaps the extents about the anchor.
    n->setScale(1.0f);
    n->setRotation(90.0f);
    expectRect(n->getBoundingBox(), 175, 250, 50, 100);

    // Half a turn leaves the box where it was.
    n->setRotation(-180.0f);
    expectRect(n->getBoundingBox(), 150, 275, 100, 50);
}

TEST_F(TransformTest, RotationIsClockwise) {
    Node* n = box(10, 10);
    // A corner anchor and the default position leave rotation as the only effect on the point.
    n->setAnchorPoint({0, 0});
    n->setRotation(90.0f);
    // The local +x axis points down on screen after a clockwise quarter turn.
    const Vec2 p = n->getNodeToParentTransform().apply({10, 0});
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, -10.0f, 1e-4f);
}

TEST_F(TransformTest, NestedTransformsComposeAndInvert) {
    Node* outer = box(200, 200);
    outer->setPosition(400, 500);
    outer->setScale(2.0f);
    outer->setRotation(30.0f);
    Node* inner = box(20, 10);
    // Uneven scale and opposing rotations make the order of composition matter, so a swapped
    // multiplication would show.
    inner->setPosition(50, 60);
    inner->setScale(0.5f, 3.0f);
    inner->setRotation(-75.0f);
    outer->addChild(inner);

    // The points are two opposite corners of the inner box and one outside it, since conversion is
    // not limited to the content area.
    for (const Vec2 local : {Vec2{0, 0}, Vec2{20, 10}, Vec2{7.5f, -3.0f}}) {
        const Vec2 world = inner->convertToWorldSpace(local);
        const Vec2 back = inner->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, local.x, 1e-3f);
        EXPECT_NEAR(back.y, local.y, 1e-3f);
    }
    // The inner anchor lands where the outer transform puts the inner position.
    const Vec2 anchorWorld = inner->convertToWorldSpace(inner->getAnchorPointInPoints());
    // Scale and rotation of the inner node turn about its anchor, so they cancel out there and
    // only its position in the outer node counts.
    const Vec2 expected = outer->convertToWorldSpace({50, 60});
    EXPECT_NEAR(anchorWorld.x, expected.x, 1e-3f);
    EXPECT_NEAR(anchorWorld.y, expected.y, 1e-3f);
}

TEST_F(TransformTest, LayerIsPlacedByItsCornerAndScalesAboutItsMiddle) {
    Layer* panel = Layer::create();
    Node* button = box(10, 10);
    button->setPosition(384, 512);
    panel->addChild(button);
    panel->setPosition(-320, 450);
    // The layer's position shifts its corner, not its middle: 384 - 320 = 64 and 512 + 450 = 962.
    const Vec2 onScreen = button->convertToWorldSpace(button->getAnchorPointInPoints());
    EXPECT_NEAR(onScreen.x, 64.0f, 1e-3f);
    EXPECT_NEAR(onScreen.y, 962.0f, 1e-3f);

    Layer* layer = Layer::create();
    layer->setScale(0.5f);
    // Scaling about the middle leaves that point fixed; scaling about the corner would move it to
    // 192,256.
    const Vec2 middle = layer->convertToWorldSpace({384, 512});
    EXPECT_NEAR(middle.x, 384.0f, 1e-3f);
    EXPECT_NEAR(middle.y, 512.0f, 1e-3f);
}

TEST_F(TransformTest, SceneSqueezeKeepsTheTopEdge) {
    Scene* scene = Scene::create();
    // Only the height shrinks, with the top edge as pivot. The bottom rises by 1024 * 0.086, about
    // 88, while x stays at 0.
    scene->setScale(1.0f, 0.914f);
    const Vec2 top = scene->convertToWorldSpace({384, 1024});
    const Vec2 bottom = scene->convertToWorldSpace({0, 0});
    EXPECT_NEAR(top.y, 1024.0f, 1e-3f);
    EXPECT_NEAR(bottom.y, 1024.0f * (1.0f - 0.914f), 1e-2f);
    EXPECT_NEAR(bottom.x, 0.0f, 1e-3f);
}

TEST_F(TransformTest, FlipDoesNotMoveTheBox) {
    Sprite* sprite = Sprite::create("no-such-picture.png"); // placeholder, 64 x 64
    sprite->setPosition(100, 100);
    const Rect before = sprite->getBoundingBox();
    sprite->setFlippedX(true);
    // Exact equality, since flipping should not touch the transform at all. The next check makes
    // sure the flip really took effect.
    EXPECT_EQ(sprite->getBoundingBox(), before);
    EXPECT_TRUE(sprite->isFlippedX());
}

TEST(GeometryTest, RectContainsItsEdges) {
    // Spans x from 10 to 40 and y from 20 to 60. All four edges count as inside, while points just
    // past the left, right and top edges do not.
    const Rect r{10, 20, 30, 40};
    struct Case {
        Vec2 p;
        bool inside;
    };
    for (const Case c :
         {Case{{10, 20}, true}, Case{{40, 60}, true}, Case{{40, 20}, true}, Case{{25, 60}, true},
          Case{{9.999f, 30}, false}, Case{{40.001f, 30}, false}, Case{{25, 60.01f}, false}}) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    EXPECT_FLOAT_EQ(distance({0, 0}, {3, 4}), 5.0f);
}

} // namespace
