#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What the engine needs of the operating system: files, the writable directory and opening an
/// address outside the game. Paths are UTF-8.
class Platform {
public:
    virtual ~Platform() = default;

    /// Folder of the game's pictures, sounds and particle definitions.
    virtual std::string assetRoot() const = 0;
    /// Folder for settings, captures and anything else the game writes (created on demand).
    virtual std::string writableDirectory() const = 0;
    /// An asset name relative to assetRoot(), or an absolute path as it is.
    virtual std::string fullPathForAsset(const std::string& name) const;
    virtual std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) const;
    /// Asks the system to open `url` (never through a shell). Returns whether it was handed over.
    virtual bool openUrl(const std::string& url) = 0;
};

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
