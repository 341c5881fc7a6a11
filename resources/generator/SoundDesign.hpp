#pragma once
// The game's six sounds, synthesised: the looping tune, the title jingle and the effects.
// Levels: the tune sits near -22 dBFS RMS, effects near -20 dBFS, no peak above -5 dBFS, so
// nothing startles at the full effect gain.

#include <vector>

namespace lumi::assets {

class SoundDesign {
public:
    /// "bg_sound.mp3": 16 bars of a gentle music-box tune at 100 beats a minute (38.4 s), written
    /// around the loop so its end flows into its start.
    static std::vector<float> backgroundTune();
    /// "title.mp3": a rising arpeggio and a shimmering chord, about 1.8 s.
    static std::vector<float> titleJingle();
    /// "tap button.mp3": a soft rising bloop, 0.16 s.
    static std::vector<float> tap();
    /// "particle_sparkle.mp3": a run of glassy twinkles, about 0.9 s.
    static std::vector<float> sparkle();
    /// "Shower.mp3": 3 s of running water with droplets that loops without a seam.
    static std::vector<float> shower();
    /// "soap rub.mp3": half a second of foamy rubbing with little bubble pops.
    static std::vector<float> soapRub();
};

} // namespace lumi::assets
