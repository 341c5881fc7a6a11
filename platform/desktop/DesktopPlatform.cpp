#include "DesktopPlatform.hpp"

#include "engine/null/HeadlessPlatform.hpp"
#include "engine/services/Log.hpp"

#include <SDL.h>

namespace runner {

DesktopPlatform::DesktopPlatform(std::string assetRoot, std::string writableDirectory, bool opensUrls)
    : HeadlessPlatform(std::move(assetRoot), std::move(writableDirectory)), opensUrls_(opensUrls) {}

bool DesktopPlatform::openUrl(const std::string& url) {
    if (!opensUrls_) {
        return HeadlessPlatform::openUrl(url);
    }
    // SDL hands the address to the desktop's opener directly, never through a shell.
    const bool opened = SDL_OpenURL(url.c_str()) == 0;
    engine::log("platform: open url %s (%s)", url.c_str(), opened ? "opened" : SDL_GetError());
    return opened;
}

} // namespace runner
