#include "engine/services/SettingsStore.hpp"

#include "engine/services/AtomicFile.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/NumberText.hpp"
#include "engine/services/Utf8Text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

namespace {

constexpr const char* kRootName = "settings";
constexpr const char* kVersion = "1";
// The game's own file is a few hundred bytes; anything near this is not one of ours, and reading
// it whole would only cost memory.
constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;

// Every NaN is kept as the one quiet NaN: the file spells it "nan", so this is what reads back.
float canonicalFloat(float value) {
    return std::isnan(value) ? std::numeric_limits<float>::quiet_NaN() : value;
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Attribute text as written: the five named entities and numeric references for '&', '<', '>',
// '"' and every control character, so that the value survives any XML reader's whitespace
// normalisation. Control characters other than tab, newline and carriage return (U+0000
// included, which keys may hold) go beyond XML 1.0; our own reader takes them.
void appendEscaped(std::string& out, std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "&#";
                out += std::to_string(static_cast<unsigned>(c));
                out += ';';
            } else {
                out += ch;
            }
        }
    }
}

// The reverse of appendEscaped for the raw attribute text pugixml hands over (it is told not to
// decode). Raw control characters and '<' are refused: an XML reader would not keep them as they
// are, so a file holding them was not written by us and means something else to other tools.
bool decodeAttribute(const char* raw, std::string& out) {
    out.clear();
    for (const char* p = raw; *p != '\0';) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == '<') {
            return false;
        }
        if (c != '&') {
            out += *p++;
            continue;
        }
        const char* semicolon = std::strchr(p, ';');
        if (semicolon == nullptr) {
            return false;
        }
        const std::string_view name(p + 1, static_cast<std::size_t>(semicolon - p - 1));
        if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
                code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                return false;
            }
            appendUtf8(out, code);
        } else {
            return false;
        }
        p = semicolon + 1;
    }
    return true;
}

// Reads exactly the attributes named `first` and `second`, each once, and nothing else.
bool readTwoAttributes(const pugi::xml_node& node, const char* first, std::string& firstValue,
                       const char* second, std::string& secondValue) {
    bool haveFirst = false;
    bool haveSecond = false;
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        bool* seen = nullptr;
        std::string* value = nullptr;
        if (std::strcmp(attribute.name(), first) == 0) {
            seen = &haveFirst;
            value = &firstValue;
        } else if (std::strcmp(attribute.name(), second) == 0) {
            seen = &haveSecond;
            value = &secondValue;
        } else {
            return false;
        }
        if (*seen || !decodeAttribute(attribute.value(), *value)) {
            return false;
        }
        *seen = true;
    }
    return haveFirst && haveSecond;
}

// Whole numbers only: floating text goes through NumberText, which reads alike in every build.
template <typename T> bool parseNumber(const std::string& text, T& out) {
    static_assert(std::is_integral_v<T>, "the browser build's std::from_chars reads whole numbers only");
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && stop == end;
}

bool parseValue(std::string_view type, const std::string& text, SettingsStore::Value& out) {
    if (type == "bool") {
        if (text == "true" || text == "false") {
            out = text == "true";
            return true;
        }
        return false;
    }
    if (type == "int") {
        int value = 0;
        if (!parseNumber(text, value)) {
            return false;
        }
        out = value;
        return true;
    }
    if (type == "float") {
        const std::optional<float> value = NumberText::parseFloat(text);
        if (!value) {
            return false;
        }
        out = canonicalFloat(*value);
        return true;
    }
    return false;
}

// Shortest text that reads back to the same float: 0.914f is written "0.914".
std::string floatText(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return NumberText::format(value);
}

void appendEntry(std::string& out, const std::string& key, const SettingsStore::Value& value) {
    const char* type = "bool";
    std::string text;
    if (const bool* b = std::get_if<bool>(&value)) {
        text = *b ? "true" : "false";
    } else if (const int* i = std::get_if<int>(&value)) {
        type = "int";
        text = std::to_string(*i);
    } else {
        type = "float";
        text = floatText(std::get<float>(value));
    }
    out += "    <";
    out += type;
    out += " key=\"";
    appendEscaped(out, key);
    out += "\" value=\"";
    out += text;
    out += "\"/>\n";
}

} // namespace

