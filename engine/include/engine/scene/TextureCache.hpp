#pragma once

#include "engine/scene/Ref.hpp"
#include "engine/scene/Texture.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Platform;

/// Every picture loaded once, by asset name. A picture that cannot be loaded becomes a visible
/// placeholder (a magenta and white checker) and is logged once as "missing asset: NAME".
class TextureCache {
public:
    explicit TextureCache(const Platform* platform);

    /// Never returns nullptr.
    Texture* addImage(const std::string& file);
    /// Decodes picture bytes (PNG or TIFF, see decodeImage) under `key`; nullptr when they do not decode.
    Texture* addImageFromMemory(const std::string& key, const std::uint8_t* data, std::size_t size);
    Texture* getTextureForKey(const std::string& key) const;
    /// Drops textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t textureCount() const { return textures_.size(); }

    static Image makePlaceholderImage();

private:
    const Platform* platform_;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::set<std::string> reportedMissing_;
};

/// Decodes a PNG or TIFF into RGBA. False when it does not decode, and, before any decoding, when
/// the size its header claims is beyond what the screen could show (four screens of area, four
/// screen heights a side, at the director's density) or cannot be read from the header.
bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out);
/// Encodes `image` as PNG bytes. False when it is empty or cannot be encoded.
bool encodePng(const Image& image, std::string& bytes);
/// Writes `image` as a PNG file, whole at `path` or not at all (see AtomicFile::replace). False
/// (with the reason in `error`) when it cannot be written.
bool writePng(const Image& image, const std::string& path, std::string& error);
bool writePng(const Image& image, const std::string& path);

} // namespace engine
