/*
 * Builds a sprite from a picture of words: both create overloads hand their matching init method
 * to the engine's factory, and each init gets its texture from OverlayPictures before it keeps the
 * string.
 */
#include "platform/host/TextSprite.hpp"

#include "platform/host/OverlayPictures.hpp"

TextSprite* TextSprite::create(const std::string& text, int scale, float maxWidth, unsigned rgb) {
    return engine::createAutoreleasedWith(&TextSprite::initText, text, scale, maxWidth, rgb);
}

bool TextSprite::initText(const std::string& text, int scale, float maxWidth, unsigned rgb) {
    if (!initWithTexture(OverlayPictures::words(text, scale, maxWidth, rgb))) {
        return false;
    }
    // Kept only once the texture is accepted, so a failed first init leaves text() empty.
    text_ = text;
    return true;
}

TextSprite* TextSprite::create(const std::string& text, const TextSlot& slot, unsigned rgb) {
    return engine::createAutoreleasedWith(&TextSprite::initInSlot, text, slot, rgb);
}

bool TextSprite::initInSlot(const std::string& text, const TextSlot& slot, unsigned rgb) {
    if (!initWithTexture(OverlayPictures::words(text, slot, rgb))) {
        return false;
    }
    text_ = text;
    return true;
}
