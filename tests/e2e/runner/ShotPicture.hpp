#pragma once
// The pictures the runner's `shot` command writes, read back and compared the way a person
// looking at two of them would: by the pixels that clearly changed.

#include "engine/scene/Texture.hpp"

#include <string>

namespace e2e {

class ShotPicture {
public:
    /// A rectangle of design points, origin bottom-left; x1 and y1 are just past its edge.
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    /// The decoded picture at `path`; an empty image when it cannot be read.
    static engine::Image read(const std::string& path);
    /// How many pixels inside `area` differ clearly between `a` and `b`; -1 when the two are not
    /// pictures of one size.
    static int changedPixels(const engine::Image& a, const engine::Image& b, Area area);
};

} // namespace e2e
