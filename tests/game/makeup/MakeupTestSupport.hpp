#pragma once
// The makeup screen on the shared item-activity fixture, with the arrows that page its buttons.

#include "activities/makeup/Makup_up.hpp"
#include "engine/scene/Layer.hpp"
#include "fakes/DressingTest.hpp"

namespace makeuptest {

using engine::Vec2;

/// From building to the side tray at rest: 2.0 s wait and 0.6 s slide, and a little more.
constexpr double kTrayArrived = 2.7;

class MakeupTest : public DressingTest<Makup_up> {
protected:
    void build() { buildScreen("Makup_up"); }
    /// Built and waited until the tray has arrived.
    void buildAndSettle() {
        build();
        driver().advance(kTrayArrived);
    }

    engine::Sprite* worn(int n) { return screen_->useItem[n]; }

    /// Pages the buttons to `pageIndex` with the arrows, each slide waited out.
    void goToPage(int pageIndex) {
        while (screen_->pageIndex < pageIndex) {
            tapOn(screen_->nextArrow);
            driver().advance(0.6);
        }
        while (screen_->pageIndex > pageIndex) {
            tapOn(screen_->prevArrow);
            driver().advance(0.6);
        }
    }

    /// Two buttons to a page: choosing pages there first.
    void bringButtonIntoView(int c) override { goToPage(c / 2); }
};

} // namespace makeuptest
