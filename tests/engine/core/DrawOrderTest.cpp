/*
 * Builds small node trees and compares the order in which their sprites appear in the director's
 * draw list. Each sprite is registered under its texture when created, and the list is translated
 * back to names through that map, so expectations read as plain sequences from bottom to top. The
 * list is built directly from the tree, without stepping a frame first.
 */
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <gtest/gtest.h>
#include <map>

using namespace engine;

namespace {

class DrawOrderTest : public ::testing::Test {
protected:
    HeadlessDriver driver{HeadlessOptions::onSurface({768.0f, 1024.0f})};
    Scene* scene = nullptr;
    // Keyed by texture address, which identifies a sprite only while no two sprites share a
    // texture; give each sprite in a test its own name.
    std::map<const Texture*, std::string> names;

    void SetUp() override {
        scene = Scene::create();
        driver.runScene(scene);
    }

    Sprite* sprite(const std::string& name, Node* parent, int z = 0) {
        // Each name is its own (placeholder) texture, so the draw list tells them apart.
        Sprite* s = Sprite::create(name + ".png");
        s->setName(name);
        names[s->getTexture()] = name;
        parent->addChild(s, z);
        return s;
    }

    std::vector<std::string> drawn() {
        std::vector<std::string> out;
        for (const auto& quad : driver.director().buildDrawList().quads) {
            // A quad whose texture was not registered shows up as a question mark, so an
            // unexpected draw fails the comparison. The count check also keeps the lookup from
            // inserting empty names.
            out.push_back(names.count(quad.texture) ? names[quad.texture] : "?");
        }
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(DrawOrderTest, LocalZOrderTiesKeepInsertionOrder) {
    sprite("a", scene, 1);
    sprite("b", scene, 0);
    sprite("c", scene, 1);
    sprite("d", scene, 0);
    // The two at z 0 come first, then the two at z 1, each pair in the order it was added.
    EXPECT_EQ(drawn(), (Names{"b", "d", "a", "c"}));
}

TEST_F(DrawOrderTest, NegativeChildrenDrawUnderTheirParent) {
    Sprite* parent = sprite("parent", scene);
    sprite("under", parent, -1);
    sprite("over", parent, 0);
    EXPECT_EQ(drawn(), (Names{"under", "parent", "over"}));
}

TEST_F(DrawOrderTest, ReorderingMovesTheChild) {
    sprite("a", scene);
    Sprite* b = sprite("b", scene);
    sprite("c", scene);
    // Raising b from 0 to 5 moves it past c, which was added later.
    b->setLocalZOrder(5);
    EXPECT_EQ(drawn(), (Names{"a", "c", "b"}));
}

TEST_F(DrawOrderTest, GlobalZOrderOrdersAcrossTheWholeTree) {
    Layer* page = Layer::create();
    scene->addChild(page);
    Sprite* deep = sprite("deep", page);
    sprite("top", scene);
    Sprite* behind = sprite("behind", scene);
    sprite("plain", scene);
    deep->setGlobalZOrder(2000);
    behind->setGlobalZOrder(-300);
    // deep belongs to the first child of the scene yet draws last at 2000, and behind draws first
    // at -300. Top and plain keep the default value and stay in tree order between them.
    EXPECT_EQ(drawn(), (Names{"behind", "top", "plain", "deep"}));
}

TEST_F(DrawOrderTest, InvisibleSubtreesAreNotDrawnAndOpacityIsCarried) {
    Sprite* a = sprite("a", scene);
    sprite("child", a);
    Sprite* b = sprite("b", scene);
    // Hiding a must take its child along, which leaves b as the single quad.
    a->setVisible(false);
    b->setOpacity(128);
    const auto list = driver.director().buildDrawList();
    ASSERT_EQ(list.quads.size(), 1u);
    // The 0 to 255 opacity arrives as a 0 to 1 alpha, here about 0.502.
    EXPECT_NEAR(list.quads[0].color.a, 128.0f / 255.0f, 1e-6f);
}

} // namespace
