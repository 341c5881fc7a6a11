#include "AppIcon.hpp"

#include "DressupArt.hpp"
#include "PngWriter.hpp"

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
    // The hicolor theme's usual sizes: 16 to 48 for menus, panels and a window's title bar, 64 to
    // 256 for launchers and software centres (which ask for 128 and more).
    return {{"app_icon_192.png", 192, false},         {"app_icon_512.png", 512, false},
            {"app_icon_maskable_512.png", 512, true}, {"app_icon_16.png", 16, false, true},
            {"app_icon_32.png", 32, false, true},     {"app_icon_48.png", 48, false, true},
            {"app_icon_64.png", 64, false, true},     {"app_icon_128.png", 128, false, true},
            {"app_icon_256.png", 256, false, true}};
}

bool AppIcon::write(const File& file, const std::string& path) {
    cairo_surface_t* surface = nullptr;
    if (file.scaled) {
        cairo_surface_t* large = draw({"", 512, false});
        surface = scaled(large, file.pixels);
        cairo_surface_destroy(large);
    } else {
        surface = draw(file);
    }
    const bool written =
        cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && PngWriter::write(surface, path);
    cairo_surface_destroy(surface);
    return written;
}

cairo_surface_t* AppIcon::scaled(cairo_surface_t* source, int pixels) {
    // The drawing's device scale made its points pixels; here a pixel of it is a pixel.
    cairo_surface_set_device_scale(source, 1.0, 1.0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    const double factor = static_cast<double>(pixels) / cairo_image_surface_get_width(source);
    cairo_scale(cr, factor, factor);
    cairo_set_source_surface(cr, source, 0.0, 0.0);
    // GOOD averages every source pixel under a target pixel when shrinking by more than half, so
    // a 16-pixel icon is the 512 one seen from afar, not a sample of every 32nd pixel.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        surface = cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
    }
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* AppIcon::draw(const File& file) {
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
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        surface = cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
    }
    cairo_destroy(cr);
    return surface;
}

} // namespace lumi::assets
