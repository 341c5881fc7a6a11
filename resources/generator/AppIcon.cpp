#include "AppIcon.hpp"

#include "DressupArt.hpp"
#include "PngWriter.hpp"

#include <cairo.h>

namespace lumi::assets {

namespace {

// The hair button is 96 x 96 points, its badge drawn 46 points from the centre.
constexpr double kButtonPoints = 96.0;
constexpr double kBadgeExtent = 46.0;
constexpr int kHairCategory = 2;
// The page's and the game's backdrop, #f2dcf8, behind a maskable icon.
constexpr double kBackdrop[3] = {0xF2 / 255.0, 0xDC / 255.0, 0xF8 / 255.0};

} // namespace

std::vector<AppIcon::File> AppIcon::files() {
    return {{"app_icon_192.png", 192, false},
            {"app_icon_512.png", 512, false},
            {"app_icon_maskable_512.png", 512, true}};
}

bool AppIcon::write(const File& file, const std::string& path) {
    const double size = file.pixels;
    // The badge and its shadow (0.94 of the extent, the shadow 4% lower) within the safe circle of
    // 40% of the side when maskable, else the button's whole square.
    const double pixelsAPoint =
        file.maskable ? 0.4 * size / (kBadgeExtent * 0.94 * 1.04) : size / kButtonPoints;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, file.pixels, file.pixels);
    // Drawn in points through the device scale, as a Canvas draws a picture at its density: at 192
    // pixels the icon is the button's density-2 picture itself.
    cairo_surface_set_device_scale(surface, pixelsAPoint, pixelsAPoint);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (file.maskable) {
        cairo_set_source_rgb(cr, kBackdrop[0], kBackdrop[1], kBackdrop[2]);
        cairo_paint(cr);
    }
    // Local space as the button's own picture has it: the origin at the centre, y up.
    const double centre = size / 2.0 / pixelsAPoint;
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1.0, 0.0, 0.0, -1.0, centre, centre);
    cairo_set_matrix(cr, &m);
    DressupArt::drawCategoryButton(cr, kBadgeExtent, kHairCategory);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    const bool written = drawn && PngWriter::write(surface, path);
    cairo_surface_destroy(surface);
    return written;
}

} // namespace lumi::assets
