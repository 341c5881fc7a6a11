#pragma once

#include "engine/scene/Texture.hpp"

namespace engine {

/// Brings a picture to another pixel size, once, when it loads: a screen whose pixels a point are
/// not a density the art was drawn at (a 1002 x 1336 window is 1.3) then draws every picture texel
/// for pixel instead of filtering it again on every frame.
///
/// An axis that shrinks averages the source pixels under each new pixel by how much of it they
/// cover (an area filter: fine lines thin out instead of breaking up); an axis that grows blends
/// linearly between pixel centres. Colour is filtered premultiplied, so a clear pixel's colour
/// never bleeds into its neighbours, and the result keeps the image's own pixel format. The
/// arithmetic is integer throughout: the same bytes on every machine.
class PictureResampler {
public:
    /// `image` at `width` x `height` pixels; an empty image when either is not positive or
    /// `image` is empty, a copy when the size is its own.
    static Image resized(const Image& image, int width, int height);
};

} // namespace engine
