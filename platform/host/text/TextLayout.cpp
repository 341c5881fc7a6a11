/*
 * Turns UTF-8 text into lines of positioned glyphs. After decoding, each paragraph is cut at its
 * allowed break points and its lines are filled greedily, every candidate line being shaped in
 * full to learn its real width. One LineMaker serves a whole layout and writes into that layout's
 * list of missing characters and into the set of faces from which the line height is later taken.
 * The size is set on the shared FontSet before any shaping, since widths are measured at it.
 * Fitting into a box repeats the entire layout at smaller and smaller sizes.
 */
#include "platform/host/text/TextLayout.hpp"

#include "platform/host/text/FontSet.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cmath>
#include <fribidi.h>
#include <hb.h>
#include <set>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

/// Scripts written without spaces between words: a line may break between any two of their
/// characters (Han, kana and the CJK punctuation and full-width forms).
bool breaksAnywhere(char32_t c) {
    // Hangul syllables, from U+AC00 on, fall outside these ranges, so Korean text breaks at its
    // spaces.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

/// Marks that stay with the word before them: a line never starts with one.
bool closesPhrase(char32_t c) {
    // These win over breaksAnywhere(): the full stop U+3002 stays with the character before it,
    // although a break between two such characters is otherwise allowed.
    static const std::u32string kClosing = U"?!,.:;)]}%\u2026\u00BB\u061F\u060C\u3001\u3002\u300D\u300F\uFF09"
                                           U"\uFF0C\uFF1F\uFF01\uFF1A\u30FC\u3005";
    return kClosing.find(c) != std::u32string::npos;
}

/// Marks that stay with the word after them: a line never ends with one.
bool opensPhrase(char32_t c) {
    static const std::u32string kOpening = U"([{\u00AB\u300C\u300E\uFF08\u00BF\u00A1";
    return kOpening.find(c) != std::u32string::npos;
}

// The no-break space U+00A0 is not counted, so a line neither breaks at it nor loses it when its
// ends are trimmed.
bool isSpace(char32_t c) {
    return c == U' ' || c == 0x3000;
}

/// Characters that draw nothing and belong to whichever font their neighbours use (joiners,
/// direction marks, variation selectors, the soft hyphen).
bool ignorable(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0x00AD;
}

/// Whether a line may end before `text[at]`.
bool breakBefore(const std::u32string& text, std::size_t at) {
    if (at == 0 || at >= text.size()) {
        return false;
    }
    const char32_t before = text[at - 1];
    const char32_t here = text[at];
    // Refusing a break before a space puts it after the last space of a row: in "a  b" only index
    // 3 passes, and make() trims the spaces left at the line's end.
    if (isSpace(here) || closesPhrase(here) || opensPhrase(before)) {
        return false;
    }
    return isSpace(before) || breaksAnywhere(before) || breaksAnywhere(here);
}

// A stretch [begin, end) counted within the line's own characters, not the whole text, with one
// font and one bidi level. An odd level reads right to left; face -1 marks a character drawn as a
// box.
struct Run {
    std::size_t begin = 0;
    std::size_t end = 0;
    int face = -1;
    int level = 0;
};

// Positions come in 64ths of a pixel: 96 gives 1.5.
float fromFixed(hb_position_t v) {
    return static_cast<float>(v) / 64.0f;
}

// Keeps references to the text, the missing list and the face set, so it must not outlive the
// layout being built.
class LineMaker {
public:
    LineMaker(FontSet& fonts, const std::u32string& text, bool rightToLeft, const std::string& language,
              std::vector<char32_t>& missing, std::set<int>& facesUsed)
        : fonts_(fonts), text_(text), rightToLeft_(rightToLeft),
          language_(hb_language_from_string(language.c_str(), -1)), missing_(missing), facesUsed_(facesUsed) {
    }

    /// The characters [begin, end) as one line, spaces at either end left out.
    TextLayout::Line make(std::size_t begin, std::size_t end, bool record) {
        // `begin` itself moves, because shape() adds it to positions within `part` to get indexes
        // into the whole text.
        while (begin < end && isSpace(text_[begin])) {
            ++begin;
        }
        while (end > begin && isSpace(text_[end - 1])) {
            --end;
        }
        TextLayout::Line line;
        if (begin == end) {
            return line;
        }
        const std::u32string part = text_.substr(begin, end - begin);
        std::vector<Run> runs = runsOf(part, record);
        // Lowest to highest level in reading order, then reversed level by level (rule L2): the
        // runs of a right-to-left line or a right-to-left stretch in a left-to-right one come out
        // in the order they are seen.
        int highest = 0;
        // Above any level FriBidi gives, so a line without a right-to-left run skips the reversal
        // below.
        int lowestOdd = 1000;
        for (const Run& run : runs) {
            highest = std::max(highest, run.level);
            if ((run.level & 1) != 0) {
                lowestOdd = std::min(lowestOdd, run.level);
            }
        }
        // With levels 0 1 2 1 0 for runs A B C D E, level 2 turns C alone and level 1 turns B C D
        // into D C B, giving A D C B E. Glyphs inside a run need no turning, as HarfBuzz already
        // returns them left to right.
        for (int level = highest; level >= lowestOdd && level > 0; --level) {
            for (std::size_t i = 0; i < runs.size();) {
                if (runs[i].level < level) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < runs.size() && runs[j].level >= level) {
                    ++j;
                }
                std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                             runs.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }
        float pen = 0.0f;
        for (const Run& run : runs) {
            shape(part, run, begin, pen, line);
        }
        line.width = pen;
        return line;
    }

private:
    std::vector<Run> runsOf(const std::u32string& part, bool record) {
        const auto length = static_cast<FriBidiStrIndex>(part.size());
        std::vector<FriBidiCharType> types(part.size());
        std::vector<FriBidiBracketType> brackets(part.size());
        std::vector<FriBidiLevel> levels(part.size(), static_cast<FriBidiLevel>(rightToLeft_ ? 1 : 0));
        const auto* characters = reinterpret_cast<const FriBidiChar*>(part.data());
        fribidi_get_bidi_types(characters, length, types.data());
        fribidi_get_bracket_types(characters, length, types.data(), brackets.data());
        FriBidiParType base = rightToLeft_ ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
        // A return of 0 means failure; the whole line then takes the base level, so the runs are
        // still usable.
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base,
                                                levels.data()) == 0) {
            std::fill(levels.begin(), levels.end(), static_cast<FriBidiLevel>(rightToLeft_ ? 1 : 0));
        }
        std::vector<int> faces(part.size(), -1);
        for (std::size_t i = 0; i < part.size(); ++i) {
            const char32_t c = part[i];
            const int previous = i > 0 ? faces[i - 1] : -1;
            if (ignorable(c)) {
                // At the line's start or after a box there is no font to carry on, so face 0
                // stands in. Such a character is never reported as missing.
                faces[i] = previous >= 0 ? previous : 0;
            } else if (previous >= 0 && fonts_.holds(previous, c)) {
                // A mark or a space goes on with the font of the letter before it, so the shaper
                // sees whole clusters.
                faces[i] = previous;
            } else {
                faces[i] = fonts_.faceFor(c);
                if (faces[i] < 0 && record) {
                    fonts_.reportMissing(c);
                    missing_.push_back(c);
                }
            }
        }
        // A space between two runs of one font belongs to them rather than starting its own.
        std::vector<Run> runs;
        for (std::size_t i = 0; i < part.size(); ++i) {
            // A box never joins its neighbour: three missing characters in a row make three runs
            // and so three boxes.
            const bool box = faces[i] < 0;
            if (!box && !runs.empty() && runs.back().face == faces[i] &&
                runs.back().level == static_cast<int>(levels[i])) {
                runs.back().end = i + 1;
                continue;
            }
            runs.push_back({i, i + 1, faces[i], static_cast<int>(levels[i])});
        }
        return runs;
    }

    // Appends the run's glyphs at `pen` and moves `pen` on by their advances, so the runs must
    // arrive in the order they are seen.
    void shape(const std::u32string& part, const Run& run, std::size_t lineStart, float& pen,
               TextLayout::Line& line) {
        if (run.face < 0) {
            // A box as wide as a narrow letter, for the character no font holds.
            line.glyphs.push_back({-1, 0, pen, 0.0f, lineStart + run.begin});
            pen += std::round(static_cast<float>(fonts_.pixelSize()) * 0.6f);
            return;
        }
        facesUsed_.insert(run.face);
        hb_buffer_t* buffer = hb_buffer_create();
        // The whole line is the context, so letters join across a change of font or direction.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(part.data()),
                            static_cast<int>(part.size()), static_cast<unsigned>(run.begin),
                            static_cast<int>(run.end - run.begin));
        hb_buffer_set_direction(buffer, (run.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_language(buffer, language_);
        // Guessing fills in only what is still unset. The direction must stay the one the bidi
        // level gave, which leaves the script to be found from the run's characters.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(fonts_.hbFont(run.face), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            // Clusters count from the start of `part`, not of the run: on a line starting at
            // character 10, cluster 3 is character 13.
            line.glyphs.push_back({run.face, infos[i].codepoint, pen + fromFixed(positions[i].x_offset),
                                   fromFixed(positions[i].y_offset), lineStart + infos[i].cluster});
            pen += fromFixed(positions[i].x_advance);
        }
        // `infos` and `positions` point into the buffer, so it can go only after the loop.
        hb_buffer_destroy(buffer);
    }

    FontSet& fonts_;
    const std::u32string& text_;
    bool rightToLeft_;
    hb_language_t language_;
    std::vector<char32_t>& missing_;
    std::set<int>& facesUsed_;
};

} // namespace

