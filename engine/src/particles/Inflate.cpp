/*
 * Unpacks one whole gzip or zlib stream with zlib, handing over input in chunks and growing the
 * output as it fills. The buffer starts at a guess taken from the input size and doubles up to the
 * caller's limit. Success means that zlib reported the end of the stream; leaving the loop any
 * other way clears the output.
 */
#include "particles/Inflate.hpp"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace engine::detail {

bool inflateGzipOrZlib(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                       std::size_t maxSize) {
    out.clear();
    if (data == nullptr || size == 0 || maxSize == 0) {
        return false;
    }
    z_stream stream{};
    // 15 + 32: the largest window, and detect a gzip or a zlib header by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return false;
    }
    const std::uint8_t* input = data;
    std::size_t inputLeft = size;
    std::size_t produced = 0;
    // 10000 bytes of input start with room for 40000 and 100 bytes with room for 4096, in both
    // cases held to maxSize.
    out.resize(std::min(maxSize, std::max<std::size_t>(size * 4, 4096)));
    bool ok = false;
    for (;;) {
        // zlib counts in uInt, so larger input goes in by pieces, the next one once the last is
        // used up.
        if (stream.avail_in == 0 && inputLeft > 0) {
            const std::size_t chunk = std::min<std::size_t>(inputLeft, UINT_MAX);
            stream.next_in = const_cast<Bytef*>(input);
            stream.avail_in = static_cast<uInt>(chunk);
            input += chunk;
            inputLeft -= chunk;
        }
        if (produced == out.size()) {
            if (out.size() >= maxSize) {
                break;
            }
            out.resize(std::min(maxSize, out.size() * 2));
        }
        const std::size_t room = std::min<std::size_t>(out.size() - produced, UINT_MAX);
        // Set again on each pass, because the resize above may have moved the buffer.
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (result == Z_STREAM_END) {
            ok = true;
            break;
        }
        if (result == Z_BUF_ERROR) {
            // No progress: either the output is full (grow it) or the input ran out (cut short).
            if (stream.avail_out != 0 && stream.avail_in == 0 && inputLeft == 0) {
                break;
            }
            continue;
        }
        if (result != Z_OK) {
            break;
        }
        if (stream.avail_in == 0 && inputLeft == 0 && stream.avail_out != 0) {
            break; // all input used, stream not finished: truncated
        }
    }
    inflateEnd(&stream);
    if (!ok) {
        out.clear();
        return false;
    }
    out.resize(produced);
    return true;
}

} // namespace engine::detail
