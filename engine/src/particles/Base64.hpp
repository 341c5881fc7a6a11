#pragma once
// Base64 text to bytes, for pictures embedded in particle definitions.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::detail {

/// Decodes standard (and URL-safe) base64. White space anywhere is skipped; padding is optional
/// and ends the data. False, with `out` empty, on any other character or a dangling sextet.
bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out);

} // namespace engine::detail