std::u32string TextLayout::decode(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            c = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            c = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            c = lead & 0x07u;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // False when the text ends inside the sequence, which also keeps the loop from reading
        // past the end.
        bool whole = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; whole && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) {
                whole = false;
                break;
            }
            // Each following byte adds six bits: E2 80 A6 goes from 0x2 to 0x80 to 0x2026.
            c = (c << 6) | (next & 0x3Fu);
        }
        // Two-byte forms need no test, since the leads C0 and C1, the only ones that could spell a
        // value below 0x80 in two bytes, were refused above.
        const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
        if (!whole || overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Only the lead is skipped, so a valid character right after a broken sequence is
            // still read; each leftover continuation byte then gives a U+FFFD of its own.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLayout TextLayout::lay(FontSet& fonts, std::string_view text, int pixelSize, float maxWidth,
                           TextDirection direction, const std::string& language) {
    TextLayout layout;
    fonts.setPixelSize(pixelSize);
    layout.pixelSize_ = fonts.pixelSize();
    layout.characters_ = decode(text);
    const std::u32string& characters = layout.characters_;
    if (direction == TextDirection::Auto) {
        const FriBidiParType found =
            fribidi_get_par_direction(reinterpret_cast<const FriBidiChar*>(characters.data()),
                                      static_cast<FriBidiStrIndex>(characters.size()));
        layout.rightToLeft_ = found == FRIBIDI_PAR_RTL;
    } else {
        layout.rightToLeft_ = direction == TextDirection::RightToLeft;
    }
    std::set<int> facesUsed;
    LineMaker maker(fonts, characters, layout.rightToLeft_, language, layout.missing_, facesUsed);
    std::size_t paragraph = 0;
    // The `<=` gives an empty text, or the end after a closing newline, its own line: "a\n" has
    // size 2, and the round at paragraph 2 adds an empty second line.
    while (paragraph <= characters.size()) {
        std::size_t paragraphEnd = characters.find(U'\n', paragraph);
        if (paragraphEnd == std::u32string::npos) {
            paragraphEnd = characters.size();
        }
        std::vector<std::size_t> breaks;
        for (std::size_t at = paragraph + 1; at < paragraphEnd; ++at) {
            if (breakBefore(characters, at)) {
                breaks.push_back(at);
            }
        }
        // The paragraph's end is always the last break, so even an empty paragraph has one piece
        // to lay.
        breaks.push_back(paragraphEnd);
        std::size_t start = paragraph;
        std::size_t next = 0;
        while (next < breaks.size()) {
            // The longest run of words from `start` that fits; a first word that does not fit
            // stands alone.
            Line chosen = maker.make(start, breaks[next], false);
            std::size_t end = breaks[next];
            ++next;
            while (next < breaks.size()) {
                // Shaped anew from `start` rather than adding up word widths, because kerning,
                // joining and the order of runs depend on the whole line.
                Line longer = maker.make(start, breaks[next], false);
                if (longer.width > maxWidth) {
                    break;
                }
                chosen = std::move(longer);
                end = breaks[next];
                ++next;
            }
            // Trials cover the same characters many times; only this last pass records, so a
            // missing character is not listed once per trial.
            chosen = maker.make(start, end, true);
            // A piece holding only spaces comes out empty and is dropped, unless it is the
            // layout's first line or closes its paragraph; blank paragraphs thus keep their
            // height.
            if (!chosen.glyphs.empty() || layout.lines_.empty() || end == paragraphEnd) {
                layout.lines_.push_back(std::move(chosen));
            }
            start = end;
        }
        paragraph = paragraphEnd + 1;
    }
    if (layout.lines_.empty()) {
        layout.lines_.emplace_back();
    }
    float ascent = 0.0f;
    float descent = 0.0f;
    for (const int face : facesUsed) {
        // These metrics are in 64ths of a pixel and the descender is negative below the baseline,
        // hence the sign. All lines share the largest values, so their spacing is even.
        const FT_Size_Metrics& metrics = fonts.ftFace(face)->size->metrics;
        ascent = std::max(ascent, static_cast<float>(metrics.ascender) / 64.0f);
        descent = std::max(descent, static_cast<float>(-metrics.descender) / 64.0f);
    }
    // No face was used when the text is blank or all boxes. At 20 pixels this gives 18 above the
    // baseline and 5 below.
    if (ascent <= 0.0f) {
        ascent = static_cast<float>(layout.pixelSize_) * 0.9f;
        descent = static_cast<float>(layout.pixelSize_) * 0.25f;
    }
    // Rounded up separately, so baselines fall on whole pixels and neither part is cut: 14.3 and
    // 3.2 give 15 + 4 = 19.
    layout.ascent_ = std::ceil(ascent);
    layout.lineHeight_ = std::ceil(ascent) + std::ceil(descent);
    layout.margin_ = marginFor(layout.pixelSize_);
    // Looks at line widths only; fit() replaces it with a test of the whole picture.
    layout.fits_ = std::all_of(layout.lines_.begin(), layout.lines_.end(),
                               [maxWidth](const Line& line) { return line.width <= maxWidth; });
    return layout;
}

