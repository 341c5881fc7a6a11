// The page's choice of language, made before the game's program has even downloaded: the page
// shows its own words ("Loading") from its first moment, in the family's language, and hands the
// same choice to the program. This small program holds the game's one chooser (LocaleChoice) and
// nothing else, so the page never carries a second copy of its rules.
#include "platform/host/text/LocaleChoice.hpp"

#include <emscripten/emscripten.h>
#include <string>
#include <string_view>
#include <vector>

/// `query` is the page's "?lang=" ("" without one), `languages` navigator.languages, one a line.
/// Answers "CODE TAG DIRECTION" (e.g. "pt_BR pt-BR ltr", "ar ar rtl"), valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumi_page_language(const char* query, const char* languages) {
    std::vector<std::string> wishes;
    std::string_view rest = languages != nullptr ? languages : "";
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (std::string_view wish = rest.substr(0, end); !wish.empty()) {
            wishes.emplace_back(wish);
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const std::string chosen =
        LocaleChoice::fromBrowser(query != nullptr ? query : "", wishes, LocaleChoice::shipped());
    static std::string answer;
    answer = chosen + " " + LocaleChoice::tagOf(chosen) + " " +
             (LocaleChoice::directionOf(chosen) == TextDirection::RightToLeft ? "rtl" : "ltr");
    return answer.c_str();
}
