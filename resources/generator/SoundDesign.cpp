#include "SoundDesign.hpp"

#include "Random.hpp"
#include "Synth.hpp"

#include <cmath>
#include <numbers>

namespace lumi::assets {

namespace {

constexpr double kBeat = 0.6; // 100 beats a minute
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 16;

struct TuneNote {
    double beat; ///< from the start of the tune
    double beats;
    int midi;
};

// The melody, four phrases of four bars in C major (C Am F G, C Am F G, F G Em Am, F G C G);
// bar 16 climbs back to the opening E so the loop never sounds finished.
constexpr TuneNote kMelody[] = {
    {0, 1, 76},  {1, 1, 79},  {2, 1, 81},  {3, 1, 79},  {4, 2, 76},  {6, 1, 72},  {7, 1, 74},  {8, 1, 72},
    {9, 1, 74},  {10, 1, 76}, {11, 1, 79}, {12, 3, 74}, {16, 1, 76}, {17, 1, 79}, {18, 1, 81}, {19, 1, 84},
    {20, 2, 81}, {22, 1, 79}, {23, 1, 76}, {24, 1, 74}, {25, 1, 76}, {26, 1, 79}, {27, 1, 76}, {28, 1, 74},
    {29, 1, 76}, {30, 2, 74}, {32, 2, 81}, {34, 1, 79}, {35, 1, 81}, {36, 2, 79}, {38, 1, 74}, {39, 1, 76},
    {40, 1, 76}, {41, 1, 79}, {42, 1, 83}, {43, 1, 79}, {44, 3, 81}, {48, 1, 84}, {49, 1, 81}, {50, 1, 79},
    {51, 1, 81}, {52, 1, 79}, {53, 1, 76}, {54, 2, 74}, {56, 1, 76}, {57, 1, 74}, {58, 2, 72}, {60, 1, 74},
    {61, 1, 67}, {62, 1, 71}, {63, 1, 74},
};

struct Chord {
    int root; ///< bass note
    int tones[3];
};

constexpr Chord kC{48, {60, 64, 67}};
constexpr Chord kAm{45, {57, 60, 64}};
constexpr Chord kF{41, {53, 57, 60}};
constexpr Chord kG{43, {55, 59, 62}};
constexpr Chord kEm{40, {52, 55, 59}};
constexpr Chord kBarChords[kBars] = {kC, kAm, kF, kG, kC, kAm, kF, kG, kF, kG, kEm, kAm, kF, kG, kC, kG};

// Broken-chord pattern of each bar, one tone index per beat.
constexpr int kArpeggio[kBeatsPerBar] = {0, 1, 2, 1};

} // namespace

std::vector<float> SoundDesign::backgroundTune() {
    const double length = kBars * kBeatsPerBar * kBeat;
    std::vector<float> buf(Synth::samplesFor(length), 0.0f);
    for (const TuneNote& n : kMelody) {
        Synth::note(buf, n.beat * kBeat, n.beats * kBeat * 0.9, n.midi, 0.30, Voice::MusicBox, true);
    }
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kBarChords[bar];
        const double t0 = bar * kBeatsPerBar * kBeat;
        Synth::note(buf, t0, 2 * kBeat * 0.95, c.root, 0.26, Voice::Bass, true);
        Synth::note(buf, t0 + 2 * kBeat, 2 * kBeat * 0.95, c.root + 7, 0.20, Voice::Bass, true);
        for (int beat = 0; beat < kBeatsPerBar; ++beat) {
            const int tone = c.tones[kArpeggio[beat]];
            Synth::note(buf, t0 + beat * kBeat + kBeat / 2.0, kBeat * 0.4, tone, 0.10, Voice::Marimba, true);
        }
    }
    Synth::echo(buf, kBeat / 2.0, 0.28, 0.22, true);
    Synth::normalise(buf, 0.078, 0.5);
    // The loop already joins itself; these 3 ms only guard players that pad the ends with silence.
    Synth::softEnds(buf, 0.003, 0.003);
    return buf;
}

