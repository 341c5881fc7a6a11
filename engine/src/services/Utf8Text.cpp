#include "engine/services/Utf8Text.hpp"

#include <cstdint>

namespace engine {

namespace {

struct Sequence {
    std::size_t length = 0; ///< bytes it takes up: a whole character, or the part that broke off
    bool valid = false;
};

// The character starting at `at`, or the longest start of one found there before it breaks off
// (at least its first byte), so every broken part becomes exactly one replacement character.
Sequence sequenceAt(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        return {1, true};
    }
    std::size_t length = 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false}; // a continuation byte on its own, C0, C1 or F5 to FF
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= bytes.size() || byte(at + k) < low || byte(at + k) > high) {
            return {k, false};
        }
        low = 0x80;
        high = 0xBF;
    }
    return {length, true};
}

} // namespace

bool Utf8Text::isValid(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const Sequence sequence = sequenceAt(bytes, at);
        if (!sequence.valid) {
            return false;
        }
        at += sequence.length;
    }
    return true;
}

std::string Utf8Text::repaired(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t copiedUpTo = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const Sequence sequence = sequenceAt(bytes, at);
        if (!sequence.valid) {
            out.append(bytes, copiedUpTo, at - copiedUpTo);
            out += "\xEF\xBF\xBD";
            copiedUpTo = at + sequence.length;
        }
        at += sequence.length;
    }
    out.append(bytes, copiedUpTo, bytes.size() - copiedUpTo);
    return out;
}

} // namespace engine
