#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::compositor {

/// A stretch of one row of a picture, all of one kind, found once when the picture is stored, so
/// that drawing it unscaled skips the clear stretches without reading them and copies the solid
/// ones.
struct PixelSpan {
    enum class Kind : std::uint8_t { Clear, Solid, Soft };
    Kind kind;
    int start;
    int length;
};

/// The compositor's view of a picture: premultiplied pixels in the canvas's byte order, and each
/// row's spans. A picture decoded in that form already is read where the texture keeps it, so the
/// compositor holds no second copy of it; only one it had to convert is held here.
struct StoredTexture {
    int width = 0;
    int height = 0;
    /// width * height texels, row by row: the texture's own pixels or `converted`'s. Valid while
    /// the texture lives with the same id (new pixels come with a new id).
    const std::uint32_t* texels = nullptr;
    /// The converted pixels, when the texture's own could not be drawn as they are.
    std::vector<std::uint32_t> converted;
    /// No texel of the picture lets anything under it show.
    bool opaque = false;
    std::vector<PixelSpan> spans;
    /// Row y's spans are spans[rowStarts[y]] up to spans[rowStarts[y + 1]].
    std::vector<std::size_t> rowStarts;

    StoredTexture() = default;
    // A copy would point at the other's converted pixels; moving keeps their buffer.
    StoredTexture(const StoredTexture&) = delete;
    StoredTexture& operator=(const StoredTexture&) = delete;
    StoredTexture(StoredTexture&&) = default;
    StoredTexture& operator=(StoredTexture&&) = default;
    ~StoredTexture() = default;

    /// Whether the texels are the texture's own, not a converted copy.
    bool sharesTexturePixels() const { return texels != nullptr && converted.empty(); }
    std::uint32_t texel(std::size_t index) const { return texels[index]; }
    const std::uint32_t* row(int y) const {
        return texels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    std::span<const PixelSpan> spansOf(int y) const {
        const auto at = static_cast<std::size_t>(y);
        return {spans.data() + rowStarts[at], spans.data() + rowStarts[at + 1]};
    }
};

/// The compositor's pictures by texture id, made on first use and kept until the texture goes.
class TextureStore {
public:
    /// Stretches shorter than this are merged into soft ones: a kernel call per few pixels costs
    /// more than blending them does.
    static constexpr int kShortestSpan = 16;

    /// Pictures are stored with red and blue traded (for a canvas in B, G, R, A order) from now
    /// on; a change forgets the ones stored.
    void setSwapRedAndBlue(bool swap);
    /// The stored copy of `texture`, made now if it is new; nullptr for an empty picture.
    const StoredTexture* find(const Texture& texture);
    void forget(std::uint64_t textureId);
    void clear();
    std::size_t size() const { return textures_.size(); }

    /// A picture as the compositor draws it, with its spans: a premultiplied picture read where
    /// the texture keeps it, a straight one (or one whose red and blue trade places) converted
    /// into a copy, premultiplied with round-to-nearest.
    static StoredTexture store(const Texture& texture, bool swapRedAndBlue = false);
    /// The spans of one row of premultiplied pixels.
    static void findSpans(const std::uint32_t* row, int width, std::vector<PixelSpan>& out);

private:
    std::unordered_map<std::uint64_t, StoredTexture> textures_;
    bool swapRedAndBlue_ = false;
};

} // namespace engine::compositor
