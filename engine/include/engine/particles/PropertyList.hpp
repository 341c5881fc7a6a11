#pragma once
// A reader for the flat XML property lists that particle editors export: one <dict> of
// alternating <key> and value elements. It never fetches the document's DTD and never throws.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PropertyList {
public:
    enum class Type {
        Number, ///< <real> or <integer> (both read as a number)
        Bool,   ///< <true/> or <false/>
        String, ///< <string> (also <data> and <date>, kept as their text)
    };

    struct Value {
        Type type = Type::Number;
        double number = 0.0;
        bool boolean = false;
        std::string text;
    };

    /// Reads a property list from XML bytes, replacing what was read before. False (and an
    /// empty list) when the bytes are not a property list holding a <dict>. Values that cannot
    /// be read (an empty or malformed number, nested containers, a value without a key) are
    /// left out as if absent; a key given twice keeps its last value.
    bool loadFromMemory(const void* data, std::size_t size);
    bool loadFromString(std::string_view xml) { return loadFromMemory(xml.data(), xml.size()); }
    void clear() { entries_.clear(); }

    bool contains(const std::string& key) const { return entries_.count(key) != 0; }
    std::size_t size() const { return entries_.size(); }
    const Value* find(const std::string& key) const;

    /// A finite number: a <real> or <integer>, a <true/>/<false/> as 1/0, or a <string> that
    /// holds nothing but a number. Absent otherwise.
    std::optional<double> getNumber(const std::string& key) const;
    /// A <true/>/<false/>, or a number (non-zero is true). Absent otherwise.
    std::optional<bool> getBool(const std::string& key) const;
    /// The text of a <string>. Absent for other types.
    std::optional<std::string> getString(const std::string& key) const;

    const std::map<std::string, Value, std::less<>>& entries() const { return entries_; }

    /// Parses a whole text (surrounding white space allowed) as a finite number; "" or junk is absent.
    static std::optional<double> parseNumber(std::string_view text);

private:
    std::map<std::string, Value, std::less<>> entries_;
};

} // namespace engine