std::vector<float> SoundDesign::titleJingle() {
    std::vector<float> buf(Synth::samplesFor(1.9), 0.0f);
    constexpr int kRise[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Synth::note(buf, 0.02 + i * 0.11, 0.1, kRise[i], 0.32, Voice::MusicBox, false);
    }
    for (int tone : {72, 76, 79, 84}) {
        Synth::note(buf, 0.5, 0.5, tone, 0.16, Voice::MusicBox, false);
    }
    Synth::note(buf, 0.5, 0.6, 48, 0.25, Voice::Bass, false);
    // A shimmer running up above the chord.
    constexpr int kShimmer[] = {96, 98, 100, 103, 105, 108};
    for (int i = 0; i < 6; ++i) {
        Synth::note(buf, 0.55 + i * 0.06, 0.05, kShimmer[i], 0.07, Voice::Glass, false);
    }
    Synth::normalise(buf, 0.1, 0.55);
    Synth::softEnds(buf, 0.002, 0.25);
    return buf;
}

std::vector<float> SoundDesign::tap() {
    std::vector<float> buf(Synth::samplesFor(0.16), 0.0f);
    Synth::chirp(buf, 0.0, 0.15, 520.0, 880.0, 0.6, 0.05, false);
    Synth::chirp(buf, 0.0, 0.08, 1040.0, 1760.0, 0.15, 0.025, false);
    Synth::normalise(buf, 0.1, 0.5);
    Synth::softEnds(buf, 0.001, 0.02);
    return buf;
}

std::vector<float> SoundDesign::sparkle() {
    std::vector<float> buf(Synth::samplesFor(0.95), 0.0f);
    constexpr int kPentatonic[] = {84, 86, 88, 91, 93, 96, 98, 100, 103, 105};
    Random rnd(std::string_view("particle_sparkle"));
    for (int i = 0; i < 14; ++i) {
        const double t = 0.01 + i * 0.042 + rnd.range(0.0, 0.012);
        const int note = kPentatonic[(i * 3 + static_cast<int>(rnd.range(0.0, 3.0))) % 10];
        const double gain = 0.22 * std::exp(-i / 9.0);
        Synth::note(buf, t, 0.04, note, gain, Voice::Glass, false);
    }
    Synth::echo(buf, 0.07, 0.3, 0.25, false);
    Synth::normalise(buf, 0.08, 0.5);
    Synth::softEnds(buf, 0.002, 0.15);
    return buf;
}

std::vector<float> SoundDesign::shower() {
    constexpr double kLoop = 3.0;
    constexpr double kSeam = 0.25;
    Random rnd(std::string_view("Shower"));
    std::vector<float> buf = Synth::bandNoise(Synth::samplesFor(kLoop + kSeam), 500.0, 5200.0, rnd);
    // A slow swell so the water sounds alive rather than like a steady hiss.
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / Synth::kRate;
        buf[i] *= static_cast<float>(0.85 + 0.15 * std::sin(2.0 * std::numbers::pi * t / kLoop * 2.0));
    }
    Synth::closeLoop(buf, kSeam);
    // Droplets land around the loop, so they wrap too.
    for (int i = 0; i < 26; ++i) {
        const double t = rnd.range(0.0, kLoop);
        const double f = rnd.range(1400.0, 2600.0);
        Synth::chirp(buf, t, 0.05, f, f * 1.6, rnd.range(0.05, 0.11), 0.018, true);
    }
    Synth::normalise(buf, 0.09, 0.45);
    Synth::softEnds(buf, 0.003, 0.003);
    return buf;
}

std::vector<float> SoundDesign::soapRub() {
    constexpr double kLength = 0.5;
    Random rnd(std::string_view("soap rub"));
    std::vector<float> buf = Synth::bandNoise(Synth::samplesFor(kLength), 250.0, 2200.0, rnd);
    // Two strokes of the sponge: the noise swells and falls twice.
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / Synth::kRate;
        const double stroke = std::pow(std::sin(std::numbers::pi * t / kLength * 2.0), 2.0);
        buf[i] *= static_cast<float>(0.15 + 0.85 * stroke);
    }
    for (int i = 0; i < 7; ++i) {
        const double t = rnd.range(0.02, kLength - 0.08);
        const double f = rnd.range(700.0, 1300.0);
        Synth::chirp(buf, t, 0.04, f, f * 2.2, rnd.range(0.12, 0.22), 0.012, false);
    }
    Synth::normalise(buf, 0.09, 0.45);
    Synth::softEnds(buf, 0.01, 0.04);
    return buf;
}

} // namespace lumi::assets
