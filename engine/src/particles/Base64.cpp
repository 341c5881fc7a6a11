/*
 * Decodes Base64 text by looking up each character in a table built at compile time and gathering
 * four sextets into three bytes. Whitespace is skipped, and on failure the output is left empty.
 */
#include "particles/Base64.hpp"

#include <array>

namespace engine::detail {

namespace {

// These markers lie above 63, so they cannot be mistaken for a sextet.
constexpr std::uint8_t kInvalid = 0xFF;
constexpr std::uint8_t kSpace = 0xFE;
constexpr std::uint8_t kPad = 0xFD;

constexpr std::array<std::uint8_t, 256> makeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) {
        entry = kInvalid;
    }
    for (std::size_t i = 0; i < 26; ++i) {
        table['A' + i] = static_cast<std::uint8_t>(i);
        table['a' + i] = static_cast<std::uint8_t>(26 + i);
    }
    for (std::size_t i = 0; i < 10; ++i) {
        table['0' + i] = static_cast<std::uint8_t>(52 + i);
    }
    table['+'] = 62;
    table['/'] = 63;
    // The URL-safe alphabet shares these two values, so both spellings decode alike.
    table['-'] = 62;
    table['_'] = 63;
    table['='] = kPad;
    for (const char c : {' ', '\t', '\n', '\r', '\f', '\v'}) {
        table[static_cast<unsigned char>(c)] = kSpace;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kTable = makeTable();

} // namespace

bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    int count = 0;
    bool padded = false;
    for (const char c : text) {
        const std::uint8_t code = kTable[static_cast<unsigned char>(c)];
        if (code == kSpace) {
            continue;
        }
        if (code == kPad) {
            // Only padding or whitespace may follow. The number of pads is not compared with the
            // group, so unpadded text decodes too.
            padded = true;
            continue;
        }
        if (code == kInvalid || padded) {
            out.clear();
            return false;
        }
        bits = (bits << 6) | code;
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A final group of two or three sextets carries one or two bytes; a single one carries none.
    if (count == 1) {
        out.clear();
        return false;
    }
    // Leftover low bits are dropped: "TQ" gives 19 and 16, so bits is 1232 and 1232 >> 4 is the
    // single byte 77.
    if (count == 2) {
        out.push_back(static_cast<std::uint8_t>(bits >> 4));
    } else if (count == 3) {
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return true;
}

} // namespace engine::detail
