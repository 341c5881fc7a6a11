#pragma once
// One language's messages, read from the compiled gettext catalogue (.mo) the build makes of its
// PO file. A message is found by its English text (and a context where one English text has two
// meanings); a message the catalogue lacks reads as the English, so a half-done translation still
// shows every screen. Placeholders are named ("{count}") so a translation can put them where its
// grammar wants them.

#include "platform/host/text/PluralRule.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MessageCatalogue {
public:
    struct Entry {
        std::string context;
        std::string id;
        std::string idPlural;
        std::vector<std::string> forms; ///< one translation, or one a plural form
    };

    /// The empty catalogue: every message reads as its English.
    MessageCatalogue();

    /// The catalogue in `bytes` (either byte order); nullopt with `why` set when they are not one.
    static std::optional<MessageCatalogue> fromMo(const std::vector<std::uint8_t>& bytes, std::string& why);
    static std::optional<MessageCatalogue> load(const std::string& path, std::string& why);

    std::string text(std::string_view id) const;
    std::string text(std::string_view context, std::string_view id) const;
    /// The form of the message for `n`: `id` for one and `idPlural` for others in English, the
    /// catalogue's own rule otherwise.
    std::string plural(std::string_view id, std::string_view idPlural, unsigned long n) const;
    std::string plural(std::string_view context, std::string_view id, std::string_view idPlural,
                       unsigned long n) const;

    /// The header's "Language:" value ("" when it has none).
    const std::string& language() const { return language_; }
    const PluralRule& pluralRule() const { return rule_; }
    const std::vector<Entry>& entries() const { return entries_; }

    /// `pattern` with each "{name}" replaced by its value; a name with no value stays as it is.
    static std::string fill(std::string_view pattern,
                            const std::vector<std::pair<std::string, std::string>>& values);
    /// The names of the placeholders in `pattern`, in order of appearance.
    static std::vector<std::string> placeholders(std::string_view pattern);

private:
    const Entry* find(std::string_view context, std::string_view id) const;

    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> index_;
    std::string language_;
    PluralRule rule_;
};
