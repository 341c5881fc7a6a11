#pragma once
// Writes the density-2 pictures. Flat vector art compresses best with no row filter at zlib's
// strongest level: on our pictures about 18% smaller than cairo's own writer (adaptive filters at
// the default level), and no slower in total, the filter search it skips costing more than the
// stronger compression. The density-1 pictures keep cairo's writer, so their bytes do not change.

#include <cairo.h>
#include <string>

namespace lumi::assets {

class PngWriter {
public:
    /// Writes the ARGB32 `surface` to `path`: RGB when every pixel is opaque, as cairo writes it,
    /// else RGBA with straight alpha. False when the file cannot be written.
    static bool write(cairo_surface_t* surface, const std::string& path);
};

} // namespace lumi::assets
