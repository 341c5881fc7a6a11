// Compiled into every program that links engine_pictures (an interface source of the target): the
// codec is there for pictures read or written while no director runs (tools, tests reading files
// before the engine starts, the asset checks), and no program has to remember to say so.
#include "engine/pictures/PngTiffCodec.hpp"
#include "engine/scene/TextureCache.hpp"

#include <memory>

namespace {

const bool gCodecWithoutDirectorSet = [] {
    engine::setPictureCodecWithoutDirector(std::make_shared<engine::PngTiffCodec>());
    return true;
}();

} // namespace
