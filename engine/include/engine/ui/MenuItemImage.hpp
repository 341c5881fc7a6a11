#pragma once

#include "engine/ui/MenuItemSprite.hpp"

#include <string>

namespace engine {

/// A MenuItemSprite built from picture file names. Missing files show the texture cache's
/// placeholder (logged once by the cache), so the item still exists and can be pressed.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback);
    /// An empty `disabledFile` means no disabled picture.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, Callback callback);
};

} // namespace engine
