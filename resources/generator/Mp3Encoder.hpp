#pragma once
// Encodes mono samples to MP3 with LAME.

#include <cstdint>
#include <vector>

namespace lumi::assets {

class Mp3Encoder {
public:
    /// Constant bit rate, mono, no ID3 tag; the first frame is LAME's info tag with the encoder
    /// delay and padding, so players that honour it loop a sound without a gap.
    static std::vector<std::uint8_t> encode(const std::vector<float>& samples, int sampleRate, int kbps);
};

} // namespace lumi::assets
