/*
 * Turns textures into rows of canvas-ready pixels and remembers them by texture id. A lookup
 * converts a picture the first time its id is seen, premultiplying and swapping red with blue as
 * needed, then cuts each row into clear, solid and soft spans. Later lookups reuse that entry
 * until it is forgotten, everything is cleared, or the byte order changes.
 */
#include "engine/compositor/TextureStore.hpp"

#include "engine/compositor/PixelArithmetic.hpp"
#include "engine/scene/Texture.hpp"

#include <algorithm>
#include <cstring>

namespace engine::compositor {

namespace {

// Clear needs the whole pixel to be zero, not just its alpha: a premultiplied pixel with alpha 0
// but some colour still adds that colour when blended, so it counts as Soft.
PixelSpan::Kind kindOf(std::uint32_t pixel) {
    if (pixel == 0) {
        return PixelSpan::Kind::Clear;
    }
    return alphaOf(pixel) == 255 ? PixelSpan::Kind::Solid : PixelSpan::Kind::Soft;
}

} // namespace

void TextureStore::findSpans(const std::uint32_t* row, int width, std::vector<PixelSpan>& out) {
    // `out` already holds the spans of earlier rows; this mark stops a row's first span from
    // merging into the previous row's last.
    const std::size_t first = out.size();
    int x = 0;
    while (x < width) {
        const PixelSpan::Kind kind = kindOf(row[x]);
        int end = x + 1;
        while (end < width && kindOf(row[end]) == kind) {
            ++end;
        }
        // Blending a clear or solid pixel gives what skipping or copying it would: a short
        // stretch of either is as right blended, and cheaper.
        const PixelSpan::Kind kept = end - x < kShortestSpan ? PixelSpan::Kind::Soft : kind;
        // Neighbouring runs differ in kind until a short one is demoted: soft, short clear, soft
        // comes out as one Soft span.
        if (out.size() > first && out.back().kind == kept) {
            out.back().length += end - x;
        } else {
            out.push_back({kept, x, end - x});
        }
        x = end;
    }
}

void TextureStore::setSwapRedAndBlue(bool swap) {
    if (swap != swapRedAndBlue_) {
        swapRedAndBlue_ = swap;
        textures_.clear();
    }
}

StoredTexture TextureStore::store(const Texture& texture, bool swapRedAndBlue) {
    const Image& image = texture.image();
    StoredTexture stored;
    if (image.empty() || image.pixels.size() < image.byteCount()) {
        return stored;
    }
    stored.width = image.width;
    stored.height = image.height;
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.format == PixelFormat::PremultipliedRgba && !swapRedAndBlue) {
        // Already what a canvas pixel is, four bytes R, G, B, A: drawn from where it is. The
        // texture's pixels stay as they are for its life under this id (new ones get a new id).
        stored.texels = reinterpret_cast<const std::uint32_t*>(image.pixels.data());
    } else {
        stored.converted.resize(count);
        std::memcpy(stored.converted.data(), image.pixels.data(), image.byteCount());
        if (image.format == PixelFormat::StraightRgba) {
            for (std::uint32_t& pixel : stored.converted) {
                const std::uint32_t alpha = alphaOf(pixel);
                // Red 200 at alpha 128 becomes div255(25600) = 100.
                pixel = packPixel(div255(channelOf(pixel, 0) * alpha), div255(channelOf(pixel, 1) * alpha),
                                  div255(channelOf(pixel, 2) * alpha), alpha);
            }
        }
        if (swapRedAndBlue) {
            for (std::uint32_t& pixel : stored.converted) {
                pixel =
                    packPixel(channelOf(pixel, 2), channelOf(pixel, 1), channelOf(pixel, 0), alphaOf(pixel));
            }
        }
        stored.texels = stored.converted.data();
    }
    stored.opaque = std::all_of(stored.texels, stored.texels + count,
                                [](std::uint32_t pixel) { return alphaOf(pixel) == 255; });
    stored.rowStarts.reserve(static_cast<std::size_t>(image.height) + 1);
    for (int y = 0; y < image.height; ++y) {
        stored.rowStarts.push_back(stored.spans.size());
        findSpans(stored.row(y), image.width, stored.spans);
    }
    // The closing entry lets row y's spans run from rowStarts[y] up to rowStarts[y + 1], the last
    // row included.
    stored.rowStarts.push_back(stored.spans.size());
    return stored;
}

const StoredTexture* TextureStore::find(const Texture& texture) {
    auto it = textures_.find(texture.id());
    if (it == textures_.end()) {
        // Moving the result into the map keeps the vector's buffer, so `texels` still points at
        // `converted`; a copy would not. Unusable pictures are remembered too, and give nullptr
        // again without another try.
        it = textures_.emplace(texture.id(), store(texture, swapRedAndBlue_)).first;
    }
    return it->second.texels == nullptr ? nullptr : &it->second;
}

// An entry drawn in place borrows the texture's own pixels, so it must not be used once they are
// gone.
void TextureStore::forget(std::uint64_t textureId) {
    textures_.erase(textureId);
}

void TextureStore::clear() {
    textures_.clear();
}

} // namespace engine::compositor
