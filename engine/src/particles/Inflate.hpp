#pragma once
// gzip or zlib streams to bytes, for pictures embedded in particle definitions.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

/// The most an embedded picture may inflate to; more is taken as a broken (or hostile) stream.
constexpr std::size_t kMaxInflatedSize = std::size_t{64} * 1024 * 1024;

/// Inflates one complete gzip or zlib stream (the header says which). False, with `out` empty,
/// when the bytes are not such a stream, are cut short, or inflate past `maxSize`.
bool inflateGzipOrZlib(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                       std::size_t maxSize = kMaxInflatedSize);

} // namespace engine::detail
