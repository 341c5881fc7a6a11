#pragma once
// The baseline every frame of the game is measured against: a plain SDL program drawing the same
// sprites with SDL's software renderer, as a careful SDL programmer would.
//   - Every picture is converted once, when it is loaded, into the target's own format
//     (ARGB8888 onto an ARGB8888 surface), so no blit swizzles bytes.
//   - A picture without a single pixel below alpha 255, drawn unfaded, is copied
//     (SDL_BLENDMODE_NONE); every other is blended (or added, for additive sprites).
//   - Sprites that cannot be seen (fully faded, off the target or outside their clip) are not
//     drawn, and the target is not cleared when the frame's first sprite is an opaque picture
//     covering all of it; faded, over a black clear, it is copied darkened instead of blended.
//   - Each sprite takes the cheapest call that places it: SDL_RenderCopyF when it is upright,
//     SDL_RenderCopyExF when it turns or mirrors, SDL_RenderFillRectF for a plain rectangle.
// The sprites are one frame's draw list of the engine, replayed at `pixelsPerPoint` target pixels
// a design point (a density-2 list holds the density-2 pictures, so both draw texel for pixel).

#include "engine/backends/Renderer.hpp"
#include "engine/scene/Texture.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

class PlainSdlReplay {
public:
    /// How the last frame's sprites were drawn.
    struct Counts {
        int copied = 0;  ///< opaque pictures, SDL_BLENDMODE_NONE
        int blended = 0; ///< pictures with see-through pixels or faded, blended or added
        int turned = 0;  ///< of those, drawn with SDL_RenderCopyExF
        int filled = 0;  ///< plain rectangles
        int skipped = 0; ///< fully faded, of no size, or nowhere on the target or its clip
        bool cleared = false;
    };

    PlainSdlReplay(const engine::FrameDrawList& list, float pixelsPerPoint)
        : list_(list), pixelsPerPoint_(pixelsPerPoint) {
        const int width = static_cast<int>(std::lround(list.designSize.width * pixelsPerPoint));
        const int height = static_cast<int>(std::lround(list.designSize.height * pixelsPerPoint));
        target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = target_ != nullptr ? SDL_CreateSoftwareRenderer(target_) : nullptr;
        if (renderer_ == nullptr) {
            return;
        }
        for (const engine::DrawQuad& quad : list_.quads) {
            if (quad.texture != nullptr && pictures_.count(quad.texture) == 0) {
                pictures_[quad.texture] = load(quad.texture->image());
            }
        }
        firstHidesTarget_ = firstHidesTarget(false);
        firstOverBlack_ = !firstHidesTarget_ && firstHidesTarget(true);
    }
    ~PlainSdlReplay() {
        for (auto& [key, picture] : pictures_) {
            if (picture.texture != nullptr) {
                SDL_DestroyTexture(picture.texture);
            }
        }
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (target_ != nullptr) {
            SDL_FreeSurface(target_);
        }
    }
    PlainSdlReplay(const PlainSdlReplay&) = delete;
    PlainSdlReplay& operator=(const PlainSdlReplay&) = delete;

    bool ready() const { return renderer_ != nullptr; }
    const Counts& counts() const { return counts_; }
    const SDL_Surface* target() const { return target_; }

    void frame() {
        counts_ = {};
        if (!firstHidesTarget_ && !firstOverBlack_) {
            clear();
        }
        for (const engine::DrawQuad& quad : list_.quads) {
            draw(quad);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderFlush(renderer_);
    }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };
    struct Placed {
        SDL_FRect dst{};
        double degrees = 0.0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        bool upright = true;
        SDL_FRect bounds{}; ///< what the sprite covers, turned or not
    };

    static Uint8 byteOf(float channel) {
        return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    }

