#pragma once
// Which of the languages the game has words for a family reads, found as the platform says: on a
// desktop from gettext's variables (LANGUAGE's colon list, then the first of LC_ALL, LC_MESSAGES
// and LANG), in a browser from the page's "?lang=" and then navigator.languages. Each wish is
// tried whole ("pt_BR"), then by its language alone ("pt"), which also finds the one country the
// game has words for ("pt" finds "pt_BR"); nothing found is English.

#include "platform/host/text/TextLayout.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LocaleChoice {
public:
    /// Reads one environment variable: its value, or nullptr when it is not set.
    using Environment = std::function<const char*(const char*)>;

    /// The languages with a catalogue, as the catalogues are named.
    static const std::vector<std::string>& shipped();
    /// The pseudo-language of accented, longer words the layout is checked with (never chosen from
    /// the environment or the browser, only asked for by name).
    static constexpr const char* kPseudo = "qps";

    /// The shipped language `wish` (a POSIX locale "pt_BR.UTF-8@euro" or a BCP 47 tag "pt-BR")
    /// stands for, or "" when none. "C" and "POSIX" are English.
    static std::string match(std::string_view wish, const std::vector<std::string>& available);
    /// gettext's order: LANGUAGE's list first unless the locale itself is "C" (there gettext
    /// ignores it), then the locale; English when nothing matches.
    static std::string fromEnvironment(const Environment& environment,
                                       const std::vector<std::string>& available);
    /// `query` is the page's "lang" parameter ("" when it has none), then the browser's list.
    static std::string fromBrowser(std::string_view query, const std::vector<std::string>& navigatorLanguages,
                                   const std::vector<std::string>& available);
    /// A language given by name on a command line: the shipped one it stands for, the
    /// pseudo-language by its own name, or "" when there is none.
    static std::string fromCommandLine(std::string_view code, const std::vector<std::string>& available);

    static TextDirection directionOf(std::string_view language);
    /// The BCP 47 tag of a catalogue name, for a page's <html lang>: "pt_BR" is "pt-BR".
    static std::string tagOf(std::string_view language);
};
