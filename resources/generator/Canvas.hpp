#pragma once
// One picture being drawn: a transparent ARGB surface and its cairo context. A picture is drawn
// in design points whatever its density: at density 2 the surface has twice the pixels each way
// and cairo's device scale maps each point to 2 x 2 of them, so every path, line width and
// matrix a painter sets (even the identity) means the same size on screen, only sharper.

#include <cairo.h>
#include <string>

namespace lumi::assets {

class Canvas {
public:
    /// `width` x `height` points, drawn at `density` pixels a point.
    Canvas(int width, int height, int density = 1);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    /// Size in points.
    int width() const { return width_; }
    int height() const { return height_; }
    /// Pixels a point, each way.
    int density() const { return density_; }

    /// Origin at the picture's centre, y up, one unit per design point.
    void useLocalSpace();
    /// Screen design points (origin bottom-left, y up): the point of the picture at fraction
    /// (ax, ay) of its size, its anchor, lands on the screen point (x, y). Parts of a layer
    /// that must line up with other layers are drawn in these coordinates.
    void useScreenSpace(double x, double y, double ax = 0.5, double ay = 0.5);

    /// Writes the picture as a PNG with alpha (see PngWriter for density 2). False when the file
    /// cannot be written.
    bool writePng(const std::string& path) const;

private:
    int width_;
    int height_;
    int density_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace lumi::assets
