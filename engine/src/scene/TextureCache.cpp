#include "engine/scene/TextureCache.hpp"

#include "engine/backends/Platform.hpp"
#include "engine/services/AtomicFile.hpp"
#include "engine/services/Log.hpp"
#include "scene/PictureHeader.hpp"
#include "scene/PictureLimit.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <optional>

namespace engine {

bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out) {
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        return false;
    }
    // The decoder sets aside memory for whatever size the header claims, so the claim is held to
    // what a screen could show before the decoder sees a byte; a picture whose size cannot be read
    // from its header is not decoded at all.
    const std::optional<PictureHeader> header = PictureHeader::read(data, size);
    if (!header || !PictureLimit::current().allows(header->width, header->height)) {
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) {
        return false;
    }
    SDL_Surface* loaded = IMG_Load_RW(stream, 1);
    if (loaded == nullptr) {
        return false;
    }
    // Whatever the decoder made of the bytes is what the header said, or it is not trusted.
    if (static_cast<std::uint32_t>(loaded->w) != header->width ||
        static_cast<std::uint32_t>(loaded->h) != header->height) {
        SDL_FreeSurface(loaded);
        return false;
    }
    // ABGR8888 is R, G, B, A in memory order on little- and big-endian machines alike.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return false;
    }
    bool ok = rgba->w > 0 && rgba->h > 0;
    if (ok) {
        out.width = rgba->w;
        out.height = rgba->h;
        out.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                        static_cast<const std::uint8_t*>(rgba->pixels) +
                            static_cast<std::size_t>(y) * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4);
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return ok;
}

namespace {

// An SDL stream that appends what is written to a string, so the picture is encoded in memory and
// written to its file in checked writes of our own: SDL_image neither checks the close of its
// file nor syncs it.
size_t appendToBuffer(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 bufferSize(SDL_RWops* stream) {
    return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

// Only "where am I" is answered: the encoder writes straight through.
Sint64 seekInBuffer(SDL_RWops* stream, Sint64 offset, int whence) {
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) {
        return bufferSize(stream);
    }
    return SDL_SetError("a picture being encoded is written straight through");
}

size_t readNothing(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

int closeBuffer(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

} // namespace

bool encodePng(const Image& image, std::string& bytes) {
    bytes.clear();
    if (image.empty()) {
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        return false;
    }
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        SDL_FreeSurface(surface);
        return false;
    }
    std::string encoded;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &encoded;
    stream->size = bufferSize;
    stream->seek = seekInBuffer;
    stream->read = readNothing;
    stream->write = appendToBuffer;
    stream->close = closeBuffer;
    const bool ok = IMG_SavePNG_RW(surface, stream, 1) == 0 && !encoded.empty();
    SDL_FreeSurface(surface);
    if (ok) {
        bytes = std::move(encoded);
    }
    return ok;
}

bool writePng(const Image& image, const std::string& path, std::string& error) {
    std::string bytes;
    if (!encodePng(image, bytes)) {
        error = image.empty() ? "there is no picture to write"
                              : std::string("cannot encode the picture: ") + SDL_GetError();
        return false;
    }
    // Whole at its name or absent; nothing waits on the name surviving a power cut.
    return AtomicFile::replace(path, bytes, error, AtomicFile::FolderSync::No);
}

bool writePng(const Image& image, const std::string& path) {
    std::string ignored;
    return writePng(image, path, ignored);
}

TextureCache::TextureCache(const Platform* platform) : platform_(platform) {}

Image TextureCache::makePlaceholderImage() {
    // A loud magenta and white checker: impossible to mistake for art.
    Image image;
    image.width = 64;
    image.height = 64;
    image.pixels.resize(64 * 64 * 4);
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

Texture* TextureCache::addImage(const std::string& file) {
    const auto it = textures_.find(file);
    if (it != textures_.end()) {
        return it->second.get();
    }
    Image image;
    bool loaded = false;
    if (!file.empty() && platform_ != nullptr) {
        if (const auto bytes = platform_->readFile(platform_->fullPathForAsset(file))) {
            loaded = decodeImage(bytes->data(), bytes->size(), image);
        }
    }
    if (!loaded) {
        if (reportedMissing_.insert(file).second) {
            log("missing asset: %s", file.c_str());
        }
        image = makePlaceholderImage();
    }
    Texture* texture = Texture::createFromImage(std::move(image), file, !loaded);
    textures_[file] = texture;
    return texture;
}

Texture* TextureCache::addImageFromMemory(const std::string& key, const std::uint8_t* data,
                                          std::size_t size) {
    if (Texture* existing = getTextureForKey(key)) {
        return existing;
    }
    Image image;
    if (!decodeImage(data, size, image)) {
        return nullptr;
    }
    Texture* texture = Texture::createFromImage(std::move(image), key, false);
    if (texture != nullptr) {
        textures_[key] = texture;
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
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

} // namespace engine
