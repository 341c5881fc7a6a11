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

Texture* Texture::createFromImage(Image image, std::string path, bool placeholder) {
    return createAutoreleased<Texture>(std::move(image), std::move(path), placeholder);
}

bool Texture::init(Image image, std::string path, bool placeholder) {
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return false;
    }
    image_ = std::move(image);
    path_ = std::move(path);
    placeholder_ = placeholder;
    return true;
}

Size Texture::getContentSize() const {
    return {static_cast<float>(image_.width), static_cast<float>(image_.height)};
}

std::int64_t Texture::liveTextures() {
    return gLiveTextures.load();
}

} // namespace engine
