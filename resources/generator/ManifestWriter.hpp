#pragma once
// Writes manifest.json: every generated asset with its kind, size, anchor and role. Tests and
// the contact sheet read it; the game's screens name the same files.

#include "AssetEntry.hpp"

#include <map>
#include <string>
#include <vector>

namespace lumi::assets {

class ManifestWriter {
public:
    /// `soundSeconds` holds the length of each sound by file name.
    static std::string text(const std::vector<AssetEntry>& entries,
                            const std::map<std::string, double>& soundSeconds);
};

} // namespace lumi::assets
