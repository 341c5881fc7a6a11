#pragma once
// Puts the compositor's frame on the page's canvas straight from the program's memory: one
// ImageData over the frame's R, G, B, A bytes, put at the letterboxed picture's place. SDL's window
// image would take the frame through a conversion into its own image, then a copy and a pass over
// every pixel's alpha in JavaScript before the same putImageData; at a tablet's 1536 x 2048 pixels
// those cost more than drawing the frame did.
//
// A frame given with the rectangles it changed puts only those, while the canvas is known to hold
// the frame before it: at rest a few tiles a frame are copied instead of the whole picture. It is
// known to from the time a whole frame went on it until the canvas's size is set (which clears it,
// even to the size it has: SDL sets it on every resize event of the window), its context comes
// back after being lost, the frame moves, is made again elsewhere in memory or changes size, or
// forgetBars() is called.
//
// The bars around the picture continue it: its edges mirrored outwards, blurred and veiled in the
// backdrop's colour (the backdrop alone before the first frame). They are drawn only when the
// canvas's size (a resize clears a canvas) or the picture's place changes, or when forgetBars()
// is called (the host does a second after each new screen), since nothing else draws on them.
// SDL still sizes the canvas, takes the events and plays the sound.

#include "engine/compositor/PixelPlacement.hpp"
#include "engine/scene/Geometry.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace web {

class CanvasPresenter {
public:
    explicit CanvasPresenter(engine::Color3B backdrop) : backdrop_(backdrop) {}

    /// Puts `width` x `height` opaque R, G, B, A pixels (rows of width * 4 bytes) with their top
    /// left corner at canvas pixel (x, y): when the canvas holds this frame's previous version only
    /// the rectangles of `changed` (frame pixels) go on it, and nothing when it is empty; otherwise
    /// the whole frame does. False, with nothing drawn, when they do not fit inside the canvas (a
    /// frame of the last size on a canvas just made smaller).
    bool presentChanged(const std::uint8_t* pixels, int width, int height, int x, int y,
                        std::span<const engine::compositor::PixelRect> changed);
    /// The backdrop alone, before the first frame.
    void presentBackdrop();
    /// Something else drew on the whole canvas: the bars, and the whole frame, go on it again on
    /// the next frame.
    void forgetBars();

private:
    engine::Color3B backdrop_;
    /// Left, top, width and height of each changed rectangle, cut to the frame, for the page.
    std::vector<int> quads_;
};

} // namespace web
