/*
 * Turns file names into sprites for a menu item: both create overloads end in initWithFiles, which
 * loads the pictures and passes them to initWithSprites, where the item takes them up.
 */
#include "engine/ui/MenuItemImage.hpp"

#include "engine/scene/Sprite.hpp"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return createAutoreleasedWith(&MenuItemImage::initWithFiles, normalFile, selectedFile, disabledFile,
                                  std::move(callback));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Callback callback) {
    Sprite* normal = Sprite::create(normalFile);
    // An empty name means no such picture: the slot stays null and the item shows its normal
    // picture in that state.
    Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    return initWithSprites(normal, selected, disabled, std::move(callback));
}

} // namespace engine
