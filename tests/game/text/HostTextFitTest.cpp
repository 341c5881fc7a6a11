// Every grown-up message, in every language and the pseudo-language, drawn in its dialog's slot at
// densities 1 and 2: inside the slot (wrapped, or set smaller but never below the slot's floor),
// nothing clipped at the picture's edges, and no character drawn as a box.

#include "TextFolder.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/HostWords.hpp"
#include "platform/host/text/LocaleChoice.hpp"
#include "platform/host/text/MessageCatalogue.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> everyLanguage() {
    std::vector<std::string> languages = LocaleChoice::shipped();
    languages.emplace_back(LocaleChoice::kPseudo);
    return languages;
}

class HostTextTest : public ::testing::Test {
protected:
    void TearDown() override { HostText::use("en"); }
};

/// The number word of `digit` that draws widest in the language in use, and the narrowest: the
/// placeholders are tried with both.
std::pair<std::string, std::string> extremeDigitWords(int first, int last) {
    std::string widest;
    std::string narrowest;
    int widestPixels = -1;
    int narrowestPixels = 1 << 30;
    for (int digit = first; digit <= last; ++digit) {
        const std::string word = HostText::digitWord(digit);
        const std::optional<TextLayout> layout =
            HostText::layout(word, {10000.0f, 10000.0f, 40.0f, 40.0f}, 1.0f);
        const int pixels = layout ? layout->pictureWidth() : 0;
        if (pixels > widestPixels) {
            widestPixels = pixels;
            widest = word;
        }
        if (pixels < narrowestPixels) {
            narrowestPixels = pixels;
            narrowest = word;
        }
    }
    return {widest, narrowest};
}

/// Every text `message` is drawn as in the language in use: its placeholders filled with the
/// widest and the narrowest number words, its plural in every count a wait is said in.
std::vector<std::string> textsOf(const HostMessage& message) {
    const std::string pattern = HostText::say(message);
    std::vector<std::string> texts;
    if (message.idPlural[0] != '\0') {
        for (const unsigned long count : {1ul, 2ul, 3ul, 5ul, 10ul, 11ul, 21ul, 22ul, 30ul, 59ul}) {
            texts.push_back(HostText::sayCount(message, count));
        }
        return texts;
    }
    const std::vector<std::string> names = MessageCatalogue::placeholders(pattern);
    if (names.empty()) {
        return {pattern};
    }
    // The question's numbers are three to nine; any other placeholder takes any digit.
    const bool question = std::find(names.begin(), names.end(), "a") != names.end();
    const auto [widest, narrowest] = extremeDigitWords(question ? 3 : 0, 9);
    for (const std::string& word : {widest, narrowest}) {
        std::vector<std::pair<std::string, std::string>> values;
        values.reserve(names.size());
        for (const std::string& name : names) {
            values.emplace_back(name, word);
        }
        texts.push_back(MessageCatalogue::fill(pattern, values));
    }
    return texts;
}

TEST_F(HostTextTest, EveryMessageFitsItsSlotInEveryLanguageAtBothDensities) {
    int laidOut = 0;
    for (const std::string& language : everyLanguage()) {
        HostText::use(language, builtTextFolder());
        for (const HostMessage* message : HostWords::all()) {
            for (const std::string& text : textsOf(*message)) {
                EXPECT_EQ(MessageCatalogue::placeholders(text).size(), 0u) << language << ": " << text;
                for (const float density : {1.0f, 2.0f}) {
                    const std::optional<TextLayout> layout = HostText::layout(text, message->slot, density);
                    ASSERT_TRUE(layout.has_value()) << language << ": no fonts";
                    ++laidOut;
                    std::string where = language + " at " + std::to_string(static_cast<int>(density));
                    where += ": \"" + text;
                    where += std::string("\" in the slot of ") + message->id;
                    EXPECT_TRUE(layout->fits()) << where;
                    EXPECT_LE(static_cast<float>(layout->pictureWidth()), message->slot.width * density)
                        << where;
                    EXPECT_LE(static_cast<float>(layout->pictureHeight()), message->slot.height * density)
                        << where;
                    EXPECT_GE(static_cast<float>(layout->pixelSize()),
                              std::round(message->slot.floor * density))
                        << where;
                    EXPECT_TRUE(layout->missing().empty()) << where << ": a character drawn as a box";
                    // Nothing clipped: the picture's outermost pixels carry no ink.
                    const std::optional<HostText::Picture> picture =
                        HostText::draw(text, message->slot, density);
                    ASSERT_TRUE(picture.has_value());
                    const auto inked = [&picture](int x, int y) {
                        const std::size_t at =
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->width) +
                            static_cast<std::size_t>(x);
                        return picture->coverage[at] > 0 ? 1 : 0;
                    };
                    int edgeInk = 0;
                    for (int x = 0; x < picture->width; ++x) {
                        edgeInk += inked(x, 0) + inked(x, picture->height - 1);
                    }
                    for (int y = 0; y < picture->height; ++y) {
                        edgeInk += inked(0, y) + inked(picture->width - 1, y);
                    }
                    EXPECT_EQ(edgeInk, 0) << where << ": ink at the picture's edge";
                }
            }
        }
    }
    // 17 languages, 14 messages, placeholders and counts, two densities.
    EXPECT_GT(laidOut, 17 * 14 * 2);
}

