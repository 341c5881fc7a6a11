#pragma once

#include "engine/backends/FrameOnDemand.hpp"
#include "engine/backends/Renderer.hpp"
#include "engine/sdl/QuadPlacement.hpp"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace engine::sdl {

/// Draws frames with SDL's software renderer into an off-screen surface of the design size (one
/// pixel per design point). Headless runs read that surface back; a window presents it
/// stretched, so both show the same picture. Needs no display: SDL's video system is not used.
class SdlRenderer : public Renderer {
public:
    /// How the last frame was drawn, per SDL call.
    struct FrameStats {
        int copies = 0;   ///< plain rectangle copies and solid fills
        int copiesEx = 0; ///< mirrored or rotated copies
        int geometry = 0; ///< quads drawn as two triangles
        int skipped = 0;  ///< empty, transparent or off-screen quads
        int uploads = 0;  ///< textures uploaded this frame
    };

    /// A surface of `designSize` pixels; nullptr (with a log line) when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> create(Size designSize);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears to the frame's colour and draws its quads in order. A frame of another design size
    /// rebuilds the surface (textures are uploaded again).
    void render(const FrameDrawList& frame) override;
    /// The last frame as RGBA, top row first. False before the first frame.
    bool readPixels(Image& out) override;

    /// Draws only when the pixels are asked for (readPixels or surface()), not on every frame.
    /// A run nobody watches (headless without a shot) then pays for pixels only when it captures.
    /// The frame's quads are kept until then; ask within the same frame, while its textures live.
    void setDrawOnDemand(bool onDemand) { onDemand_.setEnabled(onDemand); }
    bool isDrawOnDemand() const { return onDemand_.isEnabled(); }
    void forgetTexture(std::uint64_t textureId) override;
    /// Straight: SDL's blend modes multiply the colour by alpha themselves.
    PixelFormat textureFormat() const override { return PixelFormat::StraightRgba; }

    /// The drawn picture (ARGB8888, design size) for a window to present. Valid until the next
    /// render of another size.
    SDL_Surface* surface() {
        drawPending();
        return surface_;
    }
    const FrameStats& lastFrameStats() const { return stats_; }
    /// SDL copies of engine textures kept right now.
    std::size_t cachedTextureCount() const { return textures_.size(); }

private:
    void draw(const FrameDrawList& frame);
    /// The first quad alone over a black clear colour: a fully opaque picture covering the
    /// whole surface at some opacity is the picture darkened by that opacity, so it is copied
    /// with its colour scaled instead of blended pixel by pixel. False when that does not hold.
    bool copyOverBlack(const DrawQuad& quad, const FrameDrawList& frame);
    void drawPending();

    FrameOnDemand onDemand_;
    SdlRenderer() = default;
    bool makeSurface(int width, int height);
    void releaseSurface();
    SDL_Texture* textureFor(const Texture& texture);
    void applyClip(const DrawQuad& quad);
    void drawQuad(const DrawQuad& quad);
    void drawTriangles(const DrawQuad& quad, const QuadPlacement& placed, SDL_Texture* texture);

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<std::uint64_t, SDL_Texture*> textures_;
    // Textures with no see-through texel, by id (filled when uploaded).
    std::unordered_set<std::uint64_t> opaque_;
    FrameStats stats_;
    bool drawn_ = false;
    bool clipOn_ = false;
    SDL_Rect clipRect_{0, 0, 0, 0};
};

} // namespace engine::sdl
