/*
 * Reads the top dictionary of an XML property list into a flat map from key to typed value.
 * Loading walks the elements in order and joins each value to the key just before it. The getters
 * look an entry up and convert between types where that makes sense, giving no value when the key
 * is absent or the conversion fails. Numbers from elements and from strings go through the same
 * parser.
 */
#include "engine/particles/PropertyList.hpp"

#include "engine/services/NumberText.hpp"

#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// All character data of an element: editors sometimes split a long string with comments or
// CDATA sections, and the pieces belong together.
std::string elementText(const pugi::xml_node& element) {
    std::string text;
    for (const pugi::xml_node& piece : element.children()) {
        if (piece.type() == pugi::node_pcdata || piece.type() == pugi::node_cdata) {
            text += piece.value();
        }
    }
    return text;
}

// Gives an empty node when there is no dictionary. A plist element without one ends the search,
// with no second look at the top level.
pugi::xml_node findDict(const pugi::xml_document& document) {
    const pugi::xml_node plist = document.child("plist");
    if (plist) {
        return plist.child("dict");
    }
    // A bare <dict> at the top is read too.
    return document.child("dict");
}

} // namespace

// Trims white space and drops one leading plus, so " +1.5 " reads as 1.5. Infinity and NaN are
// refused, so callers can count on a finite number.
std::optional<double> PropertyList::parseNumber(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    const std::optional<double> value = NumberText::parseDouble(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

bool PropertyList::loadFromMemory(const void* data, std::size_t size) {
    // Clearing before any check means that a failed load leaves the list empty, not holding the
    // previous one.
    entries_.clear();
    if (data == nullptr || size == 0) {
        return false;
    }
    try {
        pugi::xml_document document;
        // No parse_doctype: the DOCTYPE is skipped and its DTD never looked at.
        const pugi::xml_parse_result parsed = document.load_buffer(data, size, pugi::parse_default);
        if (!parsed) {
            return false;
        }
        const pugi::xml_node dict = findDict(document);
        if (!dict) {
            return false;
        }
        std::string key;
        // True between a key and its value. It is kept apart from the text because an empty key is
        // accepted as well.
        bool haveKey = false;
        for (const pugi::xml_node& element : dict.children()) {
            if (element.type() != pugi::node_element) {
                continue;
            }
            const char* name = element.name();
            if (std::strcmp(name, "key") == 0) {
                // Two keys in a row leave the second one waiting; the first gets no value.
                key = std::string(trim(elementText(element)));
                haveKey = true;
                continue;
            }
            if (!haveKey) {
                continue; // a value without a key
            }
            // The key is used up here even when its value is then skipped, so a later stray value
            // cannot attach to it.
            haveKey = false;
            Value value;
            if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
                const std::optional<double> number = parseNumber(elementText(element));
                if (!number) {
                    // An empty <integer></integer> means "not set".
                    entries_.erase(key);
                    continue;
                }
                value.type = Type::Number;
                value.number = *number;
            } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
                value.type = Type::Bool;
                value.boolean = name[0] == 't';
                value.number = value.boolean ? 1.0 : 0.0;
            } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "data") == 0 ||
                       std::strcmp(name, "date") == 0) {
                value.type = Type::String;
                value.text = elementText(element);
            } else {
                // Nested containers are not entered, so their keys cannot mix with those of the
                // top dictionary.
                continue; // nested <dict>/<array> and anything unknown
            }
            // When a key is repeated, the last readable value wins.
            entries_.insert_or_assign(key, std::move(value));
        }
        return true;
    } catch (...) {
        // Only allocation can fail here; a list that could not be read is simply empty.
        entries_.clear();
        return false;
    }
}

// The pointer leads into the map and must not be kept across another load.
const PropertyList::Value* PropertyList::find(const std::string& key) const {
    const auto it = entries_.find(key);
    return it != entries_.end() ? &it->second : nullptr;
}

// Booleans count as 1 or 0, and strings are parsed, so a number written as a <string> element
// still works.
std::optional<double> PropertyList::getNumber(const std::string& key) const {
    const Value* value = find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    switch (value->type) {
    case Type::Number:
        return value->number;
    case Type::Bool:
        return value->boolean ? 1.0 : 0.0;
    case Type::String:
        return parseNumber(value->text);
    }
    return std::nullopt;
}

// Numbers are true unless zero. Strings may be one of six exact spellings or a number, so "1" is
// true, while "True" gives no value.
std::optional<bool> PropertyList::getBool(const std::string& key) const {
    const Value* value = find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    switch (value->type) {
    case Type::Bool:
        return value->boolean;
    case Type::Number:
        return value->number != 0.0;
    case Type::String: {
        const std::string_view text = trim(value->text);
        if (text == "true" || text == "YES" || text == "yes") {
            return true;
        }
        if (text == "false" || text == "NO" || text == "no") {
            return false;
        }
        if (const std::optional<double> number = parseNumber(text)) {
            return *number != 0.0;
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Gives text for string, data and date elements only; numbers and booleans are not turned into
// text.
std::optional<std::string> PropertyList::getString(const std::string& key) const {
    const Value* value = find(key);
    if (value == nullptr || value->type != Type::String) {
        return std::nullopt;
    }
    return value->text;
}

} // namespace engine
