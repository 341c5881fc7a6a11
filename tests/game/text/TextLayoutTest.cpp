// Laying words out: right-to-left lines keep their numbers left to right, lines break where the
// script allows, a character no font holds is a box told once, and a text too long for its box is
// wrapped or set smaller down to its floor.

#include "platform/host/text/TextLayout.hpp"

#include "TextFolder.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/text/FontSet.hpp"
#include "platform/host/text/TextPicture.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<FontSet> fontsFor(const std::string& language) {
    std::string why;
    auto fonts = FontSet::open(builtTextFolder() + "/fonts", language, why);
    EXPECT_GT(fonts->faceCount(), 0) << why;
    return fonts;
}

/// The characters each line draws, in the order they stand from left to right (one entry for the
/// glyphs of one character).
std::vector<std::vector<std::size_t>> visualOrder(const TextLayout& layout) {
    std::vector<std::vector<std::size_t>> lines;
    for (const TextLayout::Line& line : layout.lines()) {
        std::vector<std::size_t> order;
        for (const TextLayout::Glyph& glyph : line.glyphs) {
            if (order.empty() || order.back() != glyph.cluster) {
                order.push_back(glyph.cluster);
            }
        }
        lines.push_back(order);
    }
    return lines;
}

/// Each line's text as read, the characters between line starts.
std::vector<std::u32string> lineTexts(const TextLayout& layout) {
    std::vector<std::u32string> out;
    for (const TextLayout::Line& line : layout.lines()) {
        std::size_t first = layout.characters().size();
        std::size_t last = 0;
        for (const TextLayout::Glyph& glyph : line.glyphs) {
            first = std::min(first, glyph.cluster);
            last = std::max(last, glyph.cluster);
        }
        out.push_back(first <= last ? layout.characters().substr(first, last - first + 1) : U"");
    }
    return out;
}

