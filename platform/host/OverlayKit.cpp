/*
 * Builds the shared pieces of a dialog in design points: each call has OverlayPictures paint a
 * texture and wraps it in a sprite or menu item. The veil and the panel are added to the overlay
 * at once, so the veil must be added first to lie under the panel, while a button is returned
 * without a parent for the caller to place.
 */
#include "platform/host/OverlayKit.hpp"

#include "app/DesignSize.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/MenuItemSprite.hpp"

namespace {
constexpr float kWidth = kDesignSize.width;
constexpr float kHeight = kDesignSize.height;
constexpr float kButtonWidth = HostWords::kButtonWidth;
constexpr float kButtonHeight = HostWords::kButtonHeight;
} // namespace

engine::Sprite* OverlayKit::addVeil(engine::Node* overlay) {
    engine::Sprite* veil = engine::Sprite::createWithTexture(OverlayPictures::veil(kWidth, kHeight));
    const engine::Size size = veil->getContentSize();
    // The veil's picture is small whatever size is asked for, so the sprite is stretched to the
    // design surface, each axis by its own factor.
    veil->setScale(kWidth / size.width, kHeight / size.height);
    veil->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    overlay->addChild(veil);
    return veil;
}

engine::Sprite* OverlayKit::addPanel(engine::Node* overlay, float width, float height,
                                     const std::string& title, const std::string& subtitle,
                                     float titleInset) {
    engine::Sprite* panel = engine::Sprite::createWithTexture(
        OverlayPictures::dialogPanel(width, height, title, subtitle, titleInset));
    panel->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    overlay->addChild(panel);
    return panel;
}

engine::MenuItemSprite* OverlayKit::button(const std::string& name, OverlayPictures::Icon icon,
                                           const std::string& label, unsigned rgb,
                                           std::function<void()> action) {
    return button(name, icon, label, rgb, kButtonWidth, kButtonHeight, std::move(action));
}

engine::MenuItemSprite* OverlayKit::button(const std::string& name, OverlayPictures::Icon icon,
                                           const std::string& label, unsigned rgb, float width, float height,
                                           std::function<void()> action) {
    // The second picture is the same button at three quarters of the brightness, for the pressed
    // state.
    auto* item = engine::MenuItemSprite::create(
        engine::Sprite::createWithTexture(OverlayPictures::button(width, height, icon, label, rgb)),
        engine::Sprite::createWithTexture(
            OverlayPictures::button(width, height, icon, label, OverlayPictures::darker(rgb))),
        [action = std::move(action)](engine::Ref*) {
            // An empty action is allowed: calling an empty std::function would throw.
            if (action) {
                action();
            }
        });
    item->setName(name);
    return item;
}
