/*
 * Encodes mono float samples to a constant-bitrate MP3 held in memory. The order is fixed by LAME:
 * settings, lame_init_params(), the samples in chunks, the flush, the info tag, then lame_close().
 * If the encoder can't be set up, the result is empty.
 */
#include "Mp3Encoder.hpp"

#include <algorithm>
#include <cstring>
#include <lame/lame.h>

namespace lumi::assets {

std::vector<std::uint8_t> Mp3Encoder::encode(const std::vector<float>& samples, int sampleRate, int kbps) {
    std::vector<std::uint8_t> out;
    lame_global_flags* gf = lame_init();
    if (gf == nullptr) {
        return out;
    }
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, sampleRate);
    lame_set_out_samplerate(gf, sampleRate);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    // Keeps ID3 data out of the output, so the reserved info frame stays at offset 0, where the
    // tag is copied later.
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return out;
    }
    constexpr int kChunk = 8192;
    // Room for LAME's worst case per call: 8192 * 5 / 4 + 7200 = 17440 bytes.
    std::vector<unsigned char> mp3(static_cast<std::size_t>(kChunk * 5 / 4 + 7200));
    std::vector<float> chunk(kChunk);
    for (std::size_t pos = 0; pos < samples.size(); pos += kChunk) {
        // The last chunk may be short: 20000 samples go in as 8192, 8192 and 3616.
        const std::size_t n = std::min<std::size_t>(kChunk, samples.size() - pos);
        // LAME's float input is full scale at +-1.
        std::copy_n(samples.begin() + static_cast<long>(pos), n, chunk.begin());
        const int bytes = lame_encode_buffer_ieee_float(gf, chunk.data(), nullptr, static_cast<int>(n),
                                                        mp3.data(), static_cast<int>(mp3.size()));
        // Zero is normal here: LAME holds samples back until a frame is full.
        if (bytes > 0) {
            out.insert(out.end(), mp3.begin(), mp3.begin() + bytes);
        }
    }
    // Brings out the samples still held back; without it the sound's end would be cut off.
    const int tail = lame_encode_flush(gf, mp3.data(), static_cast<int>(mp3.size()));
    if (tail > 0) {
        out.insert(out.end(), mp3.begin(), mp3.begin() + tail);
    }
    // The info tag was reserved as the first frame; fill it in now that the length is known.
    std::vector<unsigned char> tag(2880);
    const std::size_t tagBytes = lame_get_lametag_frame(gf, tag.data(), tag.size());
    // The size check keeps the copy inside the output.
    if (tagBytes > 0 && tagBytes <= out.size()) {
        std::memcpy(out.data(), tag.data(), tagBytes);
    }
    lame_close(gf);
    return out;
}

} // namespace lumi::assets