TextLayout TextLayout::fit(FontSet& fonts, std::string_view text, int pixelSize, int floorPixelSize,
                           float maxWidth, float maxHeight, TextDirection direction,
                           const std::string& language) {
    // Kept between 1 and `pixelSize`: a floor above the starting size means a single try.
    const int floor = std::max(1, std::min(floorPixelSize, pixelSize));
    for (int size = std::max(floor, pixelSize);;) {
        // The picture adds a margin on both sides, so lines get less than the full width: at size
        // 20 the margin is 3, and 200 pixels leave 194.
        const float lineRoom = maxWidth - 2.0f * static_cast<float>(marginFor(size));
        TextLayout layout = lay(fonts, text, size, lineRoom, direction, language);
        layout.fits_ = static_cast<float>(layout.pictureWidth()) <= maxWidth &&
                       static_cast<float>(layout.pictureHeight()) <= maxHeight;
        if (layout.fits_ || size == floor) {
            return layout;
        }
        // Steps of about a sixteenth: a few tries from the largest size to the floor.
        size = std::max(floor, size - std::max(1, size / 16));
    }
}

// Static because fit() needs the margin before a layout exists. Rounded up and never below 1: 20
// gives 3.
int TextLayout::marginFor(int pixelSize) {
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * 0.12f)));
}

int TextLayout::pictureWidth() const {
    float widest = 0.0f;
    for (const Line& line : lines_) {
        widest = std::max(widest, line.width);
    }
    // A widest line of 40.2 with margin 3 gives 41 + 6 = 47.
    return static_cast<int>(std::ceil(widest)) + 2 * margin_;
}

int TextLayout::pictureHeight() const {
    // Empty lines count in full: two lines of height 23 with margin 3 give 52.
    return static_cast<int>(std::ceil(lineHeight_ * static_cast<float>(lines_.size()))) + 2 * margin_;
}
