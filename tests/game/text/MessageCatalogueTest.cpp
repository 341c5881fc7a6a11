// The compiled catalogues read back as the translators wrote them: by context and English, in
// each language's plural forms, and a damaged file is refused without a crash.

#include "platform/host/text/MessageCatalogue.hpp"

#include "TextFolder.hpp"
#include "platform/host/text/PluralRule.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the built .mo files through MessageCatalogue and checks lookup, plural choice, placeholder
// filling and refusal of damaged data, then checks PluralRule's parser and evaluator directly.
// catalogueOf goes through load for the lookup tests, while bytesOf fetches the raw file so the
// damage test can alter copies and pass them to fromMo. The lookup and plural tests need the
// catalogues to be built first, and they compare with the translators' exact words, so an edited
// translation must be changed here as well.
MessageCatalogue catalogueOf(const std::string& language) {
    std::string why;
    std::optional<MessageCatalogue> catalogue =
        MessageCatalogue::load(builtTextFolder() + "/catalogues/" + language + ".mo", why);
    // An EXPECT, because gtest's ASSERT macros return nothing and cannot stand in a function that
    // returns a value. After a failure the empty catalogue below lets the test run on and report
    // its other rows.
    EXPECT_TRUE(catalogue.has_value()) << why;
    return catalogue ? std::move(*catalogue) : MessageCatalogue();
}

// A file that cannot be opened gives an empty vector and no error, so the caller has to check the
// size.
std::vector<std::uint8_t> bytesOf(const std::string& language) {
    std::ifstream in(builtTextFolder() + "/catalogues/" + language + ".mo", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MessageCatalogue, AMessageIsFoundByItsContextAndEnglish) {
    struct Case {
        const char* language;
        const char* context;
        const char* id;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"fr", "exit", "LEAVE THE GAME?", "Quitter le jeu ?"},
        {"de", "rating", "NO THANKS", "Nein, danke"},
        {"ar", "exit", "QUIT", "خروج"},
        {"ja", "digit", "SEVEN", "七"},
        {"ru", "gate", "WHAT IS {a} TIMES {b}, AND {c} TIMES {d}?",
         "Сколько будет {a} умножить на {b}, а {c} умножить на {d}?"},
        {"en", "exit", "STAY", "STAY"},
        // Not in the catalogue: the English shows.
        {"fr", "exit", "NOT A MESSAGE", "NOT A MESSAGE"},
        // The right English with the wrong context is another message.
        {"fr", "rating", "QUIT", "QUIT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogueOf(c.language).text(c.context, c.id), c.expected) << c.language << " " << c.id;
    }
    // pt_BR shows that the region survives in the reported language and is not cut to "pt".
    EXPECT_EQ(catalogueOf("pt_BR").language(), "pt_BR");
}

TEST(MessageCatalogue, EachLanguageTakesItsOwnPluralForm) {
    struct Case {
        const char* language;
        unsigned long n;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"en", 1, "TRY AGAIN IN {count} SECOND"},
        {"en", 0, "TRY AGAIN IN {count} SECONDS"},
        {"en", 30, "TRY AGAIN IN {count} SECONDS"},
        {"fr", 0, "Réessayez dans {count} seconde"},
        {"fr", 2, "Réessayez dans {count} secondes"},
        {"ru", 1, "Попробуйте снова через {count} секунду"},
        {"ru", 21, "Попробуйте снова через {count} секунду"},
        {"ru", 11, "Попробуйте снова через {count} секунд"},
        {"ru", 3, "Попробуйте снова через {count} секунды"},
        {"ru", 22, "Попробуйте снова через {count} секунды"},
        {"ru", 12, "Попробуйте снова через {count} секунд"},
        {"ru", 30, "Попробуйте снова через {count} секунд"},
        {"pl", 1, "Spróbuj ponownie za {count} sekundę"},
        {"pl", 21, "Spróbuj ponownie za {count} sekund"},
        {"pl", 24, "Spróbuj ponownie za {count} sekundy"},
        {"ar", 2, "حاول مرة أخرى بعد {count} ثانيتين"},
        {"ar", 10, "حاول مرة أخرى بعد {count} ثوانٍ"},
        {"ar", 30, "حاول مرة أخرى بعد {count} ثانية"},
        {"ja", 1, "{count}秒後にもう一度お試しください"},
        {"ja", 30, "{count}秒後にもう一度お試しください"},
    };
    for (const Case& c : cases) {
        // The English singular and plural are both passed, and n picks among the language's own
        // forms. Russian 21 takes the same form as 1, but 11 does not; Polish 21 takes the many
        // form, unlike Russian. {count} stays in the result, since plural chooses the wording and
        // fill puts in the number.
        EXPECT_EQ(catalogueOf(c.language)
                      .plural("gate", "TRY AGAIN IN {count} SECOND", "TRY AGAIN IN {count} SECONDS", c.n),
                  c.expected)
            << c.language << " " << c.n;
    }
}

TEST(MessageCatalogue, PlaceholdersAreFilledByName) {
    EXPECT_EQ(MessageCatalogue::fill("{a}乘{b}等于几？", {{"a", "七"}, {"b", "六"}}), "七乘六等于几？");
    EXPECT_EQ(MessageCatalogue::fill("{b} before {a}", {{"a", "1"}, {"b", "2"}}), "2 before 1");
    // A name with no value keeps its braces, so a forgotten argument shows in the text.
    EXPECT_EQ(MessageCatalogue::fill("{count} and {unknown}", {{"count", "3"}}), "3 and {unknown}");
    EXPECT_EQ(MessageCatalogue::fill("open { brace", {{"brace", "x"}}), "open { brace");
    EXPECT_EQ(MessageCatalogue::placeholders("TAP {first}, THEN {second}, THEN {third}"),
              (std::vector<std::string>{"first", "second", "third"}));
}

