#pragma once
// The game's icon for a home screen or a launcher: the girl's face badge of the dress-up hair
// button, drawn from the same vectors at any size in pixels. Not a game asset (the game never
// reads it, the manifest does not list it): the browser build's web app manifest names it.

#include <string>
#include <vector>

namespace lumi::assets {

class AppIcon {
public:
    struct File {
        std::string name;
        int pixels;
        /// Full bleed on the backdrop colour, the badge inside the middle 80% circle a launcher
        /// may cut any shape from; otherwise the badge alone on transparency, edge to edge.
        bool maskable;
    };
    /// The icons the generator writes beside the assets.
    static std::vector<File> files();
    /// Draws `file` and writes it as a PNG at `path`. False when it cannot be drawn or written.
    static bool write(const File& file, const std::string& path);
};

} // namespace lumi::assets
