#pragma once

#include "engine/backends/PictureCodec.hpp"
#include "engine/backends/PixelFormat.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Texture.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Platform;

/// Every picture loaded once, by asset name. A picture that cannot be loaded becomes a visible
/// placeholder (a magenta and white checker) and is logged once as "missing asset: NAME".
class TextureCache {
public:
    /// Pictures are read through `platform` and decoded by `codec` (nullptr: none decodes, every
    /// picture is the placeholder); both outlive the cache.
    TextureCache(const Platform* platform, const PictureCodec* codec);

    /// Never returns nullptr.
    Texture* addImage(const std::string& file);
    /// Decodes picture bytes (PNG or TIFF, see decodeImage) under `key`; nullptr when they do not decode.
    Texture* addImageFromMemory(const std::string& key, const std::uint8_t* data, std::size_t size);
    Texture* getTextureForKey(const std::string& key) const;
    /// Drops textures nothing else holds.
    void removeUnusedTextures();
    /// Keeps the pictures nothing else holds (those of screens that are gone, so a screen seen
    /// again need not decode them again) as long as every picture held weighs no more than those
    /// in use did at the busiest moment so far, the longest unused going first: keeping them never
    /// raises the most memory the pictures take. A picture loaded later makes way the same way.
    void keepUnusedWithinBusiest();
    /// The bytes of decoded pixels of every picture held, and of those something else holds too.
    std::size_t bytesHeld() const;
    std::size_t bytesInUse() const;
    void removeAllTextures();
    std::size_t textureCount() const { return textures_.size(); }

    /// The format pictures are decoded into from now on (the renderer's, see
    /// Renderer::textureFormat()); textures already loaded keep theirs, recorded in their image.
    void setPixelFormat(PixelFormat format) { format_ = format; }
    PixelFormat pixelFormat() const { return format_; }
    /// The screen's pixels a side of one point (1 by default), held between 0.25 and 4. Pictures
    /// are read at the density drawn at or above it when there is one ("name@2x.png" for
    /// "name.png" above 1, when it is twice the plain picture's size within a pixel a side; a twin
    /// of another size is logged once, as "picture NAME@2x.png is W x H, not twice NAME.png
    /// (w x h): drawing NAME.png scaled", and passed over), else the largest there is, and where that is not
    /// the screen's own density each is scaled to it once, as it loads (see PictureResampler), so it is drawn
    /// texel for pixel. A picture keeps its size in points at every density. Changing it reads the pictures
    /// in use again at the new density, in place (whatever shows them keeps its size and place), and forgets
    /// the rest.
    void setDensity(float density);
    float density() const { return density_; }

    static Image makePlaceholderImage();

private:
    /// Reads and decodes the picture that stands for `file` at the cache's density; false when
    /// none of its files decodes. `pointSize` is its size in points.
    bool load(const std::string& file, Image& image, Size& pointSize);
    /// Whether `twin` (the file "name@2x.png") is twice the size of `plain` ("name.png"), within a
    /// pixel a side; when it is not, that is logged once and the plain picture is drawn instead,
    /// scaled, as when there is no twin. A twin with no plain picture to hold it to is taken.
    bool isTwinOf(const std::vector<std::uint8_t>& twin, const std::string& twinName,
                  const std::optional<std::vector<std::uint8_t>>& plain, const std::string& plainName);
    /// What load() made of `file`, or the placeholder (logged once) when it made nothing.
    Image loadOrPlaceholder(const std::string& file, Size& pointSize, bool& placeholder);
    /// Marks the picture under `key` as just asked for.
    void touch(const std::string& key);
    /// Drops pictures kept from screens that are gone that nothing holds, the longest unused
    /// first, until those held weigh at most `bytes` (or none of those is left).
    void keepWithin(std::size_t bytes);
    void forget(std::map<std::string, RefPtr<Texture>>::iterator it);

    const Platform* platform_;
    const PictureCodec* codec_;
    PixelFormat format_ = PixelFormat::StraightRgba;
    float density_ = 1.0f;
    std::map<std::string, RefPtr<Texture>> textures_;
    /// The keys of textures read from asset files, which a new density reads again (the others
    /// were made from bytes in memory and have no other density).
    std::set<std::string> fromFiles_;
    std::set<std::string> reportedMissing_;
    std::set<std::string> reportedTwins_;
    /// When each picture was last asked for, on a count of requests.
    std::map<std::string, std::uint64_t> lastUse_;
    std::uint64_t useClock_ = 0;
    /// The pictures nothing held when a screen went away, until something asks for them again.
    std::set<std::string> kept_;
    /// The most bytes of pictures in use at once so far.
    std::size_t busiestBytes_ = 0;
};

/// Decodes a PNG or TIFF through `codec` into RGBA of `format`. False (with the reason in `error`)
/// when it does not decode, and, before any decoding, when the size its header claims is beyond
/// what the screen could show (four screens of area, four screen heights a side, at the director's
/// density) or cannot be read from the header, or claims two sizes; the codec is handed the same
/// limit and refuses, before it sets memory aside, a picture its library reads as larger.
bool decodeImage(const PictureCodec& codec, const std::uint8_t* data, std::size_t size, PixelFormat format,
                 Image& out, std::string& error);
/// The same into straight RGBA, the reason dropped.
bool decodeImage(const PictureCodec& codec, const std::uint8_t* data, std::size_t size, Image& out);
/// The same through the running engine's codec; false when no engine runs.
bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out);
/// Encodes `image` as PNG bytes through `codec`. False (with the reason in `error`) when it is
/// empty or cannot be encoded.
bool encodePng(const PictureCodec& codec, const Image& image, std::string& bytes, std::string& error);
bool encodePng(const PictureCodec& codec, const Image& image, std::string& bytes);
/// The same through the running engine's codec; false when no engine runs.
bool encodePng(const Image& image, std::string& bytes);
/// Writes `image` as a PNG file, whole at `path` or not at all (see AtomicFile::replace). False
/// (with the reason in `error`) when it cannot be written.
bool writePng(const PictureCodec& codec, const Image& image, const std::string& path, std::string& error);
bool writePng(const PictureCodec& codec, const Image& image, const std::string& path);
/// The same through the running engine's codec; false (saying so) when no engine runs.
bool writePng(const Image& image, const std::string& path, std::string& error);
bool writePng(const Image& image, const std::string& path);

} // namespace engine
