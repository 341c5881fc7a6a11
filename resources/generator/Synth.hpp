#pragma once
// Building blocks for the game's sounds: a few soft instrument voices, filtered noise and the
// level tools. Buffers are mono floats at kRate; a buffer can be written "around the loop" so a
// note that rings past the end continues at the start and the sound loops seamlessly.

#include "Random.hpp"

#include <vector>

namespace lumi::assets {

enum class Voice {
    MusicBox, ///< bright bell with a long soft ring
    Marimba,  ///< woody, short
    Bass,     ///< round low sine
    Glass,    ///< high, pure, for sparkles
};

class Synth {
public:
    static constexpr int kRate = 44100;

    static double midiToHz(double note);
    static std::size_t samplesFor(double seconds);

    /// Adds a note of `seconds` (the voice rings on after it with its own release).
    /// With `wrap`, samples past the end of the buffer continue at its start.
    static void note(std::vector<float>& buf, double startSeconds, double seconds, double midi, double gain,
                     Voice voice, bool wrap);
    /// Adds a sine whose pitch glides from f0 to f1 with an exponential fade of `decay` seconds.
    static void chirp(std::vector<float>& buf, double startSeconds, double seconds, double f0, double f1,
                      double gain, double decay, bool wrap);
    /// White noise through a band-pass around `centreHz` (two one-pole sections).
    static std::vector<float> bandNoise(std::size_t count, double lowHz, double highHz, Random& rnd);

    /// A feedback echo, written around the loop when `wrap`.
    static void echo(std::vector<float>& buf, double delaySeconds, double feedback, double mix, bool wrap);
    /// Makes the last `seconds` of `buf` flow into its start: the result loops with no seam.
    /// `buf` must be longer than its loop by `seconds`; it is cut to the loop length.
    static void closeLoop(std::vector<float>& buf, double seconds);
    /// Short fades at both ends (a few milliseconds) so no player clicks on a cut.
    static void softEnds(std::vector<float>& buf, double inSeconds, double outSeconds);
    /// Scales to the target RMS level, then lowers it further if the peak would pass `peakLimit`.
    static void normalise(std::vector<float>& buf, double targetRms, double peakLimit);
    static double rms(const std::vector<float>& buf);
    static double peak(const std::vector<float>& buf);
};

} // namespace lumi::assets
