#pragma once
// The floor every benchmark table measures against: what this machine needs to move a screen's
// pixels through a premultiplied blend by the loop anyone would write, left to the compiler to
// vectorise, and through a plain copy.

#include <cstddef>
#include <cstdint>

namespace plainfloor {

/// dst = src + dst * (255 - src alpha) / 255 in each channel of premultiplied pixels, rounded to
/// nearest, one pixel after another.
void over(std::uint32_t* dst, const std::uint32_t* src, std::size_t count);

} // namespace plainfloor