    /// The picture as SDL wants it: straight alpha, ARGB8888, made once.
    Picture load(const engine::Image& image) const {
        Picture picture;
        if (image.empty()) {
            return picture;
        }
        std::vector<std::uint8_t> straight = image.pixels;
        if (image.format == engine::PixelFormat::PremultipliedRgba) {
            for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
                const unsigned alpha = straight[i + 3];
                for (std::size_t c = 0; c < 3 && alpha != 0; ++c) {
                    straight[i + c] = static_cast<std::uint8_t>(
                        std::min(255u, (straight[i + c] * 255u + alpha / 2) / alpha));
                }
            }
        }
        std::vector<std::uint8_t> argb(straight.size());
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_ABGR8888, straight.data(),
                          image.width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), image.width * 4);
        picture.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                            image.width, image.height);
        if (picture.texture != nullptr) {
            SDL_UpdateTexture(picture.texture, nullptr, argb.data(), image.width * 4);
        }
        picture.opaque = true;
        for (std::size_t i = 3; i < image.pixels.size() && picture.opaque; i += 4) {
            picture.opaque = image.pixels[i] == 255;
        }
        return picture;
    }

    /// Where a sprite lands in target pixels (origin top-left, y down), edges on whole pixels.
    Placed place(const engine::DrawQuad& quad) const {
        const engine::AffineTransform& t = quad.transform;
        const float w = quad.size.width;
        const float h = quad.size.height;
        const float k = pixelsPerPoint_;
        const float screenHeight = list_.designSize.height;
        // The sprite's top-left corner and its axes on the target: u along its top row, v down.
        const float originX = t.c * h + t.tx;
        const float originY = screenHeight - t.d * h - t.ty;
        Placed placed;
        const float scale = std::max({std::fabs(t.a), std::fabs(t.b), std::fabs(t.c), std::fabs(t.d)});
        if (std::fabs(t.b) <= 1e-5f * scale && std::fabs(t.c) <= 1e-5f * scale) {
            const float x0 = originX * k;
            const float x1 = (originX + t.a * w) * k;
            const float y0 = originY * k;
            const float y1 = (originY + t.d * h) * k;
            const float left = std::round(std::min(x0, x1));
            const float top = std::round(std::min(y0, y1));
            placed.dst = {left, top, std::round(std::max(x0, x1)) - left, std::round(std::max(y0, y1)) - top};
            const bool mirrorX = (t.a < 0.0f) != quad.flipX;
            const bool mirrorY = (t.d < 0.0f) != quad.flipY;
            placed.flip = static_cast<SDL_RendererFlip>((mirrorX ? SDL_FLIP_HORIZONTAL : 0) |
                                                        (mirrorY ? SDL_FLIP_VERTICAL : 0));
            placed.upright = !mirrorX && !mirrorY;
            placed.bounds = placed.dst;
            return placed;
        }
        const float lengthU = std::hypot(t.a, t.b) * w * k;
        const float lengthV = std::hypot(t.c, t.d) * h * k;
        const float centreX = (originX + 0.5f * (t.a * w - t.c * h)) * k;
        const float centreY = (originY + 0.5f * (-t.b * w + t.d * h)) * k;
        placed.dst = {std::round(centreX - lengthU * 0.5f), std::round(centreY - lengthV * 0.5f),
                      std::round(lengthU), std::round(lengthV)};
        placed.degrees = std::atan2(-static_cast<double>(t.b), static_cast<double>(t.a)) * 180.0 / M_PI;
        if (placed.degrees < 0.0) {
            placed.degrees += 360.0;
        }
        placed.flip = static_cast<SDL_RendererFlip>((quad.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                    (quad.flipY ? SDL_FLIP_VERTICAL : 0));
        placed.upright = false;
        // The turned rectangle's box: its half diagonal each way covers every angle.
        const float reach = 0.5f * std::hypot(placed.dst.w, placed.dst.h);
        placed.bounds = {centreX - reach, centreY - reach, 2.0f * reach, 2.0f * reach};
        return placed;
    }

    bool visible(const engine::DrawQuad& quad) const {
        return quad.size.width > 0.0f && quad.size.height > 0.0f &&
               (quad.color.a > 0.0f || quad.blend == engine::BlendMode::None);
    }

    /// Whether the first sprite is an opaque picture, upright and unclipped, over the whole target,
    /// drawn unfaded or (`overBlack`) faded over a black clear: then the clear need not be drawn.
    bool firstHidesTarget(bool overBlack) const {
        if (list_.quads.empty()) {
            return false;
        }
        const engine::DrawQuad& quad = list_.quads.front();
        const auto picture = quad.texture != nullptr ? pictures_.find(quad.texture) : pictures_.end();
        const engine::Color4F& clear = list_.clearColor;
        const bool black = clear.r == 0.0f && clear.g == 0.0f && clear.b == 0.0f && clear.a == 1.0f;
        if (picture == pictures_.end() || !picture->second.opaque || quad.clipped ||
            quad.blend != engine::BlendMode::Alpha || (overBlack ? !black : byteOf(quad.color.a) != 255)) {
            return false;
        }
        const Placed placed = place(quad);
        return placed.upright && placed.dst.x <= 0.0f && placed.dst.y <= 0.0f &&
               placed.dst.x + placed.dst.w >= static_cast<float>(target_->w) &&
               placed.dst.y + placed.dst.h >= static_cast<float>(target_->h);
    }

    void clear() {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, byteOf(list_.clearColor.r), byteOf(list_.clearColor.g),
                               byteOf(list_.clearColor.b), byteOf(list_.clearColor.a));
        SDL_RenderClear(renderer_);
        counts_.cleared = true;
    }

    /// What of the target a sprite may draw on: all of it, or its clip.
    SDL_Rect clipOf(const engine::DrawQuad& quad) const {
        if (!quad.clipped) {
            return {0, 0, target_->w, target_->h};
        }
        const float k = pixelsPerPoint_;
        const float height = list_.designSize.height;
        const int left = static_cast<int>(std::lround(quad.clip.getMinX() * k));
        const int right = static_cast<int>(std::lround(quad.clip.getMaxX() * k));
        const int top = static_cast<int>(std::lround((height - quad.clip.getMaxY()) * k));
        const int bottom = static_cast<int>(std::lround((height - quad.clip.getMinY()) * k));
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }

    static SDL_BlendMode blendOf(const engine::DrawQuad& quad, bool opaque) {
        switch (quad.blend) {
        case engine::BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case engine::BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case engine::BlendMode::Alpha:
            break;
        }
        return opaque && byteOf(quad.color.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    }

    void draw(const engine::DrawQuad& quad) {
        if (!visible(quad)) {
            ++counts_.skipped;
            return;
        }
        const Placed placed = place(quad);
        // Off the target or outside its clip: SDL would still turn or queue it, so it is left out.
        const SDL_Rect clip = clipOf(quad);
        if (placed.bounds.x >= static_cast<float>(clip.x + clip.w) ||
            placed.bounds.y >= static_cast<float>(clip.y + clip.h) ||
            placed.bounds.x + placed.bounds.w <= static_cast<float>(clip.x) ||
            placed.bounds.y + placed.bounds.h <= static_cast<float>(clip.y) || clip.w == 0 || clip.h == 0) {
            ++counts_.skipped;
            return;
        }
        SDL_RenderSetClipRect(renderer_, quad.clipped ? &clip : nullptr);
        const Uint8 alpha = byteOf(quad.color.a);
        if (quad.texture == nullptr) {
            SDL_SetRenderDrawBlendMode(renderer_, blendOf(quad, true));
            SDL_SetRenderDrawColor(renderer_, byteOf(quad.color.r), byteOf(quad.color.g),
                                   byteOf(quad.color.b), alpha);
            SDL_RenderFillRectF(renderer_, &placed.dst);
            ++counts_.filled;
            return;
        }
        const Picture& picture = pictures_.at(quad.texture);
        if (picture.texture == nullptr) {
            ++counts_.skipped;
            return;
        }
        const bool fadedOverBlack = firstOverBlack_ && &quad == &list_.quads.front();
        const SDL_BlendMode blend = fadedOverBlack ? SDL_BLENDMODE_NONE : blendOf(quad, picture.opaque);
        SDL_SetTextureBlendMode(picture.texture, blend);
        SDL_SetTextureColorMod(picture.texture, byteOf(quad.color.r), byteOf(quad.color.g),
                               byteOf(quad.color.b));
        SDL_SetTextureAlphaMod(picture.texture, alpha);
        ++(blend == SDL_BLENDMODE_NONE ? counts_.copied : counts_.blended);
        const SDL_Rect source{static_cast<int>(std::lround(quad.source.origin.x)),
                              static_cast<int>(std::lround(quad.source.origin.y)),
                              static_cast<int>(std::lround(quad.source.size.width)),
                              static_cast<int>(std::lround(quad.source.size.height))};
        if (fadedOverBlack) {
            // An opaque picture faded over black is the picture darkened: a copy, colour-scaled.
            SDL_SetTextureColorMod(picture.texture, byteOf(quad.color.r * quad.color.a),
                                   byteOf(quad.color.g * quad.color.a), byteOf(quad.color.b * quad.color.a));
            SDL_SetTextureAlphaMod(picture.texture, 255);
        }
        if (placed.upright) {
            SDL_RenderCopyF(renderer_, picture.texture, &source, &placed.dst);
        } else {
            SDL_RenderCopyExF(renderer_, picture.texture, &source, &placed.dst, placed.degrees, nullptr,
                              placed.flip);
            ++counts_.turned;
        }
    }

    const engine::FrameDrawList& list_;
    float pixelsPerPoint_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<const engine::Texture*, Picture> pictures_;
    bool firstHidesTarget_ = false;
    bool firstOverBlack_ = false;
    Counts counts_;
};
