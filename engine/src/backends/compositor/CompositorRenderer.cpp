/*
 * Draws a frame's quads into a pixel canvas in memory, redrawing just the areas whose content
 * changed. render() either leaves the frame with onDemand_ or draws it at once; pixels() and
 * readPixels() first draw a frame still waiting. draw() finds the first quad that matters, places
 * the rest, hands damage_ a fingerprint of each, then clears and composites inside the rectangles
 * damage_ returns. Rows reach the canvas through kernels_, straight from the texels when a picture
 * lands one to one, otherwise by way of scratch_.
 */
#include "engine/compositor/CompositorRenderer.hpp"

#include "engine/compositor/PixelArithmetic.hpp"
#include "engine/scene/Texture.hpp"

#include <algorithm>
#include <cmath>

namespace engine::compositor {

namespace {

// The multiplier with all four channels at 255. Scaling by it would change nothing, so the cheaper
// unscaled kernels can be used.
constexpr std::uint32_t kUnchanged = 0xffffffffu;

std::uint32_t toByte(float unit) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

// Rounds to nearest and holds the side to 0 to 65536: 100.3 points at 1.5 pixels per point is
// 150.45, so 150 pixels. A very small size can round to 0, which create() refuses.
int canvasSide(float points, float pixelsPerPoint) {
    return static_cast<int>(std::lround(std::clamp(points * pixelsPerPoint, 0.0f, 65536.0f)));
}

} // namespace

std::unique_ptr<CompositorRenderer> CompositorRenderer::create(Size designSize, float pixelsPerPoint) {
    // The negated test turns away NaN along with zero and negative scales.
    if (!(pixelsPerPoint > 0.0f) || canvasSide(designSize.width, pixelsPerPoint) <= 0 ||
        canvasSide(designSize.height, pixelsPerPoint) <= 0) {
        return nullptr;
    }
    return std::unique_ptr<CompositorRenderer>(new CompositorRenderer(designSize, pixelsPerPoint));
}

CompositorRenderer::CompositorRenderer(Size designSize, float pixelsPerPoint)
    : designSize_(designSize), pixelsPerPoint_(pixelsPerPoint), kernels_(&PixelKernels::best()) {
    canvas_.resize(canvasSide(designSize.width, pixelsPerPoint),
                   canvasSide(designSize.height, pixelsPerPoint));
}

// A zero, negative, NaN or infinite scale is ignored and the old one stays. The canvas keeps its
// size until the next draw(), which works out both sides again.
void CompositorRenderer::setPixelsPerPoint(float pixelsPerPoint) {
    if (pixelsPerPoint > 0.0f && std::isfinite(pixelsPerPoint)) {
        pixelsPerPoint_ = pixelsPerPoint;
    }
}

void CompositorRenderer::setByteOrder(ByteOrder order) {
    if (order != byteOrder_) {
        byteOrder_ = order;
        // Texels, tints and the clear colour must all be in the canvas's order, because blending
        // works channel by channel and does not swap.
        textures_.setSwapRedAndBlue(order == ByteOrder::Bgra);
        // The pixels there are belong to the other order.
        drawn_ = false;
        // An untinted quad has the same fingerprint in both orders, so fingerprints alone would
        // not show that its pixels must be drawn again.
        damage_.invalidate();
    }
}

// Keeps a pointer, not a copy: the kernel set must outlive its use here.
void CompositorRenderer::useKernels(const PixelKernels& kernels) {
    kernels_ = &kernels;
}

void CompositorRenderer::forgetTexture(std::uint64_t textureId) {
    textures_.forget(textureId);
    // A frame waiting to be drawn may name the texture that goes; it is not drawn any more.
    onDemand_.drop(textureId);
}

// The view points into the canvas itself, four bytes a pixel with premultiplied colour. A later
// draw may resize the canvas, so the view should be fetched again after each frame.
std::span<const std::uint8_t> CompositorRenderer::pixels() {
    drawPending();
    return {reinterpret_cast<const std::uint8_t*>(canvas_.data()), canvas_.pixelCount() * 4};
}

// While frames are kept on demand, a newer frame replaces the one waiting, so a frame that nobody
// asks for in time costs a copy of its list and no drawing.
void CompositorRenderer::render(const FrameDrawList& frame) {
    if (!onDemand_.keep(frame)) {
        draw(frame);
    }
}

// take() hands a kept frame out once, so a second call without a new frame leaves the canvas as it
// is.
void CompositorRenderer::drawPending() {
    if (const FrameDrawList* kept = onDemand_.take()) {
        draw(*kept);
    }
}

void CompositorRenderer::draw(const FrameDrawList& frame) {
    designSize_ = frame.designSize;
    const int width = canvasSide(designSize_.width, pixelsPerPoint_);
    const int height = canvasSide(designSize_.height, pixelsPerPoint_);
    if (width != canvas_.width() || height != canvas_.height()) {
        canvas_.resize(width, height);
    }
    // scratch_ holds one canvas row at a time. It is only grown here, so it can be wider than the
    // canvas.
    if (scratch_.size() < static_cast<std::size_t>(width)) {
        scratch_.resize(static_cast<std::size_t>(width));
    }
    stats_ = {};
    // An opaque picture over the whole screen (a background) hides the clear and every quad drawn
    // before it, which would only be overwritten: drawing starts at the last such picture. A
    // screen may draw a few things under its background (a button it keeps hidden there).
    std::size_t first = frame.quads.size();
    // Searches from the top quad down. first ends one past the covering picture, or at 0 when
    // there is none.
    while (first > 0 && !hidesTheWholeCanvas(frame.quads[first - 1])) {
        --first;
    }
    const PixelRect whole{0, 0, width, height};
    damage_.begin(width, height);
    std::uint32_t clearPixel = 0;
    if (first == 0) {
        const std::uint32_t alpha = toByte(frame.clearColor.a);
        // Canvas pixels are premultiplied: red 1.0 at alpha 0.5 becomes div255(255 * 128) = 128.
        const std::uint32_t red = div255(toByte(frame.clearColor.r) * alpha);
        const std::uint32_t green = div255(toByte(frame.clearColor.g) * alpha);
        const std::uint32_t blue = div255(toByte(frame.clearColor.b) * alpha);
        clearPixel = byteOrder_ == ByteOrder::Bgra ? packPixel(blue, green, red, alpha)
                                                   : packPixel(red, green, blue, alpha);
        stats_.cleared = true;
        // The clear is recorded like a quad over the whole canvas, so that a new clear colour
        // shows up as a change everywhere.
        damage_.add(whole, DamageTracker::mix(0, clearPixel));
    } else {
        // Steps back onto the covering picture itself: with it at index 3, first goes from 4 to 3
        // and the three quads beneath count as skipped.
        --first;
        stats_.skipped = static_cast<int>(first);
    }
    placedQuads_.clear();
    for (std::size_t i = first; i < frame.quads.size(); ++i) {
        placeQuad(frame.quads[i]);
    }
    for (const PlacedQuad& quad : placedQuads_) {
        damage_.add(quad.placed.bounds, fingerprintOf(quad));
    }
    // Only what changed is drawn again, one rectangle of tiles at a time; every step is cut to
    // the rectangle, so each pixel inside it goes through the very steps of a whole draw.
    const std::vector<PixelRect>& areas = damage_.finish();
    stats_.redrawnShare = damage_.lastDrawnShare();
    for (const PixelRect& area : areas) {
        // Without a clear, the first placed quad is the covering picture. It overwrites every
        // pixel of the area, so nothing of the previous frame shows through.
        if (stats_.cleared) {
            canvas_.fill(clearPixel, area.left, area.top, area.right, area.bottom);
            stats_.pixelsWritten += static_cast<std::int64_t>(area.width()) * area.height();
        }
    }
    // Quads go on in list order, so within an area each blends with what the earlier ones left.
    // This relies on the areas not overlapping: a translucent quad would be blended twice into a
    // pixel that two of them shared.
    for (const PlacedQuad& quad : placedQuads_) {
        for (const PixelRect& area : areas) {
            drawPlaced(quad, area);
        }
    }
    drawn_ = true;
}

// Answers false in doubtful cases: that only costs drawing time, while a wrong true would leave
// old pixels showing.
bool CompositorRenderer::hidesTheWholeCanvas(const DrawQuad& quad) {
    // Additive is left out because it keeps what is beneath. Opacity is judged after rounding to a
    // byte, so 0.999 still counts as full.
    if (quad.texture == nullptr || (quad.blend != BlendMode::Alpha && quad.blend != BlendMode::None) ||
        toByte(quad.color.a) != 255) {
        return false;
    }
    const StoredTexture* texture = textures_.find(*quad.texture);
    if (texture == nullptr || !texture->opaque) {
        return false;
    }
    // Every pixel then gets an opaque texel drawn over it or in its place: what was there is lost.
    const PixelPlacement placed = placeOnCanvas(quad, canvas_.width(), canvas_.height(), pixelsPerPoint_,
                                                texture->width, texture->height);
    // A scaled or transformed background does not qualify, even if it covers the canvas; draw()
    // then clears and blends as usual.
    return placed.kind == PixelPlacement::Kind::Rectangle && placed.oneToOne &&
           placed.bounds == PixelRect{0, 0, canvas_.width(), canvas_.height()};
}

// Works out once per frame what drawPlaced() needs for each area. A quad whose texture is not
// found, or that has nowhere to land, is counted as skipped and never reaches damage_.
void CompositorRenderer::placeQuad(const DrawQuad& quad) {
    const StoredTexture* texture = nullptr;
    if (quad.texture != nullptr) {
        texture = textures_.find(*quad.texture);
        if (texture == nullptr) {
            ++stats_.skipped;
            return;
        }
    }
    const PixelPlacement placed =
        placeOnCanvas(quad, canvas_.width(), canvas_.height(), pixelsPerPoint_,
                      texture != nullptr ? texture->width : 0, texture != nullptr ? texture->height : 0);
    if (placed.kind == PixelPlacement::Kind::Skip) {
        ++stats_.skipped;
        return;
    }
    // Tint and opacity as one premultiplied multiplier, bytes as the SDL renderer rounds them.
    const std::uint32_t red = toByte(quad.color.r);
    const std::uint32_t blue = toByte(quad.color.b);
    const bool bgra = byteOrder_ == ByteOrder::Bgra;
    // Red and blue trade places for Bgra, so that the multiplier's channels line up with the
    // texels and the canvas.
    const std::uint32_t multiplier =
        tintMultiplier(bgra ? blue : red, toByte(quad.color.g), bgra ? red : blue, toByte(quad.color.a));
    if (texture == nullptr) {
        ++stats_.filled;
    } else if (placed.oneToOne) {
        ++stats_.oneToOne;
    } else {
        ++stats_.sampled;
    }
    // The texture pointer is used again after all quads are placed, so it must stay valid while
    // later quads are looked up. Without a texture, the multiplier is itself the premultiplied
    // fill colour.
    placedQuads_.push_back(
        {placed, texture, texture != nullptr ? quad.texture->id() : 0, quad.blend, multiplier});
}

// A value that drawing comes to depend on must be mixed in here too, or a change in it alone would
// leave old pixels on the canvas.
std::uint64_t CompositorRenderer::fingerprintOf(const PlacedQuad& quad) {
    // Everything a quad's pixels are worked out from: which picture (an id is never reused, and
    // new pixels for a picture come with a new one), where and how it lands, and how it mixes.
    const PixelPlacement& p = quad.placed;
    const auto word = [](auto value) { return static_cast<std::uint64_t>(value); };
    std::uint64_t h = DamageTracker::mix(0, quad.textureId);
    // The unclipped corner is needed beside the bounds: a picture 200 pixels wide on a canvas of
    // 100 that moves from -10 to -20 keeps the bounds 0 to 100 but shows other texels.
    for (const std::uint64_t value : {word(p.kind),
                                      word(static_cast<std::uint32_t>(p.bounds.left)),
                                      word(static_cast<std::uint32_t>(p.bounds.top)),
                                      word(static_cast<std::uint32_t>(p.bounds.right)),
                                      word(static_cast<std::uint32_t>(p.bounds.bottom)),
                                      word(static_cast<std::uint32_t>(p.sourceX)),
                                      word(static_cast<std::uint32_t>(p.sourceY)),
                                      word(static_cast<std::uint32_t>(p.sourceWidth)),
                                      word(static_cast<std::uint32_t>(p.sourceHeight)),
                                      word(p.u0),
                                      word(p.uPerX),
                                      word(p.uPerY),
                                      word(p.v0),
                                      word(p.vPerX),
                                      word(p.vPerY),
                                      word(p.oneToOne),
                                      word(static_cast<std::uint32_t>(p.unclippedLeft)),
                                      word(static_cast<std::uint32_t>(p.unclippedTop)),
                                      word(quad.blend),
                                      word(quad.multiplier)}) {
        h = DamageTracker::mix(h, value);
    }
    return h;
}

void CompositorRenderer::drawPlaced(const PlacedQuad& quad, const PixelRect& area) {
    PixelPlacement placed = quad.placed;
    // Only the bounds of this copy are cut. What maps a pixel to its texel stays, so a pixel gets
    // the same texel whichever area it is drawn through.
    placed.bounds = placed.bounds.intersect(area);
    if (placed.bounds.empty()) {
        return;
    }
    // Counts the whole cut box, including clear spans and uncovered pixels that are passed over
    // later.
    stats_.pixelsWritten += static_cast<std::int64_t>(placed.bounds.width()) * placed.bounds.height();
    if (quad.texture == nullptr) {
        drawSolid(placed, quad.blend, quad.multiplier);
    } else if (placed.oneToOne) {
        drawOneToOne(placed, *quad.texture, quad.blend, quad.multiplier);
    } else {
        drawSampled(placed, *quad.texture, quad.blend, quad.multiplier);
    }
}

void CompositorRenderer::compositeRow(BlendMode blend, std::uint32_t* dst, const std::uint32_t* src,
                                      std::size_t count, std::uint32_t multiplier) const {
    // Each blend mode has a plain and a scaled kernel. None replaces the canvas pixel, alpha
    // included, instead of mixing with it.
    switch (blend) {
    case BlendMode::Alpha:
        if (multiplier == kUnchanged) {
            kernels_->over(dst, src, count);
        } else {
            kernels_->overScaled(dst, src, count, multiplier);
        }
        return;
    case BlendMode::Additive:
        if (multiplier == kUnchanged) {
            kernels_->add(dst, src, count);
        } else {
            kernels_->addScaled(dst, src, count, multiplier);
        }
        return;
    case BlendMode::None:
        if (multiplier == kUnchanged) {
            kernels_->copy(dst, src, count);
        } else {
            kernels_->replaceScaled(dst, src, count, multiplier);
        }
        return;
    }
}

void CompositorRenderer::drawOneToOne(const PixelPlacement& placed, const StoredTexture& texture,
                                      BlendMode blend, std::uint32_t multiplier) {
    const PixelRect& box = placed.bounds;
    // Texel column of canvas column x: x + shift.
    const int shift = placed.sourceX - placed.unclippedLeft;
    // With sourceX 32 and an unclipped left edge at -10 the shift is 42, so canvas column 0 shows
    // texel column 42.
    const int firstColumn = box.left + shift;
    const int endColumn = box.right + shift;
    for (int y = box.top; y < box.bottom; ++y) {
        const int texelRow = placed.sourceY + y - placed.unclippedTop;
        const std::uint32_t* src = texture.row(texelRow);
        std::uint32_t* dstRow = canvas_.row(y);
        // None has to write clear texels too, so it takes the whole row; going by spans would
        // leave the old pixels in their place.
        if (blend == BlendMode::None) {
            compositeRow(blend, dstRow + box.left, src + firstColumn, static_cast<std::size_t>(box.width()),
                         multiplier);
            continue;
        }
        for (const PixelSpan& span : texture.spansOf(texelRow)) {
            // Spans are in texel columns, so they are cut to the visible columns in those terms,
            // and shift is taken off again for the canvas. A span of 20 from column 40, with 42
            // the first visible, runs from 42 to 60.
            const int start = std::max(span.start, firstColumn);
            const int end = std::min(span.start + span.length, endColumn);
            if (start >= end || span.kind == PixelSpan::Kind::Clear) {
                continue;
            }
            const auto count = static_cast<std::size_t>(end - start);
            // Opaque texels drawn over the canvas simply replace it, so a copy gives the same
            // result. A tint or another blend mode still needs the arithmetic.
            if (span.kind == PixelSpan::Kind::Solid && blend == BlendMode::Alpha &&
                multiplier == kUnchanged) {
                kernels_->copy(dstRow + (start - shift), src + start, count);
            } else {
                compositeRow(blend, dstRow + (start - shift), src + start, count, multiplier);
            }
        }
    }
}

// Finds the columns of row y to draw, from first up to but not including last; the two are equal
// when there are none. Anything but a transformed placement covers its whole box.
void CompositorRenderer::coveredRun(const PixelPlacement& placed, int y, int& first, int& last) {
    const PixelRect& box = placed.bounds;
    first = box.left;
    last = box.right;
    if (placed.kind != PixelPlacement::Kind::Transformed) {
        return;
    }
    // Each texel coordinate is linear along the row, so the covered pixels are one run: narrow the
    // row to where each coordinate is inside the source, then settle the ends pixel by pixel.
    double low = static_cast<double>(box.left);
    double high = static_cast<double>(box.right);
    const auto narrow = [&](std::int64_t atLeft, std::int64_t step, std::int64_t limit) {
        // The coordinate is the same along the whole row, so it either rules out nothing or
        // everything. Later narrowing only raises low and lowers high, so an emptied run stays
        // empty.
        if (step == 0) {
            if (atLeft < 0 || atLeft >= limit) {
                high = low;
            }
            return;
        }
        // In doubles: whatever a placement holds, nothing here can overflow.
        const double a = -static_cast<double>(atLeft) / static_cast<double>(step);
        const double b =
            (static_cast<double>(limit) - static_cast<double>(atLeft)) / static_cast<double>(step);
        // a and b are the distances from the left edge at which the coordinate reaches 0 and the
        // limit; a negative step swaps them, hence min and max. Starting 3 texels before a source
        // of 8, at half a texel per pixel, they are 6 and 22. The spare pixel on each side absorbs
        // rounding.
        low = std::max(low, static_cast<double>(box.left) + std::min(a, b) - 1.0);
        high = std::min(high, static_cast<double>(box.left) + std::max(a, b) + 1.0);
    };
    narrow(placed.uAt(box.left, y), placed.uPerX, placed.sourceWidth * kTexelOne);
    narrow(placed.vAt(box.left, y), placed.vPerX, placed.sourceHeight * kTexelOne);
    if (!(high > low)) {
        last = first;
        return;
    }
    first = std::clamp(static_cast<int>(std::floor(low)), box.left, box.right);
    last = std::clamp(static_cast<int>(std::ceil(high)), first, box.right);
    // covers() has the last word: the estimate is first trimmed at both ends, then extended while
    // the neighbouring pixel is covered too.
    while (first < last && !placed.covers(first, y)) {
        ++first;
    }
    while (last > first && !placed.covers(last - 1, y)) {
        --last;
    }
    while (first > box.left && placed.covers(first - 1, y)) {
        --first;
    }
    while (last < box.right && last > first && placed.covers(last, y)) {
        ++last;
    }
}

void CompositorRenderer::drawSampled(const PixelPlacement& placed, const StoredTexture& texture,
                                     BlendMode blend, std::uint32_t multiplier) {
    const TexelSource source{texture.texels,     static_cast<std::size_t>(texture.width),
                             placed.sourceX,     placed.sourceY,
                             placed.sourceWidth, placed.sourceHeight};
    for (int y = placed.bounds.top; y < placed.bounds.bottom; ++y) {
        int first = 0;
        int last = 0;
        coveredRun(placed, y, first, last);
        if (first >= last) {
            continue;
        }
        // scratch_ must have room for the run; draw() has sized it to the canvas width beforehand.
        const auto count = static_cast<std::size_t>(last - first);
        // The coordinates start at the run's first pixel, not at the left of the box, so texels
        // stay aligned when the run begins further in.
        kernels_->sampleRow(source, placed.uAt(first, y), placed.vAt(first, y), placed.uPerX, placed.vPerX,
                            scratch_.data(), count);
        compositeRow(blend, canvas_.row(y) + first, scratch_.data(), count, multiplier);
    }
}

// The colour already holds tint and opacity, so its rows are composited with kUnchanged; scaling
// by it again would apply both twice.
void CompositorRenderer::drawSolid(const PixelPlacement& placed, BlendMode blend, std::uint32_t colour) {
    // One filled row serves every row of the quad, since the colour does not vary.
    std::fill(scratch_.begin(), scratch_.end(), colour);
    for (int y = placed.bounds.top; y < placed.bounds.bottom; ++y) {
        int first = 0;
        int last = 0;
        coveredRun(placed, y, first, last);
        if (first < last) {
            compositeRow(blend, canvas_.row(y) + first, scratch_.data(),
                         static_cast<std::size_t>(last - first), kUnchanged);
        }
    }
}

// Gives straight RGBA whatever the canvas's byte order. Returns false and leaves out untouched
// when no frame has been drawn, or none since the byte order changed.
bool CompositorRenderer::readPixels(Image& out) {
    drawPending();
    if (!drawn_) {
        return false;
    }
    out.width = canvas_.width();
    out.height = canvas_.height();
    out.format = PixelFormat::StraightRgba;
    out.pixels.resize(out.byteCount());
    std::uint8_t* bytes = out.pixels.data();
    // Where each of R, G and B is in a canvas pixel.
    const bool bgra = byteOrder_ == ByteOrder::Bgra;
    const int from[3] = {bgra ? 2 : 0, 1, bgra ? 0 : 2};
    for (std::size_t i = 0; i < canvas_.pixelCount(); ++i, bytes += 4) {
        const std::uint32_t pixel = canvas_.data()[i];
        const std::uint32_t alpha = alphaOf(pixel);
        // Colour 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0 has no colour to
        // recover and gives 0, which also avoids dividing by zero; the cap at 255 matters when a
        // colour is larger than its alpha.
        for (int channel = 0; channel < 3; ++channel) {
            // Round to nearest: c * 255 / alpha, the colour before it was multiplied.
            const std::uint32_t value =
                alpha == 0 ? 0 : std::min(255u, (channelOf(pixel, from[channel]) * 255 + alpha / 2) / alpha);
            bytes[channel] = static_cast<std::uint8_t>(value);
        }
        bytes[3] = static_cast<std::uint8_t>(alpha);
    }
    return true;
}

} // namespace engine::compositor