TEST(TextLayout, ARightToLeftLineKeepsItsDigitsLeftToRight) {
    auto fonts = fontsFor("ar");
    struct Case {
        const char* what;
        const char* text;
        TextDirection direction;
        std::vector<std::size_t> leftToRight;
    };
    const std::vector<Case> cases = {
        // بعد 10 ثوان: the words reversed, "10" still read one then zero.
        {"Arabic around a number",
         "بعد 10 ثوان",
         TextDirection::RightToLeft,
         {10, 9, 8, 7, 6, 4, 5, 3, 2, 1, 0}},
        // The direction found from the first strong letter.
        {"found from the text", "بعد 10 ثوان", TextDirection::Auto, {10, 9, 8, 7, 6, 4, 5, 3, 2, 1, 0}},
        // A Latin word inside an Arabic line keeps its own order.
        {"Latin inside Arabic", "في OK", TextDirection::RightToLeft, {3, 4, 2, 1, 0}},
        // An Arabic word in an English line is reversed alone.
        {"Arabic inside English", "go بعد now", TextDirection::LeftToRight, {0, 1, 2, 5, 4, 3, 6, 7, 8, 9}},
        {"English alone", "abc", TextDirection::LeftToRight, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        const TextLayout layout = TextLayout::lay(*fonts, c.text, 40, 10000.0f, c.direction, "ar");
        ASSERT_EQ(layout.lines().size(), 1u) << c.what;
        EXPECT_EQ(visualOrder(layout)[0], c.leftToRight) << c.what;
        EXPECT_TRUE(layout.missing().empty()) << c.what;
    }
}

TEST(TextLayout, ArabicLettersJoin) {
    auto fonts = fontsFor("ar");
    // The same letter drawn alone and inside a word is another glyph: the shaper joined it.
    const TextLayout alone = TextLayout::lay(*fonts, "ع", 40, 1000.0f, TextDirection::RightToLeft, "ar");
    const TextLayout joined = TextLayout::lay(*fonts, "بعد", 40, 1000.0f, TextDirection::RightToLeft, "ar");
    ASSERT_EQ(alone.lines()[0].glyphs.size(), 1u);
    ASSERT_EQ(joined.lines()[0].glyphs.size(), 3u);
    EXPECT_NE(alone.lines()[0].glyphs[0].index, joined.lines()[0].glyphs[1].index);
}

TEST(TextLayout, LinesBreakWhereTheScriptAllows) {
    struct Case {
        const char* what;
        const char* language;
        const char* text;
        float width;
        std::vector<std::u32string> lines;
    };
    const std::vector<Case> cases = {
        {"at spaces",
         "en",
         "TAP SEVEN, THEN TWO, THEN FIVE",
         400.0f,
         {U"TAP SEVEN, THEN", U"TWO, THEN FIVE"}},
        {"a word longer than the line stands alone",
         "en",
         "A LONGESTWORDEVER B",
         60.0f,
         {U"A", U"LONGESTWORDEVER", U"B"}},
        {"a new paragraph", "en", "ONE\nTWO", 1000.0f, {U"ONE", U"TWO"}},
        {"between Japanese characters, never before a full stop",
         "ja",
         "ゲームをやめますか？",
         200.0f,
         {U"ゲームをや", U"めますか？"}},
        {"Korean at its spaces", "ko", "게임을 그만할까요?", 170.0f, {U"게임을", U"그만할까요?"}},
    };
    for (const Case& c : cases) {
        auto fonts = fontsFor(c.language);
        const TextLayout layout =
            TextLayout::lay(*fonts, c.text, 40, c.width, TextDirection::LeftToRight, c.language);
        EXPECT_EQ(lineTexts(layout), c.lines) << c.what;
    }
}

TEST(TextLayout, ACharacterNoFontHoldsIsABoxToldOnce) {
    auto fonts = fontsFor("en");
    engine::Log::clear();
    const char* text = "A\xF0\x9F\x98\x80"
                       "B"; // an emoji, in no font the game ships
    const TextLayout first = TextLayout::lay(*fonts, text, 40, 1000.0f, TextDirection::LeftToRight, "en");
    const TextLayout second = TextLayout::lay(*fonts, text, 40, 1000.0f, TextDirection::LeftToRight, "en");
    EXPECT_EQ(first.missing(), std::vector<char32_t>{0x1F600});
    EXPECT_EQ(second.missing(), std::vector<char32_t>{0x1F600});
    int told = 0;
    for (const std::string& line : engine::Log::lines()) {
        told += line.find("no font holds U+1F600") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(told, 1);
    // The box is drawn: ink between the A and the B where the emoji stands.
    ASSERT_EQ(first.lines()[0].glyphs.size(), 3u);
    const TextLayout::Glyph& box = first.lines()[0].glyphs[1];
    EXPECT_EQ(box.face, -1);
    const TextPicture picture = TextPicture::draw(*fonts, first);
    const float nextX = first.lines()[0].glyphs[2].x;
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = first.margin() + static_cast<int>(box.x) + 1;
             x < first.margin() + static_cast<int>(nextX); ++x) {
            ink += picture.at(x, y) > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 40) << "the box's outline";
}

TEST(TextLayout, ATextTooLongIsWrappedThenSetSmallerDownToItsFloor) {
    auto fonts = fontsFor("en");
    // Fits on one line at its size.
    const TextLayout shortText =
        TextLayout::fit(*fonts, "STAY", 44, 22, 300.0f, 100.0f, TextDirection::LeftToRight, "en");
    EXPECT_TRUE(shortText.fits());
    EXPECT_EQ(shortText.pixelSize(), 44);
    EXPECT_EQ(shortText.lines().size(), 1u);
    // Two lines do not fit 100 pixels at 44: set smaller, still wrapped.
    const TextLayout longer = TextLayout::fit(*fonts, "THE PICTURES FOLDER CANNOT BE MADE", 44, 22, 300.0f,
                                              100.0f, TextDirection::LeftToRight, "en");
    EXPECT_TRUE(longer.fits());
    EXPECT_LT(longer.pixelSize(), 44);
    EXPECT_GE(longer.pixelSize(), 22);
    EXPECT_LE(longer.pictureWidth(), 300);
    EXPECT_LE(longer.pictureHeight(), 100);
    // Nothing fits: the floor, told as not fitting.
    const TextLayout impossible = TextLayout::fit(*fonts, "THE PICTURES FOLDER CANNOT BE MADE", 44, 22,
                                                  120.0f, 40.0f, TextDirection::LeftToRight, "en");
    EXPECT_FALSE(impossible.fits());
    EXPECT_EQ(impossible.pixelSize(), 22);
}

TEST(TextLayout, BytesThatAreNotUtf8ReadAsReplacementCharacters) {
    EXPECT_EQ(TextLayout::decode("a\xC3\xA9z"), U"a\u00E9z");
    EXPECT_EQ(TextLayout::decode("\xE4\xB8\x83"), U"\u4E03");
    EXPECT_EQ(TextLayout::decode("\xF0\x9F\x98\x80"), U"\U0001F600");
    EXPECT_EQ(TextLayout::decode("a\xFFz"), U"a\uFFFDz");
    EXPECT_EQ(TextLayout::decode("\xC3"), U"\uFFFD");
    EXPECT_EQ(TextLayout::decode("\xE4\xB8"), U"\uFFFD\uFFFD");
    EXPECT_EQ(TextLayout::decode("\xC0\xAF"), U"\uFFFD\uFFFD");           // overlong
    EXPECT_EQ(TextLayout::decode("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD"); // a surrogate
}

} // namespace
