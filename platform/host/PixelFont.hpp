#pragma once
// A 5 x 7 capital-letter font, enough for the short words on the desktop dialogs (the game's own
// pictures carry no text; these are for the grown-up who answers a dialog).

#include <array>
#include <cstdint>

class PixelFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;
    /// Columns from one glyph's left edge to the next one's.
    static constexpr int kAdvance = 6;

    /// The rows of `c` (top first; bit 4 is the leftmost column). Lower case reads as upper case;
    /// a character the font lacks is blank.
    static std::array<std::uint8_t, kGlyphHeight> glyph(char c);
};
