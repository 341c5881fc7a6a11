#include "engine/scene/TextureCache.hpp"

#include "engine/backends/Platform.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/PictureResampler.hpp"
#include "engine/services/AtomicFile.hpp"
#include "engine/services/Log.hpp"
#include "scene/PictureHeader.hpp"
#include "scene/PictureLimit.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

/// The running engine's codec. There is no process-wide one to fall back on: code that reads or
/// writes pictures with no engine running names the codec it means.
const PictureCodec* runningEnginesCodec() {
    Director* director = Director::peekInstance();
    return director != nullptr ? &director->getPictures() : nullptr;
}

constexpr const char* kNoCodec = "no picture codec: no engine is running (start one, or name the codec)";

} // namespace

bool decodeImage(const PictureCodec& codec, const std::uint8_t* data, std::size_t size, PixelFormat format,
                 Image& out, std::string& error) {
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        error = "there are no picture bytes";
        return false;
    }
    // The decoder sets aside memory for whatever size the header claims, so the claim is held to
    // what a screen could show before the decoder sees a byte; a picture whose size cannot be read
    // from its header is not decoded at all.
    const std::optional<PictureHeader> header = PictureHeader::read(data, size);
    if (!header) {
        error = "not a PNG or TIFF whose size can be read";
        return false;
    }
    const PictureLimit limit = PictureLimit::current();
    if (!limit.allows(header->width, header->height)) {
        error = "the picture claims a size beyond what the screen could show";
        return false;
    }
    // The decoder is held to the same limit by what its library reads, which a file may make
    // differ from what the header said.
    Image decoded;
    if (!codec.decode(data, size, format, limit.decodeLimit(), decoded, error)) {
        return false;
    }
    // Whatever the decoder made of the bytes is what the header said, or it is not trusted.
    if (decoded.empty() || static_cast<std::uint32_t>(decoded.width) != header->width ||
        static_cast<std::uint32_t>(decoded.height) != header->height ||
        decoded.pixels.size() != decoded.byteCount()) {
        error = "the decoded picture is not the size its header claims";
        return false;
    }
    out = std::move(decoded);
    return true;
}

bool decodeImage(const PictureCodec& codec, const std::uint8_t* data, std::size_t size, Image& out) {
    std::string ignored;
    return decodeImage(codec, data, size, PixelFormat::StraightRgba, out, ignored);
}

bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out) {
    const PictureCodec* codec = runningEnginesCodec();
    return codec != nullptr && decodeImage(*codec, data, size, out);
}

bool encodePng(const PictureCodec& codec, const Image& image, std::string& bytes, std::string& error) {
    bytes.clear();
    if (image.empty() || image.pixels.size() != image.byteCount()) {
        error = "there is no picture to write";
        return false;
    }
    std::string encoded;
    if (!codec.encodePng(image, encoded, error)) {
        return false;
    }
    if (encoded.empty()) {
        error = codec.name() + " encoded nothing";
        return false;
    }
    bytes = std::move(encoded);
    return true;
}

bool encodePng(const PictureCodec& codec, const Image& image, std::string& bytes) {
    std::string ignored;
    return encodePng(codec, image, bytes, ignored);
}

bool encodePng(const Image& image, std::string& bytes) {
    const PictureCodec* codec = runningEnginesCodec();
    if (codec == nullptr) {
        bytes.clear();
        return false;
    }
    return encodePng(*codec, image, bytes);
}

bool writePng(const PictureCodec& codec, const Image& image, const std::string& path, std::string& error) {
    std::string bytes;
    std::string why;
    if (!encodePng(codec, image, bytes, why)) {
        error = image.empty() ? why : "cannot encode the picture: " + why;
        return false;
    }
    // Whole at its name or absent; nothing waits on the name surviving a power cut.
    return AtomicFile::replace(path, bytes, error, AtomicFile::FolderSync::No);
}

bool writePng(const PictureCodec& codec, const Image& image, const std::string& path) {
    std::string ignored;
    return writePng(codec, image, path, ignored);
}

bool writePng(const Image& image, const std::string& path, std::string& error) {
    const PictureCodec* codec = runningEnginesCodec();
    if (codec == nullptr) {
        error = kNoCodec;
        return false;
    }
    return writePng(*codec, image, path, error);
}

bool writePng(const Image& image, const std::string& path) {
    std::string ignored;
    return writePng(image, path, ignored);
}

TextureCache::TextureCache(const Platform* platform, const PictureCodec* codec)
    : platform_(platform), codec_(codec) {}

