#include "Canvas.hpp"

#include "PngWriter.hpp"

namespace lumi::assets {

Canvas::Canvas(int width, int height, int density)
    : width_(width), height_(height), density_(density),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * density, height * density)),
      cr_(nullptr) {
    // Set before the context is made: the context takes the surface's device scale as it starts.
    if (density != 1) {
        cairo_surface_set_device_scale(surface_, density, density);
    }
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    useLocalSpace();
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::useLocalSpace() {
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1.0, 0.0, 0.0, -1.0, width_ / 2.0, height_ / 2.0);
    cairo_set_matrix(cr_, &m);
}

void Canvas::useScreenSpace(double x, double y, double ax, double ay) {
    // Screen point (sx, sy) goes to pixel (sx - x + ax * w, h - (sy - y + ay * h)).
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1.0, 0.0, 0.0, -1.0, ax * width_ - x, height_ - ay * height_ + y);
    cairo_set_matrix(cr_, &m);
}

bool Canvas::writePng(const std::string& path) const {
    if (density_ != 1) {
        return PngWriter::write(surface_, path);
    }
    // Density 1 keeps cairo's writer: the files the game has always read, byte for byte.
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace lumi::assets
