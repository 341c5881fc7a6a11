#include "CanvasPresenter.hpp"

#include <emscripten/emscripten.h>

namespace {

// The page's side keeps, in Module.lumirellePresenter, the canvas's 2D context, the ImageData
// over the frame's bytes (made again only when the program's memory has grown, which replaces
// its buffer, or the frame has moved or changed size) and the canvas size and picture place the
// bars were last filled for. That key is emptied whenever the canvas may have lost what was put
// on it (cleared, or drawn on by SDL): the bars are filled again then and the frame put whole. So
// a canvas with the same key and the same ImageData holds the frame last put, and only what has
// changed since needs to go on it.
//
// The context is asked for opaque: the frame is, and the browser then need not blend the canvas
// over the page. SDL's own presenting, which still runs when a frame does not fit, gets the same
// context (a canvas has one), and its pixels are opaque too.
//
// `quadCount` rectangles of the frame (left, top, width and height each, at `quads`) are what
// changed since the frame last put; a negative count puts the whole frame.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): Emscripten's way into the page's JavaScript
EM_JS(int, lumiPutFrameOnCanvas,
      (const void* pixels, int width, int height, int x, int y, const int* quads, int quadCount, int red,
       int green, int blue),
      {
          var canvas = Module["canvas"];
          var state = Module["lumirellePresenter"];
          if (!state || state.canvas != canvas) {
              var made = {
                  canvas : canvas,
                  context : canvas.getContext("2d", {alpha : false}),
                  image : null,
                  bars : ""
              };
              state = Module["lumirellePresenter"] = made;
              // Setting a canvas's width or height clears it, even to the size it already has, and
              // SDL does on each resize event of the window: the canvas's own setters are wrapped,
              // so such a clear is known however the size stays. A context given back after it
              // was lost starts blank too. (Every name here is a var of the whole function: none
              // may be a parameter's.)
              var sizes = HTMLCanvasElement.prototype;
              var widthProperty = Object.getOwnPropertyDescriptor(sizes, "width");
              var heightProperty = Object.getOwnPropertyDescriptor(sizes, "height");
              var cleared = function() {
                  made.bars = "";
              };
              var setWidth = function(value) {
                  cleared();
                  widthProperty.set.call(this, value);
              };
              var setHeight = function(value) {
                  cleared();
                  heightProperty.set.call(this, value);
              };
              Object.defineProperty(canvas, "width",
                                    {configurable : true, get : widthProperty.get, set : setWidth});
              Object.defineProperty(canvas, "height",
                                    {configurable : true, get : heightProperty.get, set : setHeight});
              canvas.addEventListener("contextrestored", cleared);
          }
          var context = state.context;
          if (!context) {
              return 0;
          }
          if (width > 0 && (x < 0 || y < 0 || x + width > canvas.width || y + height > canvas.height)) {
              return 0;
          }
          var whole = quadCount < 0;
          // A canvas given a new size is cleared: the bars go back then, and when the picture moves.
          var bars = canvas.width + " " + canvas.height + " " + x + " " + y + " " + width + " " + height;
          var image = state.image;
          if (width > 0 && (!image || state.buffer != HEAPU8.buffer || state.pixels != pixels ||
                            image.width != width || image.height != height)) {
              image = state.image = new ImageData(
                  new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
              state.buffer = HEAPU8.buffer;
              state.pixels = pixels;
              whole = true;
          }
          if (state.bars != bars) {
              var backdrop = "rgb(" + red + "," + green + "," + blue + ")";
              context.fillStyle = backdrop;
              context.fillRect(0, 0, canvas.width, canvas.height);
              if (width > 0 && (x > 0 || y > 0)) {
                  // The bars continue the picture: its edges mirrored outwards, blurred and veiled
                  // in the backdrop's colour, so a phone's bars are the scene's own colours and
                  // pattern, calm, and nothing there looks like something to touch. Drawn only
                  // when the bars are (a new size or place, or a new screen: forgetBars), never
                  // per frame.
                  var scratch = state.scratch;
                  if (!scratch) {
                      scratch = state.scratch = document.createElement("canvas");
                  }
                  scratch.width = width;
                  scratch.height = height;
                  scratch.getContext("2d").putImageData(image, 0, 0);
                  context.save();
                  context.filter = "blur(" + Math.max(6, Math.round(Math.min(width, height) / 48)) + "px)";
                  // The picture itself too, under where it goes: the blur then has the scene on
                  // both sides of the seam instead of fading to the backdrop there.
                  context.drawImage(scratch, x, y);
                  var right = canvas.width - x - width;
                  var below = canvas.height - y - height;
                  if (x > 0 || right > 0) {
                      var left = Math.min(x, width);
                      context.setTransform(-1, 0, 0, 1, x, 0);
                      context.drawImage(scratch, 0, 0, left, height, 0, 0, x, canvas.height);
                      var strip = Math.min(right, width);
                      context.setTransform(-1, 0, 0, 1, x + width + right, 0);
                      context.drawImage(scratch, width - strip, 0, strip, height, 0, 0, right, canvas.height);
                  }
                  if (y > 0 || below > 0) {
                      var top = Math.min(y, height);
                      context.setTransform(1, 0, 0, -1, 0, y);
                      context.drawImage(scratch, 0, 0, width, top, 0, 0, canvas.width, y);
                      var band = Math.min(below, height);
                      context.setTransform(1, 0, 0, -1, 0, y + height + below);
                      context.drawImage(scratch, 0, height - band, width, band, 0, 0, canvas.width, below);
                  }
                  context.restore();
                  context.globalAlpha = 0.35;
                  context.fillStyle = backdrop;
                  context.fillRect(0, 0, canvas.width, canvas.height);
                  context.globalAlpha = 1;
              }
              state.bars = bars;
              whole = true;
          }
          if (width <= 0) {
              return 1;
          }
          if (whole) {
              context.putImageData(image, x, y);
              return 1;
          }
          for (var i = 0; i < quadCount; ++i) {
              var at = (quads >> 2) + i * 4;
              context.putImageData(image, x, y, HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
          }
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

bool CanvasPresenter::presentChanged(const std::uint8_t* pixels, int width, int height, int x, int y,
                                     std::span<const engine::compositor::PixelRect> changed) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    quads_.clear();
    const engine::compositor::PixelRect frame{0, 0, width, height};
    for (const engine::compositor::PixelRect& rect : changed) {
        const engine::compositor::PixelRect part = rect.intersect(frame);
        if (!part.empty()) {
            quads_.insert(quads_.end(), {part.left, part.top, part.width(), part.height()});
        }
    }
    return lumiPutFrameOnCanvas(pixels, width, height, x, y, quads_.data(),
                                static_cast<int>(quads_.size() / 4), backdrop_.r, backdrop_.g,
                                backdrop_.b) != 0;
}

void CanvasPresenter::presentBackdrop() {
    lumiPutFrameOnCanvas(nullptr, 0, 0, 0, 0, nullptr, -1, backdrop_.r, backdrop_.g, backdrop_.b);
}

void CanvasPresenter::forgetBars() {
    lumiForgetCanvasBars();
}

} // namespace web
