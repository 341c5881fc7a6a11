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

} // namespace engine
