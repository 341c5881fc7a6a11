#pragma once
// The pieces the desktop dialogs are made of: the dark cover, the dialog panel and large named
// buttons a child's finger (or a script, by name) can find.

#include "platform/host/OverlayPictures.hpp"

#include <functional>
#include <string>

namespace engine {
class MenuItemSprite;
class Node;
class Sprite;
} // namespace engine

class OverlayKit {
public:
    /// Covers the whole design surface with the half-transparent veil.
    static engine::Sprite* addVeil(engine::Node* overlay);
    /// A panel centred at (384, 512), its title `titleInset` points clear of either side.
    static engine::Sprite* addPanel(engine::Node* overlay, float width, float height,
                                    const std::string& title, const std::string& subtitle,
                                    float titleInset = HostWords::kTitleInset);
    /// A 460 x 120 button named `name` that calls `action` when tapped.
    static engine::MenuItemSprite* button(const std::string& name, OverlayPictures::Icon icon,
                                          const std::string& label, unsigned rgb,
                                          std::function<void()> action);
    /// The same, `width` x `height` points.
    static engine::MenuItemSprite* button(const std::string& name, OverlayPictures::Icon icon,
                                          const std::string& label, unsigned rgb, float width, float height,
                                          std::function<void()> action);
};
