#pragma once

#include "engine/scene/Node.hpp"

#include <functional>

namespace engine {

/// A pressable thing inside a Menu. The menu finds it by its bounding box, shows it pressed with
/// selected()/unselected() and calls activate() when a press is released inside it. The base
/// draws nothing; MenuItemSprite gives it pictures.
class MenuItem : public Node {
public:
    /// Called with the item itself as the sender.
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = {});
    MenuItem();
    bool init() override { return true; }
    bool initWithCallback(Callback callback);
    const char* typeName() const override { return "menuitem"; }

    /// A disabled item ignores touches and activate(); a press in progress on it comes to nothing.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    bool hasCallback() const { return static_cast<bool>(callback_); }

    /// Runs the callback once when the item is enabled (the menu calls it on release).
    virtual void activate();
    /// The finger is down on the item.
    virtual void selected();
    /// The finger left the item or was lifted.
    virtual void unselected();
    bool isSelected() const { return selected_; }

    /// The area that takes touches, in the parent's (the menu's) space: the bounding box.
    Rect rect() const { return getBoundingBox(); }

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

} // namespace engine
