#pragma once

#include "engine/compositor/PixelPlacement.hpp"

#include <cstdint>
#include <vector>

namespace engine::compositor {

/// Which parts of the canvas a frame changes, found before drawing it. The canvas is cut into tiles
/// of kTileSize pixels a side, and each tile gets a fingerprint of every drawing step whose pixels
/// may touch it, in order: the clear, then each quad's placement, picture, blend and colour. A tile
/// whose fingerprint is the drawn frame's holds the very pixels the new frame would draw there, so
/// it is left as it is; most of a screen at rest is. Every step draws each pixel from that pixel's
/// own inputs alone, so a frame drawn a few rectangles at a time is byte for byte the frame drawn
/// whole.
class DamageTracker {
public:
    static constexpr int kTileSize = 32;

    /// Starts the fingerprints of a frame on a canvas of `width` x `height` pixels. A canvas of
    /// another size than the drawn frame's is drawn whole.
    void begin(int width, int height);
    /// A step that may change the pixels of `bounds` (cut to the canvas), told apart from other
    /// steps by `fingerprint`.
    void add(const PixelRect& bounds, std::uint64_t fingerprint);
    /// Ends the frame: the rectangles to draw (tile-aligned, cut to the canvas, not overlapping),
    /// none when nothing changed. The frame's fingerprints are now the drawn frame's.
    const std::vector<PixelRect>& finish();
    /// The canvas no longer holds the drawn frame (other pixels, another byte order, a whole draw
    /// asked for): the next frame is drawn whole.
    void invalidate() { whole_ = true; }

    /// The rectangles drawn since the last call (all the canvas after a whole draw), and forgets
    /// them: what a window showing the canvas must copy again.
    std::vector<PixelRect> takeChanged();
    /// The share of the canvas's tiles the last frame drew, from 0 to 1.
    double lastDrawnShare() const { return lastDrawnShare_; }

    /// A fingerprint step: `value` folded into `fingerprint`, order mattering.
    static std::uint64_t mix(std::uint64_t fingerprint, std::uint64_t value);

private:
    /// The tiles set in `marked` as rectangles of pixels: each row of tiles in runs, and a run
    /// just below one of the same columns joined to it.
    void rectanglesOf(const std::vector<std::uint8_t>& marked, std::vector<PixelRect>& out) const;

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    bool whole_ = true;
    std::vector<std::uint64_t> drawn_;
    std::vector<std::uint64_t> next_;
    std::vector<std::uint8_t> dirty_;
    std::vector<std::uint8_t> changed_;
    bool changedWhole_ = true;
    std::vector<PixelRect> rects_;
    double lastDrawnShare_ = 1.0;
};

} // namespace engine::compositor