SettingsStore::SettingsStore(std::string filePath) : filePath_(std::move(filePath)) {
    if (isInMemoryOnly()) {
        return;
    }
    AtomicFile::removeStaleTemporaries(filePath_);
    std::string bytes;
    std::string error;
    switch (AtomicFile::read(filePath_, bytes, error, kMaxFileBytes)) {
    case AtomicFile::ReadStatus::Missing:
        return;
    case AtomicFile::ReadStatus::Failed:
        log("settings: unreadable settings file %s, starting empty (%s)", filePath_.c_str(), error.c_str());
        return;
    case AtomicFile::ReadStatus::Ok:
        if (!parse(bytes, values_)) {
            log("settings: unreadable settings file %s, starting empty", filePath_.c_str());
        }
        return;
    }
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const bool* value = std::get_if<bool>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

bool SettingsStore::store(const std::string& key, Value value) {
    if (!Utf8Text::isValid(key)) {
        log("settings: key of %zu bytes is not UTF-8 text, value not stored", key.size());
        return false;
    }
    values_[key] = value;
    return true;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    store(key, value);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    store(key, value);
}

void SettingsStore::setFloatForKey(const std::string& key, float value) {
    store(key, canonicalFloat(value));
}

bool SettingsStore::flush() {
    if (isInMemoryOnly()) {
        return false;
    }
    // A rename would put our file in place of whatever the player or another program put at the
    // path (or fail on a folder at every flush); the values stay in memory instead, said once.
    std::string standing;
    if (!AtomicFile::holdsReplaceableFile(filePath_, standing)) {
        if (!keptInMemoryReported_) {
            keptInMemoryReported_ = true;
            log("settings: %s is %s, not a settings file; settings are kept in memory only and not saved",
                filePath_.c_str(), standing.c_str());
        }
        return false;
    }
    keptInMemoryReported_ = false;
    const std::string bytes = serialize(values_);
    // The next start would refuse a file this large and lose every value in it.
    if (bytes.size() > kMaxFileBytes) {
        log("settings: cannot save settings file %s: %zu bytes, more than the %zu a settings file may hold",
            filePath_.c_str(), bytes.size(), kMaxFileBytes);
        return false;
    }
    std::string error;
    if (!AtomicFile::replace(filePath_, bytes, error)) {
        log("settings: cannot save settings file %s: %s", filePath_.c_str(), error.c_str());
        return false;
    }
    return true;
}

std::string SettingsStore::serialize(const std::map<std::string, Value>& values) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"";
    out += kVersion;
    out += "\" count=\"";
    out += std::to_string(values.size());
    out += "\">\n";
    for (const auto& [key, value] : values) {
        appendEntry(out, key, value);
    }
    out += "</settings>\n";
    return out;
}

bool SettingsStore::parse(const std::string& bytes, std::map<std::string, Value>& out) {
    out.clear();
    // pugixml works on C strings, so a NUL byte would silently end the document early.
    if (bytes.find('\0') != std::string::npos || !Utf8Text::isValid(bytes)) {
        return false;
    }
    pugi::xml_document document;
    // No decoding, no whitespace or line-end rewriting: decodeAttribute sees the text as it is.
    // CDATA and text outside the root (fragment mode) are parsed only so that they can be refused
    // below instead of being skipped unseen.
    const pugi::xml_parse_result result = document.load_buffer(
        bytes.data(), bytes.size(), pugi::parse_cdata | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) {
        return false;
    }
    const pugi::xml_node root = document.first_child();
    if (root.type() != pugi::node_element || std::strcmp(root.name(), kRootName) != 0 ||
        root.next_sibling() != nullptr) {
        return false;
    }
    std::string version;
    std::string countText;
    std::size_t count = 0;
    if (!readTwoAttributes(root, "version", version, "count", countText) || version != kVersion ||
        !parseNumber(countText, count)) {
        return false;
    }

    std::map<std::string, Value> values;
    std::string key;
    std::string text;
    for (const pugi::xml_node& entry : root.children()) {
        Value value;
        if (entry.type() != pugi::node_element || entry.first_child() != nullptr ||
            !readTwoAttributes(entry, "key", key, "value", text) || !parseValue(entry.name(), text, value)) {
            return false;
        }
        // A file we wrote never names a key twice; one that does is not ours to guess about.
        if (!values.emplace(key, value).second) {
            return false;
        }
    }
    if (values.size() != count) {
        return false;
    }
    out = std::move(values);
    return true;
}

} // namespace engine
