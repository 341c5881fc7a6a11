#pragma once

#include "engine/ui/MenuItem.hpp"

namespace engine {

class Sprite;

/// A menu item drawn with one of up to three pictures: the normal one, the one shown while the
/// item is pressed and, optionally, one shown while it is disabled (without it the normal picture
/// stays). The item's content size is the normal picture's (unscaled) size; the pictures become
/// children of the item with their bottom-left corner at the item's origin.
class MenuItemSprite : public MenuItem {
public:
    /// `normal` is required for a visible item; `selected` and `disabled` may be nullptr.
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, Callback callback);
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);
    bool initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);

    /// Swaps the normal picture; the content size (and so the touch box) follows the new one.
    /// nullptr, or a picture that already belongs to another parent (logged), is refused.
    void setNormalImage(Sprite* image);
    /// nullptr takes the optional pictures away.
    void setSelectedImage(Sprite* image);
    void setDisabledImage(Sprite* image);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    /// Passes the opacity on to the pictures, so fading the item fades what it shows.
    void setOpacity(std::uint8_t opacity) override;

private:
    /// Replaces one picture slot; false when `image` cannot be taken.
    bool replaceImage(Sprite*& slot, Sprite* image);
    void updateImagesVisibility();

    // Children of this item (the scene graph owns them).
    Sprite* normal_ = nullptr;
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

} // namespace engine
