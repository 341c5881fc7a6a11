#pragma once
// The game's drawing surface in design points, portrait. Every position a screen names is a point
// on it; start-up hands it to the engine's view, and the desktop runner, the overlays, the script
// checks, the test set-ups and the benchmarks read it here, so a new surface is a change in one
// place.

#include "engine/scene/Geometry.hpp"

inline constexpr engine::Size kDesignSize{768.0f, 1024.0f};
