#pragma once
// Composes the game's screens from the generated pictures at the positions the screens use, to
// check the layout by eye: nothing overlaps where it should not, worn layers sit on the
// character, lists fit their trays, tools work where the hit probe goes.

#include <string>

namespace lumi::assets {

class ScenePreview {
public:
    /// Reads the pictures from `assetDir` and writes preview_*.png into `outDir`.
    static bool writeAll(const std::string& assetDir, const std::string& outDir);
};

} // namespace lumi::assets
