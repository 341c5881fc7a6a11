/*
 * Decodes a compiled gettext file into entries and answers lookups from them. fromMo() learns the
 * byte order from the magic word, then walks two parallel tables, one of originals and one of
 * translations, through a bounds-checked reader. Each message goes into entries_, and index_ maps
 * its context and id to its position there. text() and plural() share find() and fall back to the
 * caller's English; fill() and placeholders() work on a pattern alone and need no catalogue.
 */
#include "platform/host/text/MessageCatalogue.hpp"

#include <fstream>
#include <iterator>

namespace {

constexpr std::uint32_t kMagic = 0x950412DEu;
// What kMagic looks like when a file of the opposite byte order is read low byte first.
constexpr std::uint32_t kMagicSwapped = 0xDE120495u;
// The byte between context and id in a compiled message, used in the index keys as well.
constexpr char kContextEnd = '\x04';
// Far more than the host will ever say; a header claiming more is not believed.
constexpr std::uint32_t kMostMessages = 100000;

// Reads numbers and strings at byte positions, returning false and leaving the output alone when a
// range runs past the end. It keeps a reference to the bytes, so it must not outlive them.
class MoReader {
public:
    MoReader(const std::vector<std::uint8_t>& bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    bool word(std::size_t at, std::uint32_t& out) const {
        // Subtracting after the first test cannot wrap, as at + 4 could. Of 10 bytes, position 6
        // leaves 4 and passes, while position 7 leaves 3 and fails.
        if (at > bytes_.size() || bytes_.size() - at < 4) {
            return false;
        }
        const std::uint32_t b0 = bytes_[at];
        const std::uint32_t b1 = bytes_[at + 1];
        const std::uint32_t b2 = bytes_[at + 2];
        const std::uint32_t b3 = bytes_[at + 3];
        // Built by shifts, so the machine's own byte order does not matter: bytes 01 00 00 00 read
        // as 1 unswapped and as 0x01000000 swapped.
        out = swapped_ ? (b0 << 24) | (b1 << 16) | (b2 << 8) | b3 : b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
        return true;
    }

    /// The string the table entry at `at` points to (length, then offset).
    bool string(std::size_t at, std::string& out) const {
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
        // The offset is checked before it is subtracted, again to avoid wrapping; an offset equal
        // to the size passes only with length 0.
        if (!word(at, length) || !word(at + 4, offset) || offset > bytes_.size() ||
            bytes_.size() - offset < length) {
            return false;
        }
        const auto* start = reinterpret_cast<const char*>(bytes_.data()) + offset;
        out.assign(start, length);
        return true;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    bool swapped_;
};

// Gives at least one part, an empty one for empty text, which is why fromMo() can read ids[0]
// unchecked. A NUL at the very end adds an empty last part.
std::vector<std::string> splitAtNul(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t nul = text.find('\0', start);
        parts.push_back(text.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
        if (nul == std::string::npos) {
            return parts;
        }
        start = nul + 1;
    }
}

/// The value of `field` in a catalogue header ("Language: ar\n..."), "" when it is not there.
std::string headerField(const std::string& header, const std::string& field) {
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find('\n', at);
        if (end == std::string::npos) {
            end = header.size();
        }
        const std::string line = header.substr(at, end - at);
        // Searching back from position 0 makes this a starts-with test, so a line "X-Language: ar"
        // is not taken for "Language".
        if (line.rfind(field + ":", 0) == 0) {
            std::string value = line.substr(field.size() + 1);
            const std::size_t first = value.find_first_not_of(' ');
            return first == std::string::npos ? std::string() : value.substr(first);
        }
        at = end + 1;
    }
    return {};
}

// Both the filling of index_ and find() must build keys here. Without a context the key is the
// bare id, so "Open" alone and "Open" under the context "menu" stay separate messages.
std::string keyOf(std::string_view context, std::string_view id) {
    std::string key(context);
    if (!context.empty()) {
        key += kContextEnd;
    }
    key += id;
    return key;
}

} // namespace

MessageCatalogue::MessageCatalogue() : rule_(PluralRule::english()) {}

std::optional<MessageCatalogue> MessageCatalogue::fromMo(const std::vector<std::uint8_t>& bytes,
                                                         std::string& why) {
    std::uint32_t magic = 0;
    // This first read assumes low byte first; whichever constant it equals then settles the order
    // for the real reader. Fewer than 4 bytes fail here too.
    if (!MoReader(bytes, false).word(0, magic) || (magic != kMagic && magic != kMagicSwapped)) {
        why = "not a compiled message catalogue";
        return std::nullopt;
    }
    const MoReader reader(bytes, magic == kMagicSwapped);
    std::uint32_t revision = 0;
    std::uint32_t count = 0;
    std::uint32_t originals = 0;
    std::uint32_t translations = 0;
    if (!reader.word(4, revision) || !reader.word(8, count) || !reader.word(12, originals) ||
        !reader.word(16, translations)) {
        why = "the catalogue's header is cut short";
        return std::nullopt;
    }
    // The upper 16 bits of the revision are its major number: 0 and 1 pass, with whatever minor
    // number.
    if ((revision >> 16) > 1 || count > kMostMessages) {
        why = "the catalogue's header is not one this reader knows";
        return std::nullopt;
    }
    MessageCatalogue catalogue;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string original;
        std::string translated;
        // A table entry is two 32-bit words, so entry 3 of a table at 28 is read at 28 + 8 * 3 =
        // 52.
        if (!reader.string(originals + std::size_t{8} * i, original) ||
            !reader.string(translations + std::size_t{8} * i, translated)) {
            why = "message " + std::to_string(i) + " lies outside the catalogue";
            return std::nullopt;
        }
        // The message with an empty id is the catalogue's header, so it never reaches entries_.
        // Without a Plural-Forms field the English rule from the constructor stays; a field that
        // does not parse rejects the whole catalogue, since its forms could not be chosen rightly.
        if (original.empty()) {
            catalogue.language_ = headerField(translated, "Language");
            const std::string forms = headerField(translated, "Plural-Forms");
            if (!forms.empty()) {
                std::optional<PluralRule> rule = PluralRule::parse(forms);
                if (!rule) {
                    why = "the catalogue's plural rule does not parse: " + forms;
                    return std::nullopt;
                }
                catalogue.rule_ = std::move(*rule);
            }
            continue;
        }
        Entry entry;
        // The context is cut off before the split at NUL, because it stands in front of the
        // singular id only and would otherwise become part of it.
        const std::size_t contextEnd = original.find(kContextEnd);
        if (contextEnd != std::string::npos) {
            entry.context = original.substr(0, contextEnd);
            original.erase(0, contextEnd + 1);
        }
        const std::vector<std::string> ids = splitAtNul(original);
        entry.id = ids[0];
        if (ids.size() > 1) {
            entry.idPlural = ids[1];
        }
        entry.forms = splitAtNul(translated);
        // The key leaves out idPlural, so text() and plural() reach the same entry by its
        // singular. When a key comes twice the later message wins the lookup, though both stay in
        // entries().
        catalogue.index_[keyOf(entry.context, entry.id)] = catalogue.entries_.size();
        catalogue.entries_.push_back(std::move(entry));
    }
    return catalogue;
}

