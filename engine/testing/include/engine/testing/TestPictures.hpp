#pragma once
// The picture codec for test code that makes or reads pictures itself (fixtures writing a PNG
// before the engine starts, checks reading a shot the program wrote): the engine's own codec,
// named, since with no engine running there is none to fall back on.

#include "engine/backends/PictureCodec.hpp"

namespace engine {

const PictureCodec& testPictures();

} // namespace engine
