#pragma once

#include <string>

namespace engine {
class Renderer;
} // namespace engine

namespace runner {

/// `measure N`: the running director's current state drawn N times by a host's renderer, each
/// draw timed from building the draw list to the last pixel, so every host (the desktop runner,
/// a browser page) measures the same frame the same way. Nothing moves between the draws.
class DrawTiming {
public:
    /// "ok N draws of W x H pixels: median M ms (min A, max B)" for `draws` draws.
    static std::string measure(engine::Renderer& renderer, int draws);
};

} // namespace runner
