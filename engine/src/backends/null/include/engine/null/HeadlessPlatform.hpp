#pragma once

#include "engine/backends/Platform.hpp"

#include <string>
#include <vector>

namespace engine {

/// Files under two folders; opening an address only logs it (and reports it not opened).
class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform(std::string assetRoot, std::string writableDirectory);
    std::string assetRoot() const override { return assetRoot_; }
    std::string writableDirectory() const override { return writableDirectory_; }
    bool openUrl(const std::string& url) override;
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

private:
    std::string assetRoot_;
    std::string writableDirectory_;
    std::vector<std::string> openedUrls_;
};

} // namespace engine
