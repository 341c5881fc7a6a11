/*
 * Rasterises a finished layout into one byte of coverage per pixel. Each line is centred, and its
 * glyphs are rendered by FreeType, or outlined as boxes where no font had the character. All ink
 * passes through one clipped blend, so marks reaching past the picture's edge are cut off and
 * overlapping glyphs build up.
 */
#include "platform/host/text/TextPicture.hpp"

#include "platform/host/text/FontSet.hpp"
#include "platform/host/text/TextLayout.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

TextPicture TextPicture::draw(FontSet& fonts, const TextLayout& layout) {
    TextPicture picture;
    // A default-made layout measures 0 by 0; the picture still has one pixel.
    picture.width_ = std::max(1, layout.pictureWidth());
    picture.height_ = std::max(1, layout.pictureHeight());
    picture.coverage_.assign(
        static_cast<std::size_t>(picture.width_) * static_cast<std::size_t>(picture.height_), 0);
    // The FontSet is shared and may have been left at another size, while glyph positions hold
    // only for the layout's own.
    fonts.setPixelSize(layout.pixelSize());
    const int margin = layout.margin();
    const float inner = static_cast<float>(picture.width_ - 2 * margin);
    const int em = layout.pixelSize();
    for (std::size_t row = 0; row < layout.lines().size(); ++row) {
        const TextLayout::Line& line = layout.lines()[row];
        // Rounded to keep the line on whole pixels: 100 inside and a line of 61 leave 19.5, so it
        // starts 20 past the margin.
        const float left = static_cast<float>(margin) + std::round((inner - line.width) / 2.0f);
        const float baseline =
            static_cast<float>(margin) + layout.ascent() + layout.lineHeight() * static_cast<float>(row);
        for (const TextLayout::Glyph& glyph : line.glyphs) {
            const int penX = static_cast<int>(std::lround(left + glyph.x));
            // Rows count downwards but glyph.y points up, so it is subtracted.
            const int penY = static_cast<int>(std::lround(baseline - glyph.y));
            if (glyph.face < 0) {
                // An empty box where the letter would stand: seen, and told apart from a space.
                const int boxWidth =
                    std::max(3, static_cast<int>(std::lround(static_cast<float>(em) * 0.45f)));
                const int boxHeight =
                    std::max(4, static_cast<int>(std::lround(static_cast<float>(em) * 0.7f)));
                // At 28 pixels the box is 13 wide, 20 high and 2 thick, set 2 in from the pen; the
                // layout's advance of 17 leaves 2 free after it.
                picture.box(penX + std::max(1, em / 14), penY - boxHeight, boxWidth, boxHeight,
                            std::max(1, em / 14));
                continue;
            }
            FT_Face face = fonts.ftFace(glyph.face);
            if (FT_Load_Glyph(face, glyph.index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
                // Later glyphs keep their places, since their positions already include this one's
                // advance.
                continue;
            }
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int x0 = penX + face->glyph->bitmap_left;
            const int y0 = penY - face->glyph->bitmap_top;
            const int pitch = bitmap.pitch;
            for (unsigned r = 0; r < bitmap.rows; ++r) {
                // A negative pitch stores the bottom row first: with 3 rows and pitch -8, the top
                // row is at offset 16.
                const unsigned char* source =
                    pitch >= 0 ? bitmap.buffer + static_cast<std::ptrdiff_t>(r) * pitch
                               : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - r) * -pitch;
                for (unsigned c = 0; c < bitmap.width; ++c) {
                    picture.cover(x0 + static_cast<int>(c), y0 + static_cast<int>(r), source[c]);
                }
            }
        }
    }
    return picture;
}

std::uint8_t TextPicture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return coverage_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)];
}

void TextPicture::cover(int x, int y, std::uint8_t amount) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || amount == 0) {
        return;
    }
    std::uint8_t& pixel = coverage_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                    static_cast<std::size_t>(x)];
    // Ink over ink, as two overlapping strokes of a joined script are seen.
    pixel = static_cast<std::uint8_t>(pixel + (255 - pixel) * amount / 255);
}

void TextPicture::box(int left, int top, int width, int height, int stroke) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            // The stroke lies inside the rectangle: 13 by 20 with stroke 2 leaves 9 by 16 empty.
            const bool edge = x < left + stroke || x >= left + width - stroke || y < top + stroke ||
                              y >= top + height - stroke;
            if (edge) {
                cover(x, y, 255);
            }
        }
    }
}
