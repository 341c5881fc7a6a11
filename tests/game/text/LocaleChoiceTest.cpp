// The family's language is found as the platform names it: gettext's variables on a desktop, the
// page's parameter and the browser's list on the web, with the fallbacks a parent expects.

#include "platform/host/text/LocaleChoice.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Checks how LocaleChoice turns three sources into one language code: environment variables, the
// page's parameter with the browser's list, and a command-line word. The expected codes depend on
// what LocaleChoice::shipped() returns, so adding or dropping a language can change rows here.
// chooseFrom replaces the process environment with a map, which keeps the results free of the
// machine's own settings. With nothing usable, the environment and the browser end at "en", while
// the command line ends at an empty string.
struct EnvironmentCase {
    const char* what;
    std::map<std::string, std::string> variables;
    const char* expected;
};

// Looks each name up in the map and answers as getenv does: null for a variable that is not set,
// and a pointer to the text otherwise. An entry set to "" gives a non-null pointer to an empty
// string, which is how the empty LC_ALL row differs from an unset one. The pointers belong to the
// caller's map, which outlives the call.
std::string chooseFrom(const std::map<std::string, std::string>& variables) {
    return LocaleChoice::fromEnvironment(
        [&variables](const char* name) -> const char* {
            const auto it = variables.find(name);
            return it == variables.end() ? nullptr : it->second.c_str();
        },
        LocaleChoice::shipped());
}

TEST(LocaleChoice, TheEnvironmentNamesTheLanguageAsGettextReadsIt) {
    const std::vector<EnvironmentCase> cases = {
        {"nothing set", {}, "en"},
        {"LANG alone", {{"LANG", "fr_FR.UTF-8"}}, "fr"},
        {"LC_MESSAGES over LANG", {{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "de"},
        {"LC_ALL over both",
         {{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}},
         "ja"},
        {"LANGUAGE first", {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "ru"}}, "ru"},
        {"LANGUAGE's list, first known", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "eo:gd:pl:fr"}}, "pl"},
        {"LANGUAGE of nothing known falls to the locale",
         {{"LANG", "ko_KR.UTF-8"}, {"LANGUAGE", "eo:gd"}},
         "ko"},
        {"LANGUAGE ignored under the C locale", {{"LANG", "C"}, {"LANGUAGE", "fr"}}, "en"},
        {"LANGUAGE ignored with no locale", {{"LANGUAGE", "fr"}}, "en"},
        {"POSIX is English", {{"LC_ALL", "POSIX"}}, "en"},
        {"C.UTF-8 is English", {{"LANG", "C.UTF-8"}}, "en"},
        {"pt_BR whole", {{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {"pt of Portugal reads Brazilian", {{"LANG", "pt_PT.UTF-8"}}, "pt_BR"},
        {"zh of Taiwan reads simplified", {{"LANG", "zh_TW.UTF-8"}}, "zh_CN"},
        {"a modifier is dropped", {{"LANG", "de_DE.UTF-8@euro"}}, "de"},
        {"an empty LC_ALL does not count", {{"LC_ALL", ""}, {"LANG", "tr_TR.UTF-8"}}, "tr"},
        {"a language with no words is English", {{"LANG", "sv_SE.UTF-8"}}, "en"},
        {"Arabic of Egypt", {{"LANG", "ar_EG.UTF-8"}}, "ar"},
        {"Hindi", {{"LANG", "hi_IN"}}, "hi"},
        {"the pseudo-language is never chosen from the environment", {{"LANG", "qps"}}, "en"},
    };
    for (const EnvironmentCase& c : cases) {
        EXPECT_EQ(chooseFrom(c.variables), c.expected) << c.what;
    }
}

struct BrowserCase {
    const char* what;
    // The parameter's value alone, without "?lang="; empty when the page has none.
    const char* query;
    // Tags in order of preference, where the first that leads to a shipped language wins: in
    // {"sv-SE", "nb", "de-AT", "en"} the first two lead nowhere, and "de-AT" gives "de" before
    // "en" is reached.
    std::vector<std::string> languages;
    const char* expected;
};

TEST(LocaleChoice, ThePageAsksItsParameterThenTheBrowsersList) {
    const std::vector<BrowserCase> cases = {
        {"nothing", "", {}, "en"},
        {"the browser's first", "", {"fr-FR", "en-US"}, "fr"},
        {"the first the game knows", "", {"sv-SE", "nb", "de-AT", "en"}, "de"},
        {"region kept when shipped", "", {"pt-BR"}, "pt_BR"},
        {"region found from the bare language", "", {"pt"}, "pt_BR"},
        {"case does not matter", "", {"ZH-cn"}, "zh_CN"},
        {"?lang= wins over the list", "ar", {"fr-FR"}, "ar"},
        {"?lang= in BCP 47", "pt-BR", {"fr"}, "pt_BR"},
        {"?lang= unknown falls to the list", "xx", {"ja-JP"}, "ja"},
        {"?lang=qps asks for the pseudo-language", "qps", {"fr"}, "qps"},
        {"the list cannot ask for the pseudo-language", "", {"qps", "it"}, "it"},
        {"nothing known", "", {"sv", "fi"}, "en"},
    };
    for (const BrowserCase& c : cases) {
        EXPECT_EQ(LocaleChoice::fromBrowser(c.query, c.languages, LocaleChoice::shipped()), c.expected)
            << c.what;
    }
}

TEST(LocaleChoice, ArabicAloneReadsRightToLeft) {
    for (const std::string& language : LocaleChoice::shipped()) {
        const bool rightToLeft = LocaleChoice::directionOf(language) == TextDirection::RightToLeft;
        // Compares in both directions, so a second shipped right-to-left language fails here until
        // this condition names it too.
        EXPECT_EQ(rightToLeft, language == "ar") << language;
    }
    EXPECT_EQ(LocaleChoice::directionOf("qps"), TextDirection::LeftToRight);
    // The game's codes join the region with an underscore; the tag form takes a hyphen.
    EXPECT_EQ(LocaleChoice::tagOf("pt_BR"), "pt-BR");
    EXPECT_EQ(LocaleChoice::tagOf("zh_CN"), "zh-CN");
    EXPECT_EQ(LocaleChoice::tagOf("ar"), "ar");
}

TEST(LocaleChoice, ACommandLineNamesAShippedLanguageOrNothing) {
    EXPECT_EQ(LocaleChoice::fromCommandLine("ja", LocaleChoice::shipped()), "ja");
    EXPECT_EQ(LocaleChoice::fromCommandLine("pt", LocaleChoice::shipped()), "pt_BR");
    // Unlike the environment, the command line may ask for the pseudo-language, in either case of
    // letters.
    EXPECT_EQ(LocaleChoice::fromCommandLine("QPS", LocaleChoice::shipped()), "qps");
    // An unknown word gives an empty string and not "en", so a caller can tell a mistyped name
    // from a request for English.
    EXPECT_EQ(LocaleChoice::fromCommandLine("klingon", LocaleChoice::shipped()), "");
    EXPECT_EQ(LocaleChoice::fromCommandLine("", LocaleChoice::shipped()), "");
}

} // namespace