std::optional<MessageCatalogue> MessageCatalogue::load(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return std::nullopt;
    }
    // The extra parentheses keep this from being read as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::optional<MessageCatalogue> catalogue = fromMo(bytes, why);
    if (!catalogue) {
        why = path + ": " + why;
    }
    return catalogue;
}

// The pointer leads into entries_, so it is good only while the catalogue lives unchanged. index_
// holds positions rather than pointers because entries_ moves its elements as it grows.
const MessageCatalogue::Entry* MessageCatalogue::find(std::string_view context, std::string_view id) const {
    const auto it = index_.find(keyOf(context, id));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

std::string MessageCatalogue::text(std::string_view id) const {
    return text({}, id);
}

std::string MessageCatalogue::text(std::string_view context, std::string_view id) const {
    const Entry* entry = find(context, id);
    // A message that is present but has an empty translation also reads as its English.
    if (entry == nullptr || entry->forms.empty() || entry->forms[0].empty()) {
        return std::string(id);
    }
    return entry->forms[0];
}

std::string MessageCatalogue::plural(std::string_view id, std::string_view idPlural, unsigned long n) const {
    return plural({}, id, idPlural, n);
}

std::string MessageCatalogue::plural(std::string_view context, std::string_view id, std::string_view idPlural,
                                     unsigned long n) const {
    const Entry* entry = find(context, id);
    if (entry == nullptr) {
        return std::string(n == 1 ? id : idPlural);
    }
    const auto form = static_cast<std::size_t>(rule_.formFor(n));
    // The rule may pick a form this message lacks: form 2 of a message with two forms falls back
    // to English, chosen by n == 1 and not by the catalogue's rule.
    if (form >= entry->forms.size() || entry->forms[form].empty()) {
        return std::string(n == 1 ? id : idPlural);
    }
    return entry->forms[form];
}

// One pass from left to right: "{done} of {total}" with only done = 3 gives "3 of {total}". Values
// are not scanned again, so braces inside a value are shown as they are. The first pair with a
// matching key wins.
std::string MessageCatalogue::fill(std::string_view pattern,
                                   const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        // A missing opening brace makes close npos as well, so the one test below covers both no
        // brace and an unclosed one; the rest is then copied as it stands.
        const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(at));
            break;
        }
        out.append(pattern.substr(at, open - at));
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        bool filled = false;
        for (const auto& [key, value] : values) {
            if (key == name) {
                out += value;
                filled = true;
                break;
            }
        }
        if (!filled) {
            out.append(pattern.substr(open, close - open + 1));
        }
        at = close + 1;
    }
    return out;
}

// Pairs braces the same way as fill(), so the names are the ones fill() would look up. A name used
// twice is listed twice, and an unclosed brace ends the list.
std::vector<std::string> MessageCatalogue::placeholders(std::string_view pattern) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = pattern.find('{', at);
        if (open == std::string_view::npos) {
            return names;
        }
        const std::size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) {
            return names;
        }
        names.emplace_back(pattern.substr(open + 1, close - open - 1));
        at = close + 1;
    }
}
