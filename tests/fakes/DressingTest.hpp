#pragma once
// The fixture both item activities are tested on: a makeup or dress-up screen on the headless
// driver with the game's generated art (ScreenRig), and a finger that works it as a child does:
// variants are touched where they show in their list, buttons where they stand. Beside it, what
// both screens' tests check alike: the rows of a layout in drawing order, the lists built as
// stacks, and the way out through the settings panel.
//
// `Screen` is Makup_up or Dress_up; both keep `panelItem`, `categoryButton`, `itemScroll`,
// `selectedScroll`, `sidePanel` and `settingPanel` under the same names.

#include "app/GameState.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/ScrollView.hpp"
#include "fakes/ScreenRig.hpp"
#include "panel/SettingPanel.hpp"
#include "screens/Level_Screen.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

/// One row of a screen's layout: a node at local z-order 0, as it is built.
struct LayoutRow {
    const char* name;
    const char* picture; ///< "" for a particle system
    engine::Vec2 point;
    bool ratioScale; ///< false: the mean ratio
    float globalZ;
};

/// Each child is its row, in order: name, z-orders, picture (or a particle system), point
/// (except for the row named `movesAtOnce`, which starts moving as it is built) and scale 1.
inline void expectRowsInDrawingOrder(const std::vector<engine::Node*>& children,
                                     const std::vector<LayoutRow>& rows,
                                     const std::string& movesAtOnce = "") {
    ASSERT_GE(children.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LayoutRow& row = rows[i];
        engine::Node* child = children[i];
        SCOPED_TRACE(row.name[0] != '\0' ? row.name : "background sparkle");
        EXPECT_EQ(child->getName(), row.name);
        EXPECT_EQ(child->getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(child->getGlobalZOrder(), row.globalZ);
        if (row.picture[0] != '\0') {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getFileName(), row.picture);
        } else {
            EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(child), nullptr);
        }
        if (row.name != movesAtOnce) {
            EXPECT_FLOAT_EQ(child->getPositionX(), row.point.x);
            EXPECT_FLOAT_EQ(child->getPositionY(), row.point.y);
        }
        EXPECT_FLOAT_EQ(child->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(child->getScaleY(), 1.0f);
    }
}

/// How a screen's lists stand on its side tray.
struct ListShape {
    int lists;
    float viewHeight;
    /// The bottom of every list, as a fraction of the tray's height.
    float trayHeightFraction;
};

