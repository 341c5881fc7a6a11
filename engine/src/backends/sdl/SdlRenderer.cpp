/*
 * Draws a frame's list of quads, in order, into a memory surface with SDL's software renderer. A
 * frame is either kept until drawPending or readPixels asks for it, or drawn at once; draw fits
 * the surface to the design size, clears it and sends each quad through placeQuad, which chooses
 * between a plain copy, a turned or flipped copy and two triangles. Textures are uploaded on first
 * use and kept by id until forgotten or until the surface is replaced. The clip last given to SDL
 * is remembered to avoid setting it again.
 */
#include "engine/sdl/SdlRenderer.hpp"

#include "engine/scene/Texture.hpp"
#include "engine/services/Log.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::sdl {

namespace {

// The software renderer's native format: blits between surfaces of one format take SDL's fast paths.
constexpr Uint32 kSurfaceFormat = SDL_PIXELFORMAT_ARGB8888;

// Values outside 0 to 1 are clamped before scaling, so the result fits a byte; 0.5 becomes 128.
Uint8 toByte(float unit) {
    return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
    case BlendMode::Alpha:
        return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

} // namespace

// Null when the surface or its renderer cannot be made; makeSurface has then logged the reason.
std::unique_ptr<SdlRenderer> SdlRenderer::create(Size designSize) {
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer());
    if (!renderer->makeSurface(static_cast<int>(std::lround(designSize.width)),
                               static_cast<int>(std::lround(designSize.height)))) {
        return nullptr;
    }
    return renderer;
}

SdlRenderer::~SdlRenderer() {
    releaseSurface();
}

// Replaces the surface and renderer, dropping all uploaded textures with them. After a failure
// surface_ is null, so the next draw tries again.
bool SdlRenderer::makeSurface(int width, int height) {
    releaseSurface();
    if (width <= 0 || height <= 0) {
        log("renderer: bad surface size %d x %d", width, height);
        return false;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kSurfaceFormat);
    if (surface_ == nullptr) {
        log("renderer: cannot make a %d x %d surface: %s", width, height, SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        log("renderer: no software renderer: %s", SDL_GetError());
        releaseSurface();
        return false;
    }
    return true;
}

void SdlRenderer::releaseSurface() {
    // The order matters: textures belong to the renderer and the renderer draws into the surface,
    // so each goes before what it depends on.
    for (auto& [id, texture] : textures_) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    textures_.clear();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    // A new surface holds no frame yet, so readPixels must fail until draw has finished once.
    drawn_ = false;
    clipOn_ = false;
}

void SdlRenderer::forgetTexture(std::uint64_t textureId) {
    opaque_.erase(textureId);
    // A frame waiting to be drawn may name the texture that goes; it is not drawn any more.
    onDemand_.drop(textureId);
    const auto it = textures_.find(textureId);
    if (it != textures_.end()) {
        if (it->second != nullptr) {
            SDL_DestroyTexture(it->second);
        }
        textures_.erase(it);
    }
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    const auto it = textures_.find(texture.id());
    if (it != textures_.end()) {
        // This may be null: a failed upload is remembered too, so callers have to check.
        // Forgetting the texture or replacing the surface allows another try.
        return it->second;
    }
    const Image& image = texture.image();
    if (image.empty()) {
        // Nothing is remembered for an empty picture, so it uploads normally if it has pixels at a
        // later call.
        return nullptr;
    }
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, kSurfaceFormat, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (copy == nullptr) {
        log("renderer: cannot upload %s (%d x %d): %s", texture.path().c_str(), image.width, image.height,
            SDL_GetError());
        textures_[texture.id()] = nullptr; // asked once, not every frame
        return nullptr;
    }
    // Engine images are RGBA bytes; convert once so every blit runs format to same format.
    std::vector<std::uint8_t> converted(image.pixels.size());
    // On a little-endian machine ABGR8888 means the bytes R, G, B, A in memory. Rows are packed,
    // so the pitch is width times 4 on both sides.
    SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_ABGR8888, image.pixels.data(),
                      image.width * 4, kSurfaceFormat, converted.data(), image.width * 4);
    SDL_UpdateTexture(copy, nullptr, converted.data(), image.width * 4);
    textures_[texture.id()] = copy;
    bool opaque = true;
    // Alpha is every fourth byte starting at index 3, and the scan stops at the first one below
    // 255. Only textures noted as opaque here can take the shortcut in copyOverBlack.
    for (std::size_t i = 3; i < image.pixels.size() && opaque; i += 4) {
        opaque = image.pixels[i] == 255;
    }
    if (opaque) {
        opaque_.insert(texture.id());
    }
    ++stats_.uploads;
    return copy;
}

