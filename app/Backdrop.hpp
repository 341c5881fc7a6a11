#pragma once
// The colour around the game's picture where a screen is not of its shape (the bars of a wide or
// tall window): the middle of the home screen's sky, so the bars read as more of the same soft
// lilac rather than a frame.

#include "engine/scene/Geometry.hpp"

inline constexpr engine::Color3B kBackdropColour{0xF2, 0xDC, 0xF8};