template <class Screen> class DressingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig::assetsPresent()) << "the generated art is missing from " << rig::assetDir()
                                          << ": build the lumirelle_assets target first";
        restart();
    }

    /// A whole new game world (globals back at their start values), for cases played in turn.
    void restart() {
        rig_.reset(); // one engine at a time
        rig_ = std::make_unique<rig::ScreenRig>();
        screen_ = nullptr;
    }
    void TearDown() override { rig_.reset(); }

    /// A new scene of the screen, shown for one frame; `name` is the layer's name.
    void buildScreen(const char* name) {
        layerName_ = name;
        rig_->show(Screen::createScene());
        screen_ = rig_->template screen<Screen>(name);
        ASSERT_NE(screen_, nullptr);
    }

    /// The settings button, then the level button: the activity selection screen fades in.
    void leaveThroughThePanel() {
        SettingPanel* panel = screen().settingPanel;
        ASSERT_NE(panel, nullptr);
        tapOn(panel->settingItem[0]);
        driver().advance(0.7);
        tapOn(panel->settingItem[1]);
        driver().advance(0.6);
        rig_->finishFade();
        ASSERT_NE(rig_->template screen<Level_Screen>("Level_Screen"), nullptr);
        ASSERT_EQ(rig_->template screen<Screen>(layerName_), nullptr);
        screen_ = nullptr;
    }

    /// The other item activity, built afterwards (as the carousel would); nullptr if it did not build.
    template <class Other> Other* showOther(const char* name) {
        rig_->show(Other::createScene());
        return rig_->template screen<Other>(name);
    }

    /// On a screen twice the design size, each named row's point and scale are doubled (except
    /// the row named `movesAtOnce`, which starts moving as it is built).
    void expectRowsDoubled(const std::vector<LayoutRow>& rows, const std::string& movesAtOnce = "") {
        for (const LayoutRow& row : rows) {
            if (row.name[0] == '\0' || row.name == movesAtOnce) {
                continue;
            }
            SCOPED_TRACE(row.name);
            engine::Node* node = driver().find(row.name);
            ASSERT_NE(node, nullptr);
            EXPECT_FLOAT_EQ(node->getPositionX(), 2.0f * row.point.x);
            EXPECT_FLOAT_EQ(node->getPositionY(), 2.0f * row.point.y);
            EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
        }
    }

    /// Every list is a stack of its ten variants on the side tray, starting at its top; only the
    /// first is shown (scale 1), the others wait at scale 0.
    void expectListsBuiltAsStacks(const ListShape& shape) {
        const engine::Size tray = screen_->sidePanel->getContentSize();
        for (int c = 0; c < shape.lists; ++c) {
            SCOPED_TRACE(c);
            engine::ScrollView* scroll = list(c);
            ASSERT_NE(scroll, nullptr);
            EXPECT_EQ(scroll->getParent(), screen_->sidePanel);
            EXPECT_EQ(scroll->getName(), "itemScroll[" + std::to_string(c) + "]");
            EXPECT_EQ(scroll->getDirection(), engine::ScrollView::Direction::Vertical);
            float stack = 0.0f;
            for (int v = 0; v < 10; ++v) {
                engine::Sprite* picture = item(c, v);
                ASSERT_NE(picture, nullptr);
                EXPECT_EQ(picture->getName(),
                          "panelItem[" + std::to_string(c) + "][" + std::to_string(v) + "]");
                EXPECT_EQ(picture->getFileName(), Screen::panelPicture(c + 1, v + 1));
                EXPECT_EQ(picture->getParent(), scroll->getContainer());
                const engine::Size size = picture->getContentSize();
                EXPECT_FLOAT_EQ(picture->getPositionX(), size.width / 2.0f);
                EXPECT_FLOAT_EQ(picture->getPositionY(), size.height / 2.0f + stack);
                stack += size.height + 50.0f;
            }
            const float width = item(c, 1)->getContentSize().width;
            EXPECT_FLOAT_EQ(scroll->getViewSize().width, width + 30.0f);
            EXPECT_FLOAT_EQ(scroll->getViewSize().height, shape.viewHeight);
            EXPECT_FLOAT_EQ(scroll->getContentSize().width, 4.0f * width);
            EXPECT_FLOAT_EQ(scroll->getContentSize().height, stack);
            EXPECT_FLOAT_EQ(scroll->getPositionX(), 0.7f * tray.width - 0.5f * (width + 30.0f));
            EXPECT_FLOAT_EQ(scroll->getPositionY(), shape.trayHeightFraction * tray.height);
            EXPECT_FLOAT_EQ(scroll->getContentOffset().y, -(stack - shape.viewHeight));
            EXPECT_FLOAT_EQ(scroll->getContentOffset().x, 0.0f);
            EXPECT_FLOAT_EQ(scroll->getScaleX(), c == 0 ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(scroll->getScaleY(), c == 0 ? 1.0f : 0.0f);
        }
    }

    engine::HeadlessDriver& driver() { return rig_->driver(); }
    Screen& screen() { return *screen_; }

    engine::Sprite* item(int c, int v) { return screen_->panelItem[c][v]; }
    engine::Sprite* button(int c) { return screen_->categoryButton[c]; }
    engine::ScrollView* list(int c) { return screen_->itemScroll[c]; }

    /// Where a node shows on the screen (the middle of its box there).
    static engine::Vec2 onScreen(const engine::Node* node) { return engine::HeadlessDriver::centreOf(node); }

    /// Down at `from`, up at `to`, nothing in between.
    void touch(engine::Vec2 from, engine::Vec2 to) {
        driver().touchDown(from);
        driver().touchUp(to);
    }
    void tap(engine::Vec2 at) { driver().tap(at); }
    void tapOn(const engine::Node* node) { tap(onScreen(node)); }

    /// Taps variant `v` of the shown list where it shows; it must be in view.
    void tapVariant(int v) {
        const int c = screen_->selectedScroll;
        const engine::Rect view = list(c)->viewRectInWorld();
        const engine::Vec2 at = onScreen(item(c, v));
        ASSERT_TRUE(view.containsPoint(at)) << "variant " << v << " of list " << c << " is out of view";
        tap(at);
    }

    /// Chooses category `c` by its button and waits until its list has grown.
    void choose(int c) {
        bringButtonIntoView(c);
        tapOn(button(c));
        driver().advance(0.8);
        ASSERT_EQ(screen_->selectedScroll, c);
    }
    /// Whatever brings button `c` where it takes a tap (makeup pages its buttons).
    virtual void bringButtonIntoView(int /*c*/) {}

    /// How many times `file` was played since `mark`.
    int played(const std::string& file, std::size_t mark) {
        const std::vector<std::string> effects = rig_->effectsSince(mark);
        return static_cast<int>(std::count(effects.begin(), effects.end(), file));
    }
    std::size_t effectMark() { return rig_->effectMark(); }

    /// Log lines equal to `line` since the driver started.
    int logged(const std::string& line) {
        const std::vector<std::string> lines = driver().log();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    std::unique_ptr<rig::ScreenRig> rig_;
    Screen* screen_ = nullptr;

private:
    std::string layerName_;
};
