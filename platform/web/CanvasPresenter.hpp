#pragma once
// Puts the compositor's frame on the page's canvas straight from the program's memory: one
// ImageData over the frame's R, G, B, A bytes and one putImageData at the letterboxed picture's
// place. SDL's window image would take the frame through a conversion into its own image, then
// a copy and a pass over every pixel's alpha in JavaScript before the same putImageData; at a
// tablet's 1536 x 2048 pixels those cost more than drawing the frame did.
//
// The bars around the picture are filled with the backdrop only when the canvas's size (a
// resize clears a canvas) or the picture's place changes, since nothing else draws on them.
// SDL still sizes the canvas, takes the events and plays the sound.

#include "engine/scene/Geometry.hpp"

#include <cstdint>

namespace web {

class CanvasPresenter {
public:
    explicit CanvasPresenter(engine::Color3B backdrop) : backdrop_(backdrop) {}

    /// Puts `width` x `height` opaque R, G, B, A pixels (rows of width * 4 bytes) with their top
    /// left corner at canvas pixel (x, y). False, with nothing drawn, when they do not fit inside
    /// the canvas (a frame of the last size on a canvas just made smaller).
    bool present(const std::uint8_t* pixels, int width, int height, int x, int y);
    /// The backdrop alone, before the first frame.
    void presentBackdrop();
    /// Something else drew on the whole canvas: the bars are filled again on the next frame.
    void forgetBars();

private:
    engine::Color3B backdrop_;
};

} // namespace web
