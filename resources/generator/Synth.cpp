/*
 * Builds sounds by adding sine voices, gliding tones and echoes into float buffers, and by
 * filtering random noise into new ones. Notes and chirps mix on top of what a buffer already holds
 * and never lengthen it, so the caller sizes it first. Wrapped writes take the current buffer size
 * as the loop length, whereas the loop crossfade shortens the buffer, so the order of those two
 * matters. Level scaling measures the whole buffer, so anything mixed in afterwards shifts the
 * level it set.
 */
#include "Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumi::assets {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One sine of a voice, at ratio times the note's frequency. A gain of 0 marks an unused slot,
// which note() skips.
struct Partial {
    double ratio;
    double gain;
    double decayScale; ///< higher partials fade faster
};

// Times are in seconds. The attack is a linear ramp, while decay and release are time constants of
// exponential fades.
struct VoiceShape {
    double attack;
    double decay; ///< seconds for the ring to fall by e
    double release;
    Partial partials[4];
};

// The partials of each voice: a few sines, tuned by ear for soft, round timbres.
constexpr VoiceShape kVoices[] = {
    /* MusicBox */ {
        0.004, 0.75, 0.25, {{1.0, 1.0, 1.0}, {2.0, 0.32, 0.55}, {3.0, 0.10, 0.35}, {5.04, 0.05, 0.2}}},
    /* Marimba  */
    {0.003, 0.32, 0.10, {{1.0, 1.0, 1.0}, {3.98, 0.22, 0.30}, {9.2, 0.04, 0.12}, {2.0, 0.08, 0.5}}},
    /* Bass     */
    {0.012, 1.10, 0.20, {{1.0, 1.0, 1.0}, {2.0, 0.18, 0.6}, {3.0, 0.05, 0.4}, {0.0, 0.0, 1.0}}},
    /* Glass    */
    {0.002, 0.35, 0.10, {{1.0, 1.0, 1.0}, {2.76, 0.25, 0.4}, {5.4, 0.08, 0.25}, {0.0, 0.0, 1.0}}},
};

void add(std::vector<float>& buf, long index, double value, bool wrap) {
    const long n = static_cast<long>(buf.size());
    if (index < 0) {
        return;
    }
    if (index >= n) {
        if (!wrap) {
            return;
        }
        // The remainder, not a single subtraction, lets a long ring go round a short loop several
        // times.
        index %= n;
    }
    buf[static_cast<std::size_t>(index)] += static_cast<float>(value);
}
} // namespace

double Synth::midiToHz(double note) {
    // Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz. Fractional notes work too.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

std::size_t Synth::samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

void Synth::note(std::vector<float>& buf, double startSeconds, double seconds, double midi, double gain,
                 Voice voice, bool wrap) {
    // The enum value is the table index, so kVoices must keep the order of Voice.
    const VoiceShape& v = kVoices[static_cast<int>(voice)];
    const double f = midiToHz(midi);
    // Leaves room for the fade after the held part: a 1 s MusicBox note runs 1 + 1 + 1.875 = 3.875
    // s.
    const double ring = seconds + v.release * 4.0 + v.decay * 2.5;
    const long start = static_cast<long>(samplesFor(startSeconds));
    const long count = static_cast<long>(samplesFor(ring));
    const long held = static_cast<long>(samplesFor(seconds));
    // Each partial is a decaying phasor turned a fixed step per sample: the same sines as
    // sin() and exp() would give, at a fraction of the cost.
    struct Phasor {
        double re, im, stepRe, stepIm, gain;
    };
    Phasor ph[4];
    int used = 0;
    for (const Partial& p : v.partials) {
        // A partial at or above half the sample rate would fold back as a false lower tone, so
        // high notes lose their upper partials.
        if (p.gain <= 0.0 || f * p.ratio >= kRate / 2.0) {
            continue;
        }
        const double w = kTwoPi * f * p.ratio / kRate;
        // The per-sample shrink factor. MusicBox's second partial falls by e in 0.75 * 0.55 =
        // 0.4125 s.
        const double k = std::exp(-1.0 / (kRate * v.decay * p.decayScale));
        // Starting at 1 + 0i makes the imaginary part a sine that begins at zero.
        ph[used++] = Phasor{1.0, 0.0, std::cos(w) * k, std::sin(w) * k, p.gain};
    }
    const double attackSamples = v.attack * kRate;
    const double releaseStep = std::exp(-1.0 / (kRate * v.release));
    double off = 1.0;
    for (long i = 0; i < count; ++i) {
        double s = 0.0;
        for (int j = 0; j < used; ++j) {
            Phasor& q = ph[j];
            s += q.gain * q.im;
            // Held in a temporary because the next line still needs the old q.re.
            const double re = q.re * q.stepRe - q.im * q.stepIm;
            q.im = q.re * q.stepIm + q.im * q.stepRe;
            q.re = re;
        }
        const double attack = std::min(1.0, static_cast<double>(i) / attackSamples);
        if (i > held) {
            off *= releaseStep; // let go: the note fades with its release
        }
        add(buf, start + i, gain * attack * off * s, wrap);
    }
}

void Synth::chirp(std::vector<float>& buf, double startSeconds, double seconds, double f0, double f1,
                  double gain, double decay, bool wrap) {
    const long start = static_cast<long>(samplesFor(startSeconds));
    const long count = static_cast<long>(samplesFor(seconds));
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / seconds;
        // The glide is even in pitch, not in hertz: from 400 to 1600 Hz the midpoint is 800. Both
        // ends must be above zero.
        const double f = f0 * std::pow(f1 / f0, u);
        // Summing the phase step by step keeps the wave continuous while its frequency changes.
        phase += kTwoPi * f / kRate;
        const double attack = std::min(1.0, t / 0.002);
        // Brings the last 4 ms down towards zero, since the exponential fade may still be audible
        // there.
        const double tail = std::min(1.0, (seconds - t) / 0.004);
        add(buf, start + i, gain * attack * tail * std::exp(-t / decay) * std::sin(phase), wrap);
    }
}

