/*
 * Shows a texture as a single quad. Both ways of creating a sprite centre its anchor and go
 * through setTexture(), which also sets the content size, so the sprite takes its size from the
 * texture until something else changes it. draw() then combines that size with the node's colour,
 * opacity and transform.
 */
#include "engine/scene/Sprite.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/DrawContext.hpp"

namespace engine {

Sprite* Sprite::create(const std::string& file) {
    return createAutoreleasedWith(&Sprite::initWithFile, file);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createAutoreleasedWith(&Sprite::initWithTexture, texture);
}

bool Sprite::initWithFile(const std::string& file) {
    setAnchorPoint({0.5f, 0.5f});
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    setAnchorPoint({0.5f, 0.5f});
    setTexture(texture);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    setTexture(Director::getInstance()->getTextureCache().addImage(file));
    // Set after the call above, which has just stored the texture's own path here.
    fileName_ = file;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    fileName_ = texture != nullptr ? texture->path() : std::string();
    setContentSize(texture != nullptr ? texture->getContentSize() : Size{});
}

void Sprite::draw(DrawContext& context, const AffineTransform& worldTransform) {
    if (!texture_) {
        return;
    }
    DrawQuad& quad = context.push();
    quad.texture = texture_.get();
    // The source is in texture pixels while the size below is in points, so a denser picture
    // covers the same area on screen.
    quad.source = {0.0f, 0.0f, static_cast<float>(texture_->getPixelsWide()),
                   static_cast<float>(texture_->getPixelsHigh())};
    quad.size = getContentSize();
    quad.transform = worldTransform;
    const Color3B tint = getColor();
    // Bytes become fractions of one: 255 gives 1 and 51 gives 0.2.
    constexpr float kByte = 1.0f / 255.0f;
    quad.color = {tint.r * kByte, tint.g * kByte, tint.b * kByte, getOpacity() * kByte};
    quad.blend = blend_;
    quad.flipX = flippedX_;
    quad.globalZOrder = getGlobalZOrder();
}

} // namespace engine