void TextureCache::setDensity(float density) {
    // NaN is drawn at one; beyond these a screen is not a screen a child plays on.
    const float held = std::isnan(density) ? 1.0f : std::clamp(density, 0.25f, 4.0f);
    if (held == density_) {
        return;
    }
    density_ = held;
    for (auto it = textures_.begin(); it != textures_.end();) {
        const bool inUse = it->second->getReferenceCount() > 1;
        if (!inUse || fromFiles_.count(it->first) == 0) {
            // Made from bytes in memory, it has no other density: those in use stay as they are.
            forget(it++);
            continue;
        }
        Size pointSize;
        bool placeholder = false;
        Image image = loadOrPlaceholder(it->first, pointSize, placeholder);
        const float pixelsPerPoint =
            pointSize.width > 0.0f ? static_cast<float>(image.width) / pointSize.width : 1.0f;
        if (!placeholder && !it->second->isPlaceholder()) {
            it->second->replaceImage(std::move(image), pixelsPerPoint);
        }
        ++it;
    }
}

Image TextureCache::makePlaceholderImage() {
    // A loud magenta and white checker: impossible to mistake for art.
    Image image;
    image.width = 64;
    image.height = 64;
    image.pixels.resize(image.byteCount());
    // Every pixel is opaque: the same in either pixel format.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y * 64 + x) * 4];
            p[0] = 255;
            p[1] = dark ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return image;
}

namespace {

/// "name@2x.png" for "name.png" (and "name@2x" for a name without an extension).
std::string atDensityName(const std::string& file, int density) {
    const std::size_t slash = file.find_last_of('/');
    const std::size_t dot = file.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string suffix = "@" + std::to_string(density) + "x";
    return hasExtension ? file.substr(0, dot) + suffix + file.substr(dot) : file + suffix;
}

} // namespace

bool TextureCache::load(const std::string& file, Image& image, Size& pointSize) {
    if (file.empty() || platform_ == nullptr || codec_ == nullptr) {
        return false;
    }
    const auto read = [this](const std::string& name) {
        return platform_->readFile(platform_->fullPathForAsset(name));
    };
    const auto decode = [this](const std::optional<std::vector<std::uint8_t>>& bytes, Image& out) {
        std::string error;
        return bytes && decodeImage(*codec_, bytes->data(), bytes->size(), format_, out, error);
    };
    // The files there are, by preference: above one pixel a point, the picture drawn at twice the
    // density when it exists and is twice the plain one's size (the nearest at or above what the
    // screen needs among one and two, else the largest there is), then the plain one. At one, only
    // the plain one.
    Image decoded;
    float decodedDensity = 1.0f;
    bool found = false;
    std::optional<std::vector<std::uint8_t>> plain;
    bool plainRead = false;
    if (density_ > 1.0f) {
        const std::string twinName = atDensityName(file, 2);
        const auto twin = read(twinName);
        if (twin) {
            plain = read(file);
            plainRead = true;
            found = isTwinOf(*twin, twinName, plain, file) && decode(twin, decoded);
            decodedDensity = 2.0f;
        }
    }
    if (!found) {
        if (!plainRead) {
            plain = read(file);
        }
        found = decode(plain, decoded);
        decodedDensity = 1.0f;
    }
    if (!found) {
        return false;
    }
    pointSize = {static_cast<float>(decoded.width) / decodedDensity,
                 static_cast<float>(decoded.height) / decodedDensity};
    if (decodedDensity == density_) {
        image = std::move(decoded);
        return true;
    }
    // Scaled once, now, to the screen's own pixels, never again on a frame. A side keeps at
    // least one pixel however small the screen.
    const int width = std::max(1, static_cast<int>(std::lround(pointSize.width * density_)));
    const int height = std::max(1, static_cast<int>(std::lround(pointSize.height * density_)));
    image = PictureResampler::resized(decoded, width, height);
    return !image.empty();
}

bool TextureCache::isTwinOf(const std::vector<std::uint8_t>& twin, const std::string& twinName,
                            const std::optional<std::vector<std::uint8_t>>& plain,
                            const std::string& plainName) {
    const std::optional<PictureHeader> twinSize = PictureHeader::read(twin.data(), twin.size());
    const std::optional<PictureHeader> plainSize =
        plain ? PictureHeader::read(plain->data(), plain->size()) : std::nullopt;
    if (!twinSize || !plainSize) {
        // With no plain picture to hold it to, the twin stands alone; one whose own size cannot
        // be read fails to decode by itself.
        return true;
    }
    // Halving an odd side leaves half a pixel either way: a twin may be one pixel off twice the
    // plain picture's side, no more, and so keeps its shape too.
    const auto within = [](std::uint32_t twinSide, std::uint32_t plainSide) {
        const std::int64_t off =
            static_cast<std::int64_t>(twinSide) - 2 * static_cast<std::int64_t>(plainSide);
        return off >= -1 && off <= 1;
    };
    if (within(twinSize->width, plainSize->width) && within(twinSize->height, plainSize->height)) {
        return true;
    }
    if (reportedTwins_.insert(twinName).second) {
        log("picture %s is %u x %u, not twice %s (%u x %u): drawing %s scaled", twinName.c_str(),
            static_cast<unsigned>(twinSize->width), static_cast<unsigned>(twinSize->height),
            plainName.c_str(), static_cast<unsigned>(plainSize->width),
            static_cast<unsigned>(plainSize->height), plainName.c_str());
    }
    return false;
}

