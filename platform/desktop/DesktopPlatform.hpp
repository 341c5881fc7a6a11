#pragma once

#include "engine/backends/Platform.hpp"
#include "engine/null/HeadlessPlatform.hpp"

namespace runner {

/// Files under the asset and data folders; addresses open in the system's browser when the game
/// plays in a window (headless runs only log them).
class DesktopPlatform : public engine::HeadlessPlatform {
public:
    DesktopPlatform(std::string assetRoot, std::string writableDirectory, bool opensUrls);
    bool openUrl(const std::string& url) override;

private:
    bool opensUrls_;
};

} // namespace runner
