/*
 * Holds a picture's pixels together with its size in points, under an id by which the renderer
 * knows it. The id stands for one set of pixels: replacing the image takes a new id, and the
 * renderer is told to forget the old one then and on destruction. Images are checked before any
 * member changes, so a refused one leaves the texture as it was.
 */
#include "engine/scene/Texture.hpp"

#include "engine/scene/Director.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::int64_t> gLiveTextures{0};
std::atomic<std::uint64_t> gNextTextureId{1};
} // namespace

Texture::Texture() : id_(gNextTextureId++) {
    ++gLiveTextures;
}

Texture::~Texture() {
    --gLiveTextures;
    // Peeked at because a texture may be destroyed when there is no director, and then there is no
    // renderer to tell.
    if (Director* director = Director::peekInstance()) {
        director->getRenderer().forgetTexture(id_);
    }
}

namespace {

bool usable(const Image& image, float density) {
    // NaN fails the comparison too.
    return !image.empty() && image.pixels.size() == image.byteCount() && density > 0.0f;
}

} // namespace

Texture* Texture::createFromImage(Image image, std::string path, bool placeholder, float density,
                                  Size pointSize) {
    return createAutoreleased<Texture>(std::move(image), std::move(path), placeholder, density, pointSize);
}

bool Texture::init(Image image, std::string path, bool placeholder, float density, Size pointSize) {
    if (!usable(image, density)) {
        return false;
    }
    // Both sides must be positive for the given size to count; otherwise 128 pixels at density 2
    // make 64 points.
    const bool pointSizeGiven = pointSize.width > 0.0f && pointSize.height > 0.0f;
    pointSize_ = pointSizeGiven ? pointSize
                                : Size{static_cast<float>(image.width) / density,
                                       static_cast<float>(image.height) / density};
    image_ = std::move(image);
    path_ = std::move(path);
    placeholder_ = placeholder;
    density_ = density;
    return true;
}

// The size in points is left alone, so sprites keep their layout when the picture changes density.
bool Texture::replaceImage(Image image, float density) {
    if (!usable(image, density)) {
        return false;
    }
    // A backend's copy is keyed by the id: the old one goes, and the new pixels come in under a
    // new id the next time the texture is drawn.
    if (Director* director = Director::peekInstance()) {
        director->getRenderer().forgetTexture(id_);
    }
    id_ = gNextTextureId++;
    image_ = std::move(image);
    density_ = density;
    return true;
}

Size Texture::getContentSize() const {
    return pointSize_;
}

std::int64_t Texture::liveTextures() {
    return gLiveTextures.load();
}

} // namespace engine
