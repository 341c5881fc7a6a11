#include "engine/backends/Platform.hpp"

#include "engine/services/Log.hpp"

#include <fstream>
#include <iterator>

namespace engine {

std::string Platform::fullPathForAsset(const std::string& name) const {
    if (name.empty() || name.front() == '/') {
        return name;
    }
    const std::string root = assetRoot();
    if (root.empty()) {
        return name;
    }
    return root.back() == '/' ? root + name : root + "/" + name;
}

std::optional<std::vector<std::uint8_t>> Platform::readFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

HeadlessPlatform::HeadlessPlatform(std::string assetRoot, std::string writableDirectory)
    : assetRoot_(std::move(assetRoot)), writableDirectory_(std::move(writableDirectory)) {}

bool HeadlessPlatform::openUrl(const std::string& url) {
    // Headless runs never open anything outside the game; the address goes to the log.
    log("platform: open url %s (headless: not opened)", url.c_str());
    openedUrls_.push_back(url);
    return false;
}

} // namespace engine
