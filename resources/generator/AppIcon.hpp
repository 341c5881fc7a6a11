#pragma once
// The game's icon for a home screen or a launcher: the girl's face badge of the dress-up hair
// button, drawn from the same vectors at any size in pixels, and the desktop's set scaled from
// the 512-pixel one (a launcher's and a window's icon at 16 to 256 pixels: scaled down from one
// picture the small ones keep the large one's look, where vectors drawn at 16 pixels would lose
// their thin lines). Not game assets (the manifest does not list them): the browser build's web
// app manifest names the drawn ones, the desktop's menu entry and window the scaled ones.

#include <cairo.h>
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
        /// Scaled down from the first file of 512 pixels that is not maskable, instead of drawn.
        bool scaled = false;
    };
    /// The icons the generator writes beside the assets.
    static std::vector<File> files();
    /// Draws `file` (or scales the 512-pixel icon to its size) and writes it as a PNG at `path`.
    /// False when it cannot be drawn or written.
    static bool write(const File& file, const std::string& path);

private:
    /// The icon drawn at `file`'s size; its status says whether it could be.
    static cairo_surface_t* draw(const File& file);
    /// `source` scaled to `pixels` a side.
    static cairo_surface_t* scaled(cairo_surface_t* source, int pixels);
};

} // namespace lumi::assets
