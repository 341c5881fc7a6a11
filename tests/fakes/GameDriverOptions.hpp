#pragma once
// The headless engine set up as the game sets up its own: the driver's view is the game's design
// surface. The engine names no surface, so every game test that starts a driver starts from here
// and adds what it needs (assets, a renderer, a folder).

#include "app/DesignSize.hpp"
#include "engine/testing/HeadlessDriver.hpp"

namespace rig {

inline engine::HeadlessOptions gameDriverOptions() {
    engine::HeadlessOptions options;
    options.designSize = kDesignSize;
    return options;
}

} // namespace rig