// clipOn_ and clipRect_ mirror what SDL was last told, so a run of quads with one clip sets it
// once. Code that changes SDL's clip elsewhere must update them too.
void SdlRenderer::applyClip(const DrawQuad& quad) {
    if (!quad.clipped) {
        if (clipOn_) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipOn_ = false;
        }
        return;
    }
    // Design rectangle (origin bottom-left) to whole screen pixels (origin top-left), rounding each
    // edge so adjoining clips share their border pixel row.
    const float height = static_cast<float>(surface_->h);
    // The y axis turns over, so the clip's upper edge becomes the top: on a surface 600 high, a
    // clip from y 100 to 250 covers rows 350 to 500. An inverted clip ends up with zero size.
    const int left = static_cast<int>(std::lround(quad.clip.getMinX()));
    const int right = static_cast<int>(std::lround(quad.clip.getMaxX()));
    const int top = static_cast<int>(std::lround(height - quad.clip.getMaxY()));
    const int bottom = static_cast<int>(std::lround(height - quad.clip.getMinY()));
    const SDL_Rect rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    if (clipOn_ && SDL_RectEquals(&rect, &clipRect_)) {
        return;
    }
    SDL_RenderSetClipRect(renderer_, &rect);
    clipRect_ = rect;
    clipOn_ = true;
}

void SdlRenderer::render(const FrameDrawList& frame) {
    // keep returns true when it has taken the frame for later; otherwise the frame is drawn now.
    if (!onDemand_.keep(frame)) {
        draw(frame);
    }
}

void SdlRenderer::drawPending() {
    if (const FrameDrawList* kept = onDemand_.take()) {
        draw(*kept);
    }
}

void SdlRenderer::draw(const FrameDrawList& frame) {
    const int width = static_cast<int>(std::lround(frame.designSize.width));
    const int height = static_cast<int>(std::lround(frame.designSize.height));
    // The surface follows the design size of the frame. A change costs a fresh upload of each
    // texture the frame uses, since makeSurface drops them all.
    if (surface_ == nullptr || surface_->w != width || surface_->h != height) {
        if (!makeSurface(width, height)) {
            return;
        }
    }
    stats_ = {};
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Set together with SDL's clip, so applyClip starts the frame from a state that matches the
    // renderer.
    clipOn_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, toByte(frame.clearColor.r), toByte(frame.clearColor.g),
                           toByte(frame.clearColor.b), toByte(frame.clearColor.a));
    SDL_RenderClear(renderer_);
    std::size_t first = 0;
    // Only the first quad can take the shortcut, because only it is sure to lie on nothing but the
    // clear colour.
    if (!frame.quads.empty() && copyOverBlack(frame.quads.front(), frame)) {
        first = 1;
    }
    for (std::size_t i = first; i < frame.quads.size(); ++i) {
        drawQuad(frame.quads[i]);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    // SDL queues render commands; flushing makes sure the surface holds the whole frame before
    // drawn_ says so.
    SDL_RenderFlush(renderer_);
    drawn_ = true;
}

// Draws a full-screen opaque picture on opaque black without blending. Blending over black leaves
// just colour times alpha, so the alpha is multiplied into the colour mod instead: at alpha 0.5 a
// white tint becomes 128, and a texel of 200 comes out near 100 either way. Returns false with
// nothing drawn when a condition fails, and the quad then goes through drawQuad.
bool SdlRenderer::copyOverBlack(const DrawQuad& quad, const FrameDrawList& frame) {
    const Color4F clear = frame.clearColor;
    if (clear.r != 0.0f || clear.g != 0.0f || clear.b != 0.0f || clear.a != 1.0f || quad.texture == nullptr ||
        quad.blend != BlendMode::Alpha || quad.clipped) {
        return false;
    }
    const QuadPlacement placed = placeQuad(quad, static_cast<float>(surface_->h));
    // The copy must reach all four edges of the surface, with no flip or rotation.
    if (placed.path != QuadPath::Copy || placed.dst.x > 0.0f || placed.dst.y > 0.0f ||
        placed.dst.x + placed.dst.w < static_cast<float>(surface_->w) ||
        placed.dst.y + placed.dst.h < static_cast<float>(surface_->h)) {
        return false;
    }
    // The upload has to come before the opacity test, because textureFor is what fills opaque_.
    SDL_Texture* texture = textureFor(*quad.texture);
    if (texture == nullptr || opaque_.count(quad.texture->id()) == 0) {
        return false;
    }
    applyClip(quad);
    const float alpha = std::clamp(quad.color.a, 0.0f, 1.0f);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, toByte(quad.color.r * alpha), toByte(quad.color.g * alpha),
                           toByte(quad.color.b * alpha));
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Rect source{static_cast<int>(std::lround(quad.source.origin.x)),
                          static_cast<int>(std::lround(quad.source.origin.y)),
                          static_cast<int>(std::lround(quad.source.size.width)),
                          static_cast<int>(std::lround(quad.source.size.height))};
    SDL_RenderCopyF(renderer_, texture, &source, &placed.dst);
    ++stats_.copies;
    return true;
}

