#include "CanvasPresenter.hpp"

#include <emscripten/emscripten.h>

namespace {

// The page's side keeps, in Module.lumirellePresenter, the canvas's 2D context, the ImageData
// over the frame's bytes (made again only when the program's memory has grown, which replaces
// its buffer, or the frame has moved or changed size) and the canvas size and picture place the
// bars were last filled for.
//
// The context is asked for opaque: the frame is, and the browser then need not blend the canvas
// over the page. SDL's own presenting, which still runs when a frame does not fit, gets the same
// context (a canvas has one), and its pixels are opaque too.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): Emscripten's way into the page's JavaScript
EM_JS(int, lumiPutFrameOnCanvas,
      (const void* pixels, int width, int height, int x, int y, int red, int green, int blue), {
          var canvas = Module["canvas"];
          var state = Module["lumirellePresenter"];
          if (!state || state.canvas != canvas) {
              state = Module["lumirellePresenter"] = {
                  canvas : canvas,
                  context : canvas.getContext("2d", {alpha : false}),
                  image : null,
                  bars : ""
              };
          }
          var context = state.context;
          if (!context) {
              return 0;
          }
          if (width > 0 && (x < 0 || y < 0 || x + width > canvas.width || y + height > canvas.height)) {
              return 0;
          }
          // A canvas given a new size is cleared: the bars go back then, and when the picture moves.
          var bars = canvas.width + " " + canvas.height + " " + x + " " + y + " " + width + " " + height;
          if (state.bars != bars) {
              context.fillStyle = "rgb(" + red + "," + green + "," + blue + ")";
              context.fillRect(0, 0, canvas.width, canvas.height);
              state.bars = bars;
          }
          if (width <= 0) {
              return 1;
          }
          var image = state.image;
          if (!image || state.buffer != HEAPU8.buffer || state.pixels != pixels || image.width != width ||
              image.height != height) {
              image = state.image = new ImageData(
                  new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
              state.buffer = HEAPU8.buffer;
              state.pixels = pixels;
          }
          context.putImageData(image, x, y);
          return 1;
      });

// NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): Emscripten's way into the page's JavaScript
EM_JS(void, lumiForgetCanvasBars, (), {
    if (Module["lumirellePresenter"]) {
        Module["lumirellePresenter"].bars = "";
    }
});

} // namespace

namespace web {

bool CanvasPresenter::present(const std::uint8_t* pixels, int width, int height, int x, int y) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    return lumiPutFrameOnCanvas(pixels, width, height, x, y, backdrop_.r, backdrop_.g, backdrop_.b) != 0;
}

void CanvasPresenter::presentBackdrop() {
    lumiPutFrameOnCanvas(nullptr, 0, 0, 0, 0, backdrop_.r, backdrop_.g, backdrop_.b);
}

void CanvasPresenter::forgetBars() {
    lumiForgetCanvasBars();
}

} // namespace web
