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
    if (Director* director = Director::peekInstance()) {
        director->getRenderer().forgetTexture(id_);
    }
}

Texture* Texture::createFromImage(Image image, std::string path, bool placeholder, float density) {
    return createAutoreleased<Texture>(std::move(image), std::move(path), placeholder, density);
}

bool Texture::init(Image image, std::string path, bool placeholder, float density) {
    if (image.empty() || image.pixels.size() != image.byteCount()) {
        return false;
    }
    // NaN fails the comparison too.
    if (!(density > 0.0f)) {
        return false;
    }
    image_ = std::move(image);
    path_ = std::move(path);
    placeholder_ = placeholder;
    density_ = density;
    return true;
}

Size Texture::getContentSize() const {
    return {static_cast<float>(image_.width) / density_, static_cast<float>(image_.height) / density_};
}

std::int64_t Texture::liveTextures() {
    return gLiveTextures.load();
}

} // namespace engine
