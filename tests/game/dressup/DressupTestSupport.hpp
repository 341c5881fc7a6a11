#pragma once
// The dress-up screen on the shared item-activity fixture.

#include "activities/dressup/Dress_up.hpp"
#include "fakes/DressingTest.hpp"

namespace dressuptest {

using engine::Vec2;

/// From building to the seventh button and the side tray at rest (2.7 s and 2.6 s), and a little more.
constexpr double kAllArrived = 2.8;

class DressupTest : public DressingTest<Dress_up> {
protected:
    void build() { buildScreen("Dress_up"); }
    /// Built and waited until the buttons and the tray have arrived.
    void buildAndSettle() {
        build();
        driver().advance(kAllArrived);
    }

    engine::Sprite* worn(int n) { return screen_->charItem[n]; }
};

} // namespace dressuptest
