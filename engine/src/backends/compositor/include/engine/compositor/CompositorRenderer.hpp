#pragma once

#include "engine/backends/FrameOnDemand.hpp"
#include "engine/backends/Renderer.hpp"
#include "engine/compositor/BilinearSampler.hpp"
#include "engine/compositor/Canvas.hpp"
#include "engine/compositor/DamageTracker.hpp"
#include "engine/compositor/PixelKernels.hpp"
#include "engine/compositor/PixelPlacement.hpp"
#include "engine/compositor/TextureStore.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine::compositor {

/// The engine's own software renderer: every quad of a frame composited into a premultiplied
/// canvas of the design size times `pixelsPerPoint`. A quad drawn at its picture's own pixel size
/// goes row by row through the pixel kernels, its clear stretches skipped and its solid ones
/// copied; any other (scaled, mirrored, turned) is filtered bilinearly. Quads land where the SDL
/// renderer puts them (see PixelPlacement.hpp). Only the parts of the canvas a frame changes are
/// drawn again (see DamageTracker.hpp); the pixels are the frame's drawn whole all the same.
class CompositorRenderer : public Renderer {
public:
    /// How the last frame's quads were drawn.
    struct FrameStats {
        int oneToOne = 0;     ///< textured quads copied texel for pixel through the row kernels
        int sampled = 0;      ///< textured quads filtered bilinearly
        int filled = 0;       ///< solid quads
        int skipped = 0;      ///< empty, clear, off-canvas, clipped away or under an opaque background
        bool cleared = false; ///< false when an opaque picture hid the whole canvas
        /// Pixels the quads drawn (and the clear) wrote, one for each time a pixel is written: the
        /// frame's work in canvas pixels (a turned quad counts the box around it).
        std::int64_t pixelsWritten = 0;
        /// The share of the canvas drawn again, from 0 (nothing changed) to 1 (drawn whole).
        double redrawnShare = 0.0;
    };

    /// The order of a canvas pixel's bytes in memory. Red and blue trade places between them; a
    /// canvas in the order of the window it is shown in is copied there as it is.
    enum class ByteOrder { Rgba, Bgra };

    /// A canvas of `designSize` x `pixelsPerPoint` pixels; nullptr when that is not a positive size.
    static std::unique_ptr<CompositorRenderer> create(Size designSize, float pixelsPerPoint = 1.0f);

    /// Clears to the frame's colour and draws its quads in order. A frame of another design size
    /// resizes the canvas.
    void render(const FrameDrawList& frame) override;
    void finishFrame() override { drawPending(); }
    void redrawWholeNextFrame() override { damage_.invalidate(); }
    /// The last frame, straight RGBA at the canvas's pixel size. False before the first frame.
    bool readPixels(Image& out) override;
    void forgetTexture(std::uint64_t textureId) override;
    PixelFormat textureFormat() const override { return PixelFormat::PremultipliedRgba; }

    /// The canvas's byte order from the next frame on (R, G, B, A unless told): pictures are
    /// stored in it once, and what readPixels() gives stays straight R, G, B, A whatever it is.
    void setByteOrder(ByteOrder order);
    ByteOrder byteOrder() const { return byteOrder_; }
    /// Canvas pixels a design point, from the next frame on.
    void setPixelsPerPoint(float pixelsPerPoint);
    float pixelsPerPoint() const { return pixelsPerPoint_; }

    /// The last frame's premultiplied bytes in the canvas's byte order, rows of pixelWidth() * 4
    /// bytes. After an opaque clear every alpha is 255, so a window can present them as they are
    /// (SDL calls R, G, B, A SDL_PIXELFORMAT_ABGR8888 and B, G, R, A SDL_PIXELFORMAT_ARGB8888).
    /// Valid until the next frame.
    std::span<const std::uint8_t> pixels();
    /// Draws only when the pixels are asked for (readPixels() or pixels()), not on every frame: a
    /// run nobody watches pays for pixels only when it captures. The frame's quads are kept until
    /// then; ask within the same frame, while its textures live.
    void setDrawOnDemand(bool onDemand) { onDemand_.setEnabled(onDemand); }
    bool isDrawOnDemand() const { return onDemand_.isEnabled(); }
    /// Whether a frame was given (drawn, or kept to draw on demand): before it the canvas is blank.
    bool hasFrame() const { return drawn_ || onDemand_.isPending(); }
    int pixelWidth() const { return canvas_.width(); }
    int pixelHeight() const { return canvas_.height(); }
    const FrameStats& lastFrameStats() const { return stats_; }
    /// The parts of the canvas drawn again since the last call, in canvas pixels (rectangles that
    /// do not overlap; the whole canvas when it was drawn whole, none when nothing changed): what a
    /// window showing the canvas must copy again.
    std::vector<PixelRect> takeChangedRegion() { return damage_.takeChanged(); }
    std::size_t storedTextureCount() const { return textures_.size(); }

    /// Draws with this kernel set instead of the chosen one: for the tests that hold every set to
    /// the scalar reference.
    void useKernels(const PixelKernels& kernels);

private:
    /// A quad of the frame, placed on the canvas and ready to draw.
    struct PlacedQuad {
        PixelPlacement placed;
        const StoredTexture* texture; ///< nullptr for a solid quad
        std::uint64_t textureId;
        BlendMode blend;
        std::uint32_t multiplier;
    };

    CompositorRenderer(Size designSize, float pixelsPerPoint);
    void draw(const FrameDrawList& frame);
    void drawPending();
    /// Places `quad` and adds it to the frame's quads, or counts it skipped.
    void placeQuad(const DrawQuad& quad);
    /// Draws `quad` inside `area` only.
    void drawPlaced(const PlacedQuad& quad, const PixelRect& area);
    static std::uint64_t fingerprintOf(const PlacedQuad& quad);
    /// Whether `quad` leaves nothing of what is under it anywhere on the canvas, so the clear and
    /// the quads before it need not be drawn.
    bool hidesTheWholeCanvas(const DrawQuad& quad);
    void drawOneToOne(const PixelPlacement& placed, const StoredTexture& texture, BlendMode blend,
                      std::uint32_t multiplier);
    void drawSampled(const PixelPlacement& placed, const StoredTexture& texture, BlendMode blend,
                     std::uint32_t multiplier);
    void drawSolid(const PixelPlacement& placed, BlendMode blend, std::uint32_t colour);
    /// `count` source pixels times `multiplier` mixed into `dst` by `blend`.
    void compositeRow(BlendMode blend, std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                      std::uint32_t multiplier) const;
    /// The pixels of row y that a Transformed quad covers: [first, last) inside its bounds.
    static void coveredRun(const PixelPlacement& placed, int y, int& first, int& last);

    Size designSize_;
    float pixelsPerPoint_ = 1.0f;
    ByteOrder byteOrder_ = ByteOrder::Rgba;
    Canvas canvas_;
    TextureStore textures_;
    const PixelKernels* kernels_ = nullptr;
    std::vector<std::uint32_t> scratch_;
    FrameStats stats_;
    std::vector<PlacedQuad> placedQuads_;
    DamageTracker damage_;
    bool drawn_ = false;
    FrameOnDemand onDemand_;
};

} // namespace engine::compositor
