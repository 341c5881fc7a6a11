#pragma once
// Reads the generated asset set the way the game does: the manifest, pictures through the
// engine's decoder, sounds decoded with LAME's own decoder.

#include "engine/scene/Texture.hpp"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assets_test {

/// Decoded mono samples at full scale +-1, with the encoder's delay and padding removed.
struct Pcm {
    std::vector<float> samples;
    int sampleRate = 0;
    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

class AssetFiles {
public:
    /// The folder the build generated, or one given.
    explicit AssetFiles(std::string dir = LUMI_ASSET_DIR);

    const std::string& dir() const { return dir_; }
    bool manifestLoaded() const { return !manifest_.is_null(); }
    const nlohmann::json& manifest() const { return manifest_; }
    /// The manifest entry for `file`, or nullptr.
    const nlohmann::json* entry(const std::string& file) const;

    std::vector<std::uint8_t> bytes(const std::string& file) const;
    /// Decoded once and kept; an empty image when the file does not decode.
    const engine::Image& image(const std::string& file);
    /// False when the file is not a decodable MP3.
    bool decodeMp3(const std::string& file, Pcm& out) const;

    /// Alpha (0 to 255) of the pixel of `file` under the screen point (x, y), the picture placed
    /// with its anchor at `anchor` as the game places it; -1 outside the picture.
    int alphaAtScreen(const std::string& file, double anchorX, double anchorY, double x, double y);

private:
    std::string dir_;
    nlohmann::json manifest_;
    std::map<std::string, engine::Image> images_;
};

} // namespace assets_test
