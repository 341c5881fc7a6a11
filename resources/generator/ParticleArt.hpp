#pragma once
// The small white pictures the particle effects are drawn with (the effects tint them).

#include "Canvas.hpp"
#include "Layout.hpp"

#include <string>

namespace lumi::assets {

class ParticleArt {
public:
    static layout::Sz textureSize(const std::string& name);
    static void paintTexture(Canvas& c, const std::string& name);
};

} // namespace lumi::assets