TEST_F(HostTextTest, NoCatalogueStringHasACharacterNoFontHolds) {
    // The page's words and the number words too, though the dialogs' slots do not hold them.
    for (const std::string& language : everyLanguage()) {
        HostText::use(language, builtTextFolder());
        const MessageCatalogue& catalogue = HostText::catalogue();
        ASSERT_FALSE(catalogue.entries().empty()) << language;
        for (const MessageCatalogue::Entry& entry : catalogue.entries()) {
            for (const std::string& form : entry.forms) {
                // The placeholders' names are never drawn: what fills them is checked on its own.
                std::vector<std::pair<std::string, std::string>> blanks;
                for (const std::string& name : MessageCatalogue::placeholders(form)) {
                    blanks.emplace_back(name, "");
                }
                const std::string drawn = MessageCatalogue::fill(form, blanks);
                const std::optional<TextLayout> layout =
                    HostText::layout(drawn, {10000.0f, 10000.0f, 30.0f, 30.0f}, 1.0f);
                ASSERT_TRUE(layout.has_value());
                EXPECT_TRUE(layout->missing().empty()) << language << ": " << drawn;
            }
        }
    }
}

TEST_F(HostTextTest, EveryDialogMessageOfTheCataloguesIsInTheListTheFitTestUses) {
    HostText::use("fr", builtTextFolder());
    std::set<std::pair<std::string, std::string>> listed;
    for (const HostMessage* message : HostWords::all()) {
        listed.emplace(message->context, message->id);
    }
    int dialogMessages = 0;
    for (const MessageCatalogue::Entry& entry : HostText::catalogue().entries()) {
        if (entry.context == "page" || entry.context == HostWords::kDigitContext) {
            continue;
        }
        ++dialogMessages;
        EXPECT_EQ(listed.count({entry.context, entry.id}), 1u) << entry.context << "|" << entry.id;
    }
    EXPECT_EQ(dialogMessages, static_cast<int>(HostWords::all().size()));
}

TEST_F(HostTextTest, TheShippedLanguagesAreThoseTheBuildCompiled) {
    std::ifstream in(builtTextFolder() + "/languages.txt");
    std::set<std::string> built;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            built.insert(line);
        }
    }
    const std::vector<std::string> languages = everyLanguage();
    EXPECT_EQ(built, std::set<std::string>(languages.begin(), languages.end()));
    EXPECT_EQ(languages.size(), 17u);
}

/// Of the pixels with any ink, the share only partly covered: the soft edge of each stroke.
double softEdgeShare(const HostText::Picture& picture) {
    int inked = 0;
    int partial = 0;
    for (const std::uint8_t value : picture.coverage) {
        inked += value > 0 ? 1 : 0;
        partial += value > 0 && value < 255 ? 1 : 0;
    }
    return inked > 0 ? static_cast<double>(partial) / inked : 1.0;
}

TEST_F(HostTextTest, WordsAreDrawnAtTheScreensDensityNotEnlarged) {
    HostText::use("en", builtTextFolder());
    const TextSlot slot{400.0f, 100.0f, 40.0f, 20.0f};
    const std::optional<HostText::Picture> one = HostText::draw("LEAVE THE GAME?", slot, 1.0f);
    const std::optional<HostText::Picture> two = HostText::draw("LEAVE THE GAME?", slot, 2.0f);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->pixelSize, 40);
    EXPECT_EQ(two->pixelSize, 80);
    // The same words twice as many pixels each way, give or take the rounding of each glyph.
    EXPECT_NEAR(static_cast<double>(two->width) / one->width, 2.0, 0.05);
    EXPECT_NEAR(static_cast<double>(two->height) / one->height, 2.0, 0.05);
    // Drawn at density 2 the strokes' soft edges are a pixel wide on strokes twice as wide: about
    // half the share of the ink they are at density 1. A density-1 picture enlarged would keep
    // the density-1 share.
    const double shareOne = softEdgeShare(*one);
    const double shareTwo = softEdgeShare(*two);
    EXPECT_GT(shareOne, 0.2);
    EXPECT_LT(shareTwo, shareOne * 0.7) << shareOne << " at 1, " << shareTwo << " at 2";
}

} // namespace