TEST(MessageCatalogue, ADamagedFileIsRefusedWithoutACrash) {
    const std::vector<std::uint8_t> whole = bytesOf("de");
    // The cases below write up to byte 15, cut at byte 28 and cut 40 bytes from the end. Stopping
    // here on a short or absent file keeps those indexes and iterators inside the vector.
    ASSERT_GT(whole.size(), 100u);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"three bytes", {0xDE, 0x12, 0x04}});
    std::vector<std::uint8_t> badMagic = whole;
    // Flipping all eight bits is sure to change the byte, whatever it held.
    badMagic[0] ^= 0xFF;
    cases.push_back({"not the magic", badMagic});
    // A .mo header is seven 32-bit words, 28 bytes, so the header is whole and the tables it
    // points to are gone.
    cases.push_back({"cut after the header", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 28)});
    cases.push_back({"cut in the strings", std::vector<std::uint8_t>(whole.begin(), whole.end() - 40)});
    std::vector<std::uint8_t> hugeCount = whole;
    // Bytes 8 to 11 of a .mo file hold the number of strings. In little-endian order these three
    // bytes make it at least 0xFFFFFF, or 16,777,215 entries.
    hugeCount[8] = 0xFF;
    hugeCount[9] = 0xFF;
    hugeCount[10] = 0xFF;
    cases.push_back({"a count past the file", hugeCount});
    std::vector<std::uint8_t> farTable = whole;
    // Bytes 12 to 15 hold the offset of the table of original strings. Little-endian, this reads
    // 0x7FFFFFF0: adding as little as 16 to it passes the largest signed 32-bit number, so a
    // bounds check must not wrap.
    farTable[12] = 0xF0;
    farTable[13] = 0xFF;
    farTable[14] = 0xFF;
    farTable[15] = 0x7F;
    cases.push_back({"a table past the file", farTable});
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(MessageCatalogue::fromMo(c.bytes, why).has_value()) << c.what;
        // A refusal also has to say why; an empty reason fails the row.
        EXPECT_FALSE(why.empty()) << c.what;
    }
    std::string why;
    // The untouched bytes load, which shows that the refusals above come from the damage and not
    // from the file itself.
    EXPECT_TRUE(MessageCatalogue::fromMo(whole, why).has_value()) << why;
}

TEST(PluralRule, GettextsExpressionsAreReadAndEvaluated) {
    struct Case {
        const char* forms;
        // Pairs of n and the form index expected for it.
        std::vector<std::pair<unsigned long, int>> expected;
    };
    const std::vector<Case> cases = {
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}}},
        {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}}},
        {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {99, 0}}},
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
         "2);",
         {{1, 0}, {11, 2}, {21, 0}, {2, 1}, {12, 2}, {22, 1}, {5, 2}, {111, 2}, {101, 0}}},
        {"nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : "
         "5);",
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}}},
        {"nplurals=2; plural=!(n == 1);", {{1, 0}, {7, 1}}},
        // A form past the count reads as the first.
        {"nplurals=2; plural=n;", {{0, 0}, {1, 1}, {5, 0}}},
        // Dividing by zero gives form 0, not a crash.
        {"nplurals=2; plural=(n / 0) + (n % 0);", {{3, 0}}},
    };
    for (const Case& c : cases) {
        const std::optional<PluralRule> rule = PluralRule::parse(c.forms);
        // Stops the test before the empty optional would be dereferenced below.
        ASSERT_TRUE(rule.has_value()) << c.forms;
        for (const auto& [n, form] : c.expected) {
            // In the three-form rule, 111 ends in 1 but 111 % 100 is 11, so the first branch
            // fails, the second needs a last digit of 2 to 4, and form 2 is left. In the six-form
            // rule, 102 % 100 is 2, which is neither 3 to 10 nor 11 and above, so form 5 is left.
            EXPECT_EQ(rule->formFor(n), form) << c.forms << " n=" << n;
        }
    }
    // Deeper than any real rule: refused rather than followed down the stack.
    const std::string tooDeep =
        "nplurals=2; plural=" + std::string(100, '(') + "n" + std::string(100, ')') + ";";
    // These fail to parse as a whole, unlike a division by zero or a form past the count, which
    // parse and give form 0. Six forms are accepted above and nine are refused here.
    const std::vector<std::string> broken = {"",
                                             "plural=(n != 1);",
                                             "nplurals=2;",
                                             "nplurals=2; plural=(n != 1;",
                                             "nplurals=2; plural=n ? 1;",
                                             "nplurals=0; plural=0;",
                                             "nplurals=9; plural=n;",
                                             "nplurals=2; plural=n ! 1;",
                                             tooDeep};
    for (const std::string& forms : broken) {
        EXPECT_FALSE(PluralRule::parse(forms).has_value()) << forms;
    }
    // Balanced and shallow enough, the same rule reads.
    const std::string deepEnough =
        "nplurals=2; plural=" + std::string(20, '(') + "n" + std::string(20, ')') + ";";
    // Together with the refused 100 brackets, this places the depth limit somewhere from 20 up to
    // 99.
    EXPECT_TRUE(PluralRule::parse(deepEnough).has_value());
}

} // namespace
