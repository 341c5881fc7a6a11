#pragma once
// Writes manifest.json: every generated asset with its kind, size, anchor and role. Tests and
// the contact sheet read it; the game's screens name the same files.
//
// Every picture is listed once for each density it is drawn at, each entry naming its own file,
// so a reader that takes each entry's "file", "width" and "height" finds every file there is at
// the size it decodes to:
//   - the design-size picture, as the game names it: {"file": "name.png", "kind": "picture",
//     "width", "height" (pixels, = points at density 1), "anchor", "clearBorder", "density": 1,
//     "densities": [1, 2], "role", "section"};
//   - right after it, its twin for high-density screens: {"file": "name@2x.png", "kind":
//     "picture", "width", "height" (pixels: twice the points), the same "anchor" fractions and
//     "clearBorder", "density": 2, "densityOf": "name.png", the same "role" and "section"}.
// A reader that wants one entry per picture the game names skips the entries with "densityOf";
// a picture's size in points is its "width" and "height" over its "density".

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
