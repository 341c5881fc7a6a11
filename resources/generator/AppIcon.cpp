#include "AppIcon.hpp"

#include "DressupArt.hpp"
#include "PngWriter.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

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
    // Each pixel is the average of the source pixels under it, weighted by how much of each it
    // covers (a box filter over premultiplied colour), so a 16-pixel icon is the 512 one seen
    // from afar, its thin lines paler rather than gone or jagged.
    cairo_surface_flush(source);
    const int from = cairo_image_surface_get_width(source);
    const int fromStride = cairo_image_surface_get_stride(source);
    const unsigned char* in = cairo_image_surface_get_data(source);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    if (in == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        return surface;
    }
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const double span = static_cast<double>(from) / pixels;
    // The source pixels a target pixel covers along one side, with the share of each it covers.
    const auto cover = [&](int target) {
        std::vector<std::pair<int, double>> parts;
        const double begin = target * span;
        const double end = begin + span;
        for (int p = static_cast<int>(begin); p < from && p < end; ++p) {
            const double share = std::min(end, p + 1.0) - std::max(begin, static_cast<double>(p));
            if (share > 0.0) {
                parts.emplace_back(p, share);
            }
        }
        return parts;
    };
    for (int y = 0; y < pixels; ++y) {
        const auto rows = cover(y);
        for (int x = 0; x < pixels; ++x) {
            const auto columns = cover(x);
            double sum[4] = {0.0, 0.0, 0.0, 0.0};
            for (const auto& [row, rowShare] : rows) {
                for (const auto& [column, columnShare] : columns) {
                    const unsigned char* pixel =
                        in + static_cast<std::ptrdiff_t>(row) * fromStride + column * 4;
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += pixel[c] * rowShare * columnShare;
                    }
                }
            }
            unsigned char* target = out + static_cast<std::ptrdiff_t>(y) * stride + x * 4;
            for (int c = 0; c < 4; ++c) {
                target[c] =
                    static_cast<unsigned char>(std::lround(std::clamp(sum[c] / (span * span), 0.0, 255.0)));
            }
        }
    }
    cairo_surface_mark_dirty(surface);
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