// Two low-passes in a row and one high-pass, so the noise falls off more steeply above highHz than
// below lowHz.
std::vector<float> Synth::bandNoise(std::size_t count, double lowHz, double highHz, Random& rnd) {
    std::vector<float> out(count);
    const double aLow = std::exp(-kTwoPi * highHz / kRate); // low-pass at highHz
    const double aHigh = std::exp(-kTwoPi * lowHz / kRate); // high-pass at lowHz
    double lp1 = 0.0;
    double lp2 = 0.0;
    double hpPrevIn = 0.0;
    double hp = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double white = rnd.unit() * 2.0 - 1.0;
        lp1 = (1.0 - aLow) * white + aLow * lp1;
        lp2 = (1.0 - aLow) * lp1 + aLow * lp2;
        // Only changes in the input feed this stage, so a constant offset dies away.
        hp = aHigh * (hp + lp2 - hpPrevIn);
        hpPrevIn = lp2;
        out[i] = static_cast<float>(hp);
    }
    return out;
}

void Synth::echo(std::vector<float>& buf, double delaySeconds, double feedback, double mix, bool wrap) {
    const long n = static_cast<long>(buf.size());
    const long d = static_cast<long>(samplesFor(delaySeconds));
    if (d <= 0 || d >= n) {
        return;
    }
    // Echoes gather apart from buf so that each pass reads the dry sound. With mix 0.4 and
    // feedback 0.5, the repeats come at 0.4, 0.2 and 0.1.
    std::vector<float> wet(buf.size(), 0.0f);
    // Around a loop, a few passes let the echoes of the end ring on into the start.
    const int passes = wrap ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (long i = 0; i < n; ++i) {
            long j = i - d;
            if (j < 0) {
                if (!wrap) {
                    continue;
                }
                j += n;
            }
            const auto src = static_cast<std::size_t>(j);
            // Going upwards, wet[src] already holds this pass's value. Only a wrapped src reads
            // the previous pass, which is zero in the first one.
            wet[static_cast<std::size_t>(i)] =
                static_cast<float>(static_cast<double>(buf[src]) + feedback * static_cast<double>(wet[src]));
        }
    }
    for (std::size_t i = 0; i < buf.size(); ++i) {
        buf[i] += static_cast<float>(mix * static_cast<double>(wet[i]));
    }
}

void Synth::closeLoop(std::vector<float>& buf, double seconds) {
    const std::size_t x = samplesFor(seconds);
    // A buffer too short for the crossfade keeps its full length.
    if (buf.size() <= 2 * x) {
        return;
    }
    // With 11 s of sound and a 1 s crossfade the loop is 10 s. Its first sample is then almost
    // wholly buf[loop], the natural successor of the new last sample.
    const std::size_t loop = buf.size() - x;
    for (std::size_t i = 0; i < x; ++i) {
        // Equal-power crossfade: the start fades in while the overhang that follows the end fades out.
        const double u = (static_cast<double>(i) + 0.5) / static_cast<double>(x);
        const double in = std::sin(u * std::numbers::pi / 2.0);
        const double out = std::cos(u * std::numbers::pi / 2.0);
        buf[i] =
            static_cast<float>(static_cast<double>(buf[i]) * in + static_cast<double>(buf[loop + i]) * out);
    }
    buf.resize(loop);
}

void Synth::softEnds(std::vector<float>& buf, double inSeconds, double outSeconds) {
    const std::size_t n = buf.size();
    // Clamped so a short buffer is never overrun; where the two fades overlap, both apply.
    const std::size_t a = std::min(n, samplesFor(inSeconds));
    const std::size_t b = std::min(n, samplesFor(outSeconds));
    for (std::size_t i = 0; i < a; ++i) {
        buf[i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(a));
    }
    for (std::size_t i = 0; i < b; ++i) {
        buf[n - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(b));
    }
}

double Synth::rms(const std::vector<float>& buf) {
    if (buf.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (float v : buf) {
        sum += static_cast<double>(v) * static_cast<double>(v);
    }
    return std::sqrt(sum / static_cast<double>(buf.size()));
}

double Synth::peak(const std::vector<float>& buf) {
    double p = 0.0;
    for (float v : buf) {
        p = std::max(p, std::fabs(static_cast<double>(v)));
    }
    return p;
}

void Synth::normalise(std::vector<float>& buf, double targetRms, double peakLimit) {
    const double r = rms(buf);
    // Silence and empty buffers have no level to scale from, and the division below would fail.
    if (r <= 0.0) {
        return;
    }
    double k = targetRms / r;
    const double p = peak(buf) * k;
    if (p > peakLimit) {
        // With RMS 0.1, peak 0.6, target 0.2 and limit 0.9, k starts at 2, the peak would be 1.2,
        // and k drops to 1.5. The limit wins, leaving RMS at 0.15.
        k *= peakLimit / p;
    }
    for (float& v : buf) {
        v = static_cast<float>(static_cast<double>(v) * k);
    }
}

} // namespace lumi::assets
