// Text made UTF-8 whatever came in: every broken part of the input becomes one U+FFFD, the
// way the Unicode standard recommends (its own example is the first case), and valid text is
// left as it is.
#include "engine/services/Utf8Text.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Utf8Text;

const std::string R = "\xEF\xBF\xBD"; // U+FFFD

struct RepairCase {
    const char* name;
    std::string bytes;
    std::string repaired;
};

TEST(Utf8Text, BrokenPartsBecomeOneReplacementEach) {
    const std::vector<RepairCase> cases = {
        {"the standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + R + R + R + "b" + R + "c" + R + R + "d"},
        {"a Latin-1 letter", "caf\xe9", "caf" + R},
        {"Latin-1 between letters", "d\xe9j\xe0 vu", "d" + R + "j" + R + " vu"},
        {"a cut-off character at the end", "euro \xE2\x82", "euro " + R},
        {"an overlong slash", "\xC0\xAF", R + R},
        {"an overlong three-byte zero", "\xE0\x80\x80", R + R + R},
        {"a surrogate", "\xED\xA0\x80", R + R + R},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"bytes that never start a character", "\xF5\xFF\xFE", R + R + R},
        {"a lone continuation byte", "a\x80z", "a" + R + "z"},
        {"valid text of every length", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"the highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"a zero byte is text", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"nothing", "", ""},
    };
    for (const RepairCase& c : cases) {
        EXPECT_EQ(Utf8Text::repaired(c.bytes), c.repaired) << c.name;
        EXPECT_TRUE(Utf8Text::isValid(c.repaired)) << c.name;
        EXPECT_EQ(Utf8Text::isValid(c.bytes), c.bytes == c.repaired) << c.name;
    }
}

} // namespace
