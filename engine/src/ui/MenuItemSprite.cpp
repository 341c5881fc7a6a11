/*
 * Keeps up to three sprites as children of a menu item and shows the one that fits its enabled and
 * selected state. The picture setters go through replaceImage, which swaps the child and reports
 * whether anything changed, so that visibility is worked out again only when needed. State changes
 * run the base class first, because updateImagesVisibility reads the new state back through
 * isEnabled and isSelected.
 */
#include "engine/ui/MenuItemSprite.hpp"

#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, Sprite* disabled,
                                       Callback callback) {
    return createAutoreleasedWith(&MenuItemSprite::initWithSprites, normal, selected, disabled,
                                  std::move(callback));
}

bool MenuItemSprite::initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback) {
    if (!initWithCallback(std::move(callback))) {
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

bool MenuItemSprite::replaceImage(Sprite*& slot, Sprite* image) {
    // Checked before the parent test: a picture already in this slot has this item as its parent
    // and would otherwise be logged as refused.
    if (image == slot) {
        return false;
    }
    if (image != nullptr && image->getParent() != nullptr) {
        log("engine: a menu item picture already has a parent; ignored");
        return false;
    }
    // The old child is taken out while the slot still points to it.
    if (slot != nullptr) {
        removeChild(slot);
    }
    slot = image;
    if (image != nullptr) {
        // The pictures fill the item's content box, whatever anchor they were made with.
        image->setAnchorPoint({0.0f, 0.0f});
        image->setPosition(0.0f, 0.0f);
        // setOpacity reaches only the pictures present at the time, so a later one takes over the
        // item's current value here.
        image->setOpacity(getOpacity());
        addChild(image);
    }
    return true;
}

void MenuItemSprite::setNormalImage(Sprite* image) {
    // An item keeps a normal picture once it has one; only the optional ones can be taken away.
    if (image == nullptr || !replaceImage(normal_, image)) {
        return;
    }
    // The normal picture alone sets the item's size; a larger selected or disabled one leaves it
    // unchanged.
    setContentSize(normal_ != nullptr ? normal_->getContentSize() : Size{});
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Sprite* image) {
    if (replaceImage(selected_, image)) {
        updateImagesVisibility();
    }
}

void MenuItemSprite::setDisabledImage(Sprite* image) {
    if (replaceImage(disabled_, image)) {
        updateImagesVisibility();
    }
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Sprite* image : {normal_, selected_, disabled_}) {
        if (image != nullptr) {
            image->setOpacity(opacity);
        }
    }
}

void MenuItemSprite::updateImagesVisibility() {
    // One picture at a time; a missing selected or disabled picture falls back to the normal one.
    Sprite* shown = normal_;
    // Disabled outranks selected: an item that is both shows the disabled picture or, lacking one,
    // the normal picture, not the selected one.
    if (!isEnabled()) {
        if (disabled_ != nullptr) {
            shown = disabled_;
        }
    } else if (isSelected() && selected_ != nullptr) {
        shown = selected_;
    }
    for (Sprite* image : {normal_, selected_, disabled_}) {
        if (image != nullptr) {
            image->setVisible(image == shown);
        }
    }
}

} // namespace engine
