#pragma once
// Words shaped and broken into lines, ready to draw: each character's font is found in a FontSet,
// runs of one font and one direction are shaped by HarfBuzz (joined Arabic letters, Devanagari
// conjuncts and vowel signs, kerning), and the runs of a line are put in the order the eye reads
// them by the Unicode bidirectional algorithm (FriBidi). Lines break at spaces, and between
// characters in scripts written without them (Chinese, Japanese).
//
// Why FriBidi and not HarfBuzz alone: HarfBuzz shapes one run of one direction and can tell a
// run's script, but it does not resolve the embedding levels of a paragraph. An Arabic sentence
// holding a number ("بعد 10 ثوانٍ") or a Latin word needs the full algorithm to put the digits in
// left-to-right order inside the right-to-left line, with the neutral spaces and punctuation
// between them given the direction of their neighbours; that is what FriBidi implements.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FontSet;

enum class TextDirection { Auto, LeftToRight, RightToLeft };

class TextLayout {
public:
    struct Glyph {
        int face = -1;           ///< index in the FontSet, -1 for a box standing for a missing character
        unsigned index = 0;      ///< glyph index in the face
        float x = 0.0f;          ///< pen position from the line's left edge, pixels
        float y = 0.0f;          ///< shift up from the baseline, pixels
        std::size_t cluster = 0; ///< the first character (in reading order) the glyph draws
    };
    struct Line {
        std::vector<Glyph> glyphs; ///< left to right as drawn
        float width = 0.0f;        ///< pixels
    };

    /// `text` (UTF-8; "\n" starts a new paragraph) at `pixelSize` pixels an em, lines at most
    /// `maxWidth` pixels wide where a break allows (a word longer than a line stands alone).
    /// `language` (a catalogue code such as "ar" or "zh_CN") picks the shaping language.
    static TextLayout lay(FontSet& fonts, std::string_view text, int pixelSize, float maxWidth,
                          TextDirection direction, const std::string& language);
    /// The largest size from `pixelSize` down to `floorPixelSize` whose picture is at most
    /// `maxWidth` x `maxHeight` pixels; the floor's layout (with fits() false) when none is.
    static TextLayout fit(FontSet& fonts, std::string_view text, int pixelSize, int floorPixelSize,
                          float maxWidth, float maxHeight, TextDirection direction,
                          const std::string& language);

    const std::vector<Line>& lines() const { return lines_; }
    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    /// The empty border of the picture the layout is drawn in, on every side (room for ink that
    /// reaches past a glyph's advance: overhangs, marks).
    int margin() const { return margin_; }
    static int marginFor(int pixelSize);
    /// The picture's size in pixels: the widest line and every line's height, with the margin.
    int pictureWidth() const;
    int pictureHeight() const;
    bool fits() const { return fits_; }
    bool rightToLeft() const { return rightToLeft_; }
    /// The characters no font held (each drawn as a box), in reading order.
    const std::vector<char32_t>& missing() const { return missing_; }
    /// The characters of `text` in reading order (what Glyph::cluster counts in).
    const std::u32string& characters() const { return characters_; }

    /// `text` as code points; a byte that is not UTF-8 reads as U+FFFD.
    static std::u32string decode(std::string_view text);

private:
    std::vector<Line> lines_;
    std::u32string characters_;
    std::vector<char32_t> missing_;
    int pixelSize_ = 0;
    int margin_ = 0;
    float ascent_ = 0.0f;
    float lineHeight_ = 0.0f;
    bool fits_ = true;
    bool rightToLeft_ = false;
};
