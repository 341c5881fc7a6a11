#pragma once
// The fixture both item activities are tested on: a makeup or dress-up screen on the headless
// driver with the game's generated art (ScreenRig), and a finger that works it as a child does:
// variants are touched where they show in their list, buttons where they stand.
//
// `Screen` is Makup_up or Dress_up; both keep `panelItem`, `categoryButton`, `itemScroll` and
// `selectedScroll` under the same names.

#include "app/GameState.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/ScrollView.hpp"
#include "fakes/ScreenRig.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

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
        rig_->show(Screen::createScene());
        screen_ = rig_->template screen<Screen>(name);
        ASSERT_NE(screen_, nullptr);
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
};
