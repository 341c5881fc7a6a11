#include "engine/null/HeadlessPlatform.hpp"

#include "engine/services/Log.hpp"

namespace engine {

HeadlessPlatform::HeadlessPlatform(std::string assetRoot, std::string writableDirectory)
    : assetRoot_(std::move(assetRoot)), writableDirectory_(std::move(writableDirectory)) {}

bool HeadlessPlatform::openUrl(const std::string& url) {
    // Headless runs never open anything outside the game; the address goes to the log.
    log("platform: open url %s (headless: not opened)", url.c_str());
    openedUrls_.push_back(url);
    return false;
}

} // namespace engine