Image TextureCache::loadOrPlaceholder(const std::string& file, Size& pointSize, bool& placeholder) {
    Image image;
    placeholder = !load(file, image, pointSize);
    if (placeholder) {
        if (reportedMissing_.insert(file).second) {
            log("missing asset: %s", file.c_str());
        }
        image = makePlaceholderImage();
        image.format = format_;
        pointSize = {static_cast<float>(image.width), static_cast<float>(image.height)};
    }
    return image;
}

Texture* TextureCache::addImage(const std::string& file) {
    const auto it = textures_.find(file);
    if (it != textures_.end()) {
        touch(it->first);
        return it->second.get();
    }
    Size pointSize;
    bool placeholder = false;
    Image image = loadOrPlaceholder(file, pointSize, placeholder);
    const float pixelsPerPoint = placeholder ? 1.0f : static_cast<float>(image.width) / pointSize.width;
    Texture* texture =
        Texture::createFromImage(std::move(image), file, placeholder, pixelsPerPoint, pointSize);
    textures_[file] = texture;
    fromFiles_.insert(file);
    lastUse_[file] = ++useClock_;

    // Pictures kept from screens that are gone make way for the new one, so that the pictures
    // held never weigh more than the busiest moment so far needed in use.
    const std::size_t inUse = bytesInUse();
    busiestBytes_ = std::max(busiestBytes_, inUse);
    keepWithin(busiestBytes_);
    return texture;
}

void TextureCache::touch(const std::string& key) {
    lastUse_[key] = ++useClock_;
    // Asked for again, it belongs to the screen on show (which may not hold it yet): no picture
    // loaded next takes it away.
    kept_.erase(key);
}

std::size_t TextureCache::bytesInUse() const {
    std::size_t bytes = 0;
    for (const auto& [key, texture] : textures_) {
        if (texture->getReferenceCount() > 1) {
            bytes += texture->image().byteCount();
        }
    }
    return bytes;
}

std::size_t TextureCache::bytesHeld() const {
    std::size_t bytes = 0;
    for (const auto& [key, texture] : textures_) {
        bytes += texture->image().byteCount();
    }
    return bytes;
}

void TextureCache::keepWithin(std::size_t bytes) {
    std::size_t held = bytesHeld();
    if (held <= bytes) {
        return;
    }
    // The pictures kept from screens that are gone that nothing holds again, the longest unused
    // first. Those the screen on show let go of stay: it may show them again any moment.
    std::vector<std::pair<std::uint64_t, std::string>> unused;
    for (const std::string& key : kept_) {
        const auto it = textures_.find(key);
        if (it != textures_.end() && it->second->getReferenceCount() == 1) {
            const auto use = lastUse_.find(key);
            unused.emplace_back(use != lastUse_.end() ? use->second : 0, key);
        }
    }
    std::sort(unused.begin(), unused.end());
    for (const auto& [use, key] : unused) {
        if (held <= bytes) {
            break;
        }
        const auto it = textures_.find(key);
        held -= it->second->image().byteCount();
        forget(it);
    }
}

Texture* TextureCache::addImageFromMemory(const std::string& key, const std::uint8_t* data,
                                          std::size_t size) {
    if (const auto found = textures_.find(key); found != textures_.end()) {
        touch(found->first);
        return found->second.get();
    }
    Image image;
    std::string error;
    if (codec_ == nullptr || !decodeImage(*codec_, data, size, format_, image, error)) {
        return nullptr;
    }
    Texture* texture = Texture::createFromImage(std::move(image), key, false);
    if (texture != nullptr) {
        textures_[key] = texture;
        lastUse_[key] = ++useClock_;
    }
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    const auto it = textures_.find(key);
    return it != textures_.end() ? it->second.get() : nullptr;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            forget(it++);
        } else {
            ++it;
        }
    }
}

void TextureCache::keepUnusedWithinBusiest() {
    busiestBytes_ = std::max(busiestBytes_, bytesInUse());
    for (const auto& [key, texture] : textures_) {
        if (texture->getReferenceCount() == 1) {
            kept_.insert(key);
        }
    }
    keepWithin(busiestBytes_);
}

void TextureCache::forget(std::map<std::string, RefPtr<Texture>>::iterator it) {
    fromFiles_.erase(it->first);
    lastUse_.erase(it->first);
    kept_.erase(it->first);
    textures_.erase(it);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    fromFiles_.clear();
    lastUse_.clear();
    kept_.clear();
}

} // namespace engine
