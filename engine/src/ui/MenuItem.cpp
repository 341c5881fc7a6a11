#include "engine/ui/MenuItem.hpp"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    return createAutoreleasedWith(&MenuItem::initWithCallback, std::move(callback));
}

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}

bool MenuItem::initWithCallback(Callback callback) {
    callback_ = std::move(callback);
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) {
        return;
    }
    // The callback may remove this item from its menu or replace the callback itself; keep both
    // alive until it returns.
    const RefPtr<MenuItem> keepAlive(this);
    const Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

} // namespace engine
