/*
 * Collects key and value pairs and wraps them in a property-list document. The typed adders store
 * each value as a finished XML element, so text() only has to join them and can be called more
 * than once.
 */
#include "PropertyListWriter.hpp"

#include <cstdio>

namespace lumi::assets {

namespace {
// Working one character at a time keeps the ampersand of an inserted entity from being escaped
// again.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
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
        default:
            out += c;
        }
    }
    return out;
}

std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}
} // namespace

void PropertyListWriter::real(const std::string& key, double value) {
    items_.emplace_back(key, "<real>" + number(value) + "</real>");
}

void PropertyListWriter::integer(const std::string& key, long value) {
    items_.emplace_back(key, "<integer>" + std::to_string(value) + "</integer>");
}

void PropertyListWriter::string(const std::string& key, const std::string& value) {
    items_.emplace_back(key, "<string>" + escape(value) + "</string>");
}

std::string PropertyListWriter::text() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : items_) {
        // value is already markup, so only the key is escaped.
        out += "    <key>" + escape(key) + "</key>\n    " + value + "\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

} // namespace lumi::assets
