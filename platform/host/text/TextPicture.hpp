#pragma once
// A laid-out text drawn once into a picture of coverage (0 is no ink, 255 full ink), each line
// centred, in the pixels of the density it was laid out at: the host colours it and makes a texture
// of it, so nothing is shaped or rasterised again while the words stay on the screen.

#include <cstdint>
#include <vector>

class FontSet;
class TextLayout;

class TextPicture {
public:
    /// Draws `layout` with the fonts it was laid out with (set to its size again).
    static TextPicture draw(FontSet& fonts, const TextLayout& layout);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t at(int x, int y) const;
    const std::vector<std::uint8_t>& coverage() const { return coverage_; }

private:
    void cover(int x, int y, std::uint8_t amount);
    void box(int left, int top, int width, int height, int stroke);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> coverage_;
};
