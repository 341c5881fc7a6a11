/*
 * Collects thumbnails with their labels and lays them out as one tall picture, then saves that
 * picture at full size and again as a smaller copy with fewer colour levels. A caller makes a
 * thumbnail, hands it to add, and calls write once the cells are in. write first works out every
 * position, because the height of the sheet must be known before its surface can be created, and
 * then paints headers and cells. Coordinates here are plain pixels with y growing downward.
 */
#include "ContactSheet.hpp"

#include "Colour.hpp"
#include "Draw.hpp"
#include "PixelFont.hpp"

#include <algorithm>
#include <cmath>

namespace lumi::assets {

namespace {
constexpr int kLabelHeight = 26;
constexpr int kCellHeight = ContactSheet::kThumbHeight + kLabelHeight;
constexpr int kHeaderHeight = 44;
constexpr int kMargin = 16;

// The band starts 4 pixels below `y` and is 32 tall, which leaves 8 of the header's 44 pixels free
// above the first row.
void drawHeader(cairo_t* cr, int y, int sheetWidth, const std::string& name) {
    Draw::colour(cr, Colour::hex(0xF3D9EE));
    cairo_rectangle(cr, kMargin, y + 4, sheetWidth - 2 * kMargin, kHeaderHeight - 12);
    cairo_fill(cr);
    PixelFont::draw(cr, kMargin + 10, y + 9, name, 3, Colour::hex(0x6A3D7A));
}

/// The thumbnail centred in the cell at (x, y), on a checkerboard so its transparent parts show.
void drawThumbnail(cairo_t* cr, int x, int y, cairo_surface_t* thumb) {
    const int tw = cairo_image_surface_get_width(thumb);
    const int th = cairo_image_surface_get_height(thumb);
    // Whole-pixel offsets keep the thumbnail from being resampled when it is painted: a 101 pixel
    // wide one starts (160 - 101) / 2 = 29 pixels in.
    const int ox = x + (ContactSheet::kThumbWidth - tw) / 2;
    const int oy = y + (ContactSheet::kThumbHeight - th) / 2;
    for (int cy = 0; cy < th; cy += 8) {
        for (int cx = 0; cx < tw; cx += 8) {
            const bool dark = ((cx / 8) + (cy / 8)) % 2 == 1;
            Draw::colour(cr, dark ? Colour::hex(0xDCDCE6) : Colour::hex(0xF4F4F8));
            // The last square of a row or column is trimmed to the thumbnail, so a width of 20
            // gives squares of 8, 8 and 4.
            cairo_rectangle(cr, ox + cx, oy + cy, std::min(8, tw - cx), std::min(8, th - cy));
            cairo_fill(cr);
        }
    }
    cairo_set_source_surface(cr, thumb, ox, oy);
    cairo_paint(cr);
}

/// The picture's name, cut to the cell's width, and its size under the thumbnail of the cell at (x, y).
void drawLabel(cairo_t* cr, int x, int y, std::string name, int width, int height) {
    // One character fewer than fits leaves a gap before the neighbouring cell's name. An advance
    // of 6, for instance, would give 170 / 6 - 1 = 27 characters.
    const std::size_t maxChars =
        static_cast<std::size_t>(ContactSheet::kCellWidth / PixelFont::advance(1)) - 1;
    if (name.size() > maxChars) {
        name = name.substr(0, maxChars);
    }
    PixelFont::draw(cr, x, y + ContactSheet::kThumbHeight + 3, name, 1, Colour::hex(0x3A2A4A));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    PixelFont::draw(cr, x, y + ContactSheet::kThumbHeight + 13, size, 1, Colour::hex(0x8A7A9A));
}

/// Writes `sheet` reduced to `smallWidth` pixels across.
bool writeReduced(cairo_surface_t* sheet, int width, int height, int smallWidth, const std::string& path) {
    const double k = static_cast<double>(smallWidth) / width;
    const int sh = static_cast<int>(std::lround(height * k));
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_RGB24, smallWidth, sh);
    cairo_t* scr = cairo_create(small);
    cairo_scale(scr, k, k);
    cairo_set_source_surface(scr, sheet, 0.0, 0.0);
    // The filter belongs to the source pattern, so it has to be set after the source itself.
    cairo_pattern_set_filter(cairo_get_source(scr), CAIRO_FILTER_GOOD);
    cairo_paint(scr);
    // The context is finished before the pixels are edited directly. The flush and the later
    // mark_dirty bracket that edit, as cairo requires for access to its image data.
    cairo_destroy(scr);
    // Fewer shades per channel let the reduced copy compress to a size fit for documentation.
    cairo_surface_flush(small);
    unsigned char* px = cairo_image_surface_get_data(small);
    const int stride = cairo_image_surface_get_stride(small);
    for (int row = 0; row < sh; ++row) {
        for (int col = 0; col < smallWidth * 4; ++col) {
            unsigned char& v = px[row * stride + col];
            // Rounds each byte to the nearest multiple of 11: 5 becomes 0, 6 becomes 11, 100
            // becomes 99 and 255 becomes 253. That leaves 24 levels per channel.
            v = static_cast<unsigned char>(std::min(255, ((v + 5) / 11) * 11));
        }
    }
    cairo_surface_mark_dirty(small);
    const bool ok = cairo_surface_write_to_png(small, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(small);
    return ok;
}

} // namespace

// Each cell holds the one reference handed over in add, and copying a sheet is disabled, so no
// thumbnail is released twice.
ContactSheet::~ContactSheet() {
    for (Cell& c : cells_) {
        cairo_surface_destroy(c.thumb);
    }
}

// The caller owns the returned surface until it passes it to add.
cairo_surface_t* ContactSheet::thumbnail(cairo_surface_t* picture) {
    const int w = cairo_image_surface_get_width(picture);
    const int h = cairo_image_surface_get_height(picture);
    // The tightest of three limits wins: 1000 x 500 gives 0.16 and a 160 x 80 thumbnail, while 40
    // x 40 stops at 2.0 and becomes 80 x 80.
    const double k =
        std::min({static_cast<double>(kThumbWidth) / w, static_cast<double>(kThumbHeight) / h, 2.0});
    // A very flat or narrow picture could round to zero, which would leave nothing to draw on:
    // 1000 x 2 scales to a height of 0.32 and is kept at 1.
    const int tw = std::max(1, static_cast<int>(std::lround(w * k)));
    const int th = std::max(1, static_cast<int>(std::lround(h * k)));
    cairo_surface_t* t = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
    cairo_t* cr = cairo_create(t);
    // Scaled by the rounded sizes rather than by k, so the picture fills the thumbnail exactly to
    // its edges.
    cairo_scale(cr, static_cast<double>(tw) / w, static_cast<double>(th) / h);
    cairo_set_source_surface(cr, picture, 0.0, 0.0);
    cairo_pattern_set_filter(cairo_get_source(cr), k < 1.0 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    return t;
}

// `width` and `height` are only printed in the label and need not match the thumbnail. Cells of
// one section must be added one after another, because write starts a new header whenever the name
// differs from the previous cell's.
void ContactSheet::add(const std::string& section, const std::string& name, int width, int height,
                       cairo_surface_t* thumb) {
    cells_.push_back(Cell{section, name, width, height, thumb});
}

bool ContactSheet::write(const std::string& path, const std::string& smallPath, int smallWidth) const {
    // Lay out: a header per section, then its cells row by row.
    struct Placed {
        // Points into cells_, which stays unchanged for the duration of this const call.
        const Cell* cell;
        int x;
        int y;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> headers;
    int y = kMargin;
    std::string section;
    int column = 0;
    for (const Cell& c : cells_) {
        // The check on `placed` gives the first cell a header even when its section name is empty.
        // Testing the section before the column also means a full row followed by a new section
        // moves down once, not twice.
        if (c.section != section || placed.empty()) {
            if (!placed.empty()) {
                y += kCellHeight + 10;
            }
            section = c.section;
            headers.emplace_back(section, y);
            y += kHeaderHeight;
            column = 0;
        } else if (column == kColumns) {
            column = 0;
            y += kCellHeight + 10;
        }
        // The first header lies at y 16 and its row at 60; a fifteenth cell in that section wraps
        // to 60 + 176 + 10 = 246.
        placed.push_back(Placed{&c, kMargin + column * kCellWidth, y});
        ++column;
    }
    const int width = kMargin * 2 + kColumns * kCellWidth;
    const int height = y + kCellHeight + kMargin;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    Draw::colour(cr, Colour::hex(0xFDF6FB));
    cairo_paint(cr);
    for (const auto& [name, hy] : headers) {
        drawHeader(cr, hy, width, name);
    }
    for (const Placed& p : placed) {
        drawThumbnail(cr, p.x, p.y, p.cell->thumb);
        drawLabel(cr, p.x, p.y, p.cell->name, p.cell->width, p.cell->height);
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    // The call stands before `&& ok` so that the reduced copy is attempted even when the full
    // sheet could not be written.
    ok = writeReduced(sheet, width, height, smallWidth, smallPath) && ok;
    cairo_surface_destroy(sheet);
    return ok;
}

} // namespace lumi::assets