void SdlRenderer::drawQuad(const DrawQuad& quad) {
    const QuadPlacement placed = placeQuad(quad, static_cast<float>(surface_->h));
    // This test comes before the corners are read, since placeQuad can return without filling
    // them. The bounds test below then comes before textureFor, so a picture that is off screen is
    // not uploaded.
    if (placed.path == QuadPath::Skip) {
        ++stats_.skipped;
        return;
    }
    // Off-screen quads cost SDL a command each; drop them here.
    float minX = placed.corners[0].x, maxX = minX, minY = placed.corners[0].y, maxY = minY;
    for (const SDL_FPoint& corner : placed.corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    if (maxX <= 0.0f || maxY <= 0.0f || minX >= static_cast<float>(surface_->w) ||
        minY >= static_cast<float>(surface_->h)) {
        ++stats_.skipped;
        return;
    }

    SDL_Texture* texture = nullptr;
    if (quad.texture != nullptr) {
        texture = textureFor(*quad.texture);
        // A quad without a texture is a plain colour fill, but one whose texture is unavailable
        // must not turn into one, so it is skipped.
        if (texture == nullptr) {
            ++stats_.skipped;
            return;
        }
    }
    applyClip(quad);
    // An empty clip lets nothing through, so the draw call is saved.
    if (clipOn_ && (clipRect_.w == 0 || clipRect_.h == 0)) {
        ++stats_.skipped;
        return;
    }

    const Uint8 r = toByte(quad.color.r);
    const Uint8 g = toByte(quad.color.g);
    const Uint8 b = toByte(quad.color.b);
    const Uint8 a = toByte(quad.color.a);
    const SDL_BlendMode blend = toSdl(quad.blend);

    if (placed.path == QuadPath::Geometry) {
        drawTriangles(quad, placed, texture);
        ++stats_.geometry;
        return;
    }
    if (texture == nullptr) {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_RenderFillRectF(renderer_, &placed.dst);
        ++stats_.copies;
        return;
    }

    // A texture keeps its blend mode and mods between draws, and copyOverBlack changes them, so
    // all three are set before each copy.
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    const SDL_Rect source{static_cast<int>(std::lround(quad.source.origin.x)),
                          static_cast<int>(std::lround(quad.source.origin.y)),
                          static_cast<int>(std::lround(quad.source.size.width)),
                          static_cast<int>(std::lround(quad.source.size.height))};
    if (placed.path == QuadPath::Copy) {
        SDL_RenderCopyF(renderer_, texture, &source, &placed.dst);
        ++stats_.copies;
    } else {
        SDL_RenderCopyExF(renderer_, texture, &source, &placed.dst, placed.angle, nullptr, placed.flip);
        ++stats_.copiesEx;
    }
}

// Handles quads that no rectangle copy can show, such as sheared ones, and untextured quads that
// are not axis-aligned. The corners come from placeQuad, running clockwise from the picture's top
// left before any mirroring by the transform.
void SdlRenderer::drawTriangles(const DrawQuad& quad, const QuadPlacement& placed, SDL_Texture* texture) {
    // Vertex colours carry tint and opacity: SDL ignores a texture's colour and alpha mods here.
    const SDL_Color color{toByte(quad.color.r), toByte(quad.color.g), toByte(quad.color.b),
                          toByte(quad.color.a)};
    float u0 = 0.0f, u1 = 0.0f, v0 = 0.0f, v1 = 0.0f;
    if (quad.texture != nullptr) {
        const float width = static_cast<float>(quad.texture->getPixelsWide());
        const float height = static_cast<float>(quad.texture->getPixelsHigh());
        // Texture coordinates are fractions of the whole texture: source x from 64 to 128 in a
        // texture 256 wide gives 0.25 to 0.5.
        u0 = quad.source.getMinX() / width;
        u1 = quad.source.getMaxX() / width;
        v0 = quad.source.getMinY() / height;
        v1 = quad.source.getMaxY() / height;
        // The corners do not include the quad's own flips, so swapping the coordinates applies
        // them here; the copy paths get them through placed.flip.
        if (quad.flipX) {
            std::swap(u0, u1);
        }
        if (quad.flipY) {
            std::swap(v0, v1);
        }
        SDL_SetTextureBlendMode(texture, toSdl(quad.blend));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(quad.blend));
    }
    const SDL_Vertex vertices[4] = {
        {placed.corners[0], color, {u0, v0}},
        {placed.corners[1], color, {u1, v0}},
        {placed.corners[2], color, {u1, v1}},
        {placed.corners[3], color, {u0, v1}},
    };
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
}

bool SdlRenderer::readPixels(Image& out) {
    // A kept frame is drawn first, so the pixels belong to the latest frame and not to the one
    // before it.
    drawPending();
    if (!drawn_ || renderer_ == nullptr) {
        return false;
    }
    out.width = surface_->w;
    out.height = surface_->h;
    out.pixels.resize(out.byteCount());
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.pixels.data(),
                             out.width * 4) != 0) {
        log("renderer: cannot read the frame back: %s", SDL_GetError());
        // A failed read leaves an empty picture rather than one with its size set and no valid
        // pixels.
        out = {};
        return false;
    }
    return true;
}

} // namespace engine::sdl
