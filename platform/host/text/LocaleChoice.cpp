/*
 * Turns a wish for a language into the name of an available catalogue. match() is the core: it
 * normalises the wish, tries it whole and then by language alone, and gives an empty string when
 * nothing fits. fromEnvironment() and fromBrowser() take that empty string as a cue to try the
 * next wish and end at English, while fromCommandLine() hands it back to its caller.
 */
#include "platform/host/text/LocaleChoice.hpp"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can have in non-ASCII text.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

/// "pt_BR.UTF-8@euro" and "pt-br" both as "pt_br".
std::string normalised(std::string_view wish) {
    const std::size_t cut = wish.find_first_of(".@");
    std::string out = lower(wish.substr(0, cut));
    std::replace(out.begin(), out.end(), '-', '_');
    return out;
}

// Needs normalised input, since it cuts at an underscore only: "zh_cn" gives "zh", and "ja" comes
// back whole.
std::string languageOf(const std::string& normalisedWish) {
    return normalisedWish.substr(0, normalisedWish.find('_'));
}

} // namespace

const std::vector<std::string>& LocaleChoice::shipped() {
    static const std::vector<std::string> languages = {"en", "es", "pt_BR", "fr", "de", "it",    "nl", "pl",
                                                       "ru", "tr", "ar",    "hi", "id", "zh_CN", "ja", "ko"};
    return languages;
}

std::string LocaleChoice::match(std::string_view wish, const std::vector<std::string>& available) {
    const std::string want = normalised(wish);
    if (want.empty()) {
        return {};
    }
    if (want == "c" || want == "posix") {
        return std::find(available.begin(), available.end(), "en") != available.end() ? "en" : "";
    }
    for (const std::string& language : available) {
        if (normalised(language) == want) {
            // The list's own spelling is returned, not the normalised one: "PT-br" gives "pt_BR",
            // the name the catalogue goes by.
            return language;
        }
    }
    // For "es_MX" this pass finds a plain "es". It comes before the next one so that a bare
    // language beats a regional one listed earlier.
    const std::string base = languageOf(want);
    for (const std::string& language : available) {
        if (normalised(language) == base) {
            return language;
        }
    }
    // The one country the game has words for stands for its language: a Portuguese reader in
    // Lisbon reads Brazilian Portuguese better than English.
    for (const std::string& language : available) {
        // The first hit in list order wins, so with the shipped list "zh_TW" gets "zh_CN".
        if (languageOf(normalised(language)) == base) {
            return language;
        }
    }
    return {};
}

std::string LocaleChoice::fromEnvironment(const Environment& environment,
                                          const std::vector<std::string>& available) {
    const auto value = [&environment](const char* name) {
        const char* text = environment ? environment(name) : nullptr;
        return std::string(text != nullptr ? text : "");
    };
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        // A variable set to nothing counts as unset: an empty LC_ALL lets LANG decide.
        if (!locale.empty()) {
            break;
        }
    }
    const std::string plainLocale = normalised(locale);
    // Testing the normalised form makes "C.UTF-8" count as C. A locale that is empty everywhere is
    // treated the same way, and LANGUAGE is then not read at all.
    const bool cLocale = plainLocale.empty() || plainLocale == "c" || plainLocale == "posix";
    if (!cLocale) {
        const std::string list = value("LANGUAGE");
        std::size_t at = 0;
        // With "de:fr" the pieces start at 0 and 3; then at becomes 6, past the size of 5, and the
        // loop ends. An empty list or piece gets a pass too, but match() finds nothing for it.
        while (at <= list.size()) {
            std::size_t end = list.find(':', at);
            if (end == std::string::npos) {
                end = list.size();
            }
            std::string found = match(list.substr(at, end - at), available);
            if (!found.empty()) {
                return found;
            }
            at = end + 1;
        }
        std::string found = match(locale, available);
        if (!found.empty()) {
            return found;
        }
    }
    return "en";
}

std::string LocaleChoice::fromBrowser(std::string_view query,
                                      const std::vector<std::string>& navigatorLanguages,
                                      const std::vector<std::string>& available) {
    // Going through fromCommandLine() lets a page ask for the pseudo-language by name; the
    // browser's own list goes straight to match().
    std::string found = fromCommandLine(query, available);
    if (!found.empty()) {
        return found;
    }
    for (const std::string& wish : navigatorLanguages) {
        found = match(wish, available);
        if (!found.empty()) {
            return found;
        }
    }
    return "en";
}

std::string LocaleChoice::fromCommandLine(std::string_view code, const std::vector<std::string>& available) {
    // Tested before match(), because the pseudo-language need not be in the available list.
    if (lower(code) == kPseudo) {
        return kPseudo;
    }
    return match(code, available);
}

TextDirection LocaleChoice::directionOf(std::string_view language) {
    const std::string base = languageOf(normalised(language));
    for (const char* rightToLeft : {"ar", "he", "fa", "ur"}) {
        if (base == rightToLeft) {
            return TextDirection::RightToLeft;
        }
    }
    return TextDirection::LeftToRight;
}

std::string LocaleChoice::tagOf(std::string_view language) {
    std::string tag(language);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}
