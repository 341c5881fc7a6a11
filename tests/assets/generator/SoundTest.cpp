// The sounds decode to the lengths the game expects, are no louder than a child should hear at
// full effect gain, and the looping ones join end to start without a click.

#include "AssetFiles.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using assets_test::AssetFiles;
using assets_test::Pcm;

// Root mean square over the half-open range [from, to). An empty range gives 0 instead of dividing
// by zero. `to` must not pass the end of `s`, since the indices are not checked.
double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * static_cast<double>(s[i]);
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Works on absolute values, so a deep negative swing counts as much as a positive one. No samples
// gives 0.
double peak(const std::vector<float>& s) {
    double p = 0.0;
    for (float v : s) {
        p = std::max(p, std::fabs(static_cast<double>(v)));
    }
    return p;
}

struct SoundCase {
    const char* file;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

// kLoops picks entries 0 and 4 by position, so the looping sounds must keep those places when rows
// are added or moved.
const SoundCase kSounds[] = {
    {"bg_sound.mp3", 30.0, 60.0, true},   {"title.mp3", 0.8, 3.0, false},
    {"tap button.mp3", 0.05, 0.4, false}, {"particle_sparkle.mp3", 0.3, 1.5, false},
    {"Shower.mp3", 1.0, 10.0, true},      {"soap rub.mp3", 0.4, 0.6, false},
};

class SoundTest : public ::testing::TestWithParam<SoundCase> {
protected:
    AssetFiles files;
};

TEST_P(SoundTest, LastsAsLongAsItsJobAndIsListedAsLoopingWhenItLoops) {
    const SoundCase& c = GetParam();
    Pcm pcm;
    ASSERT_TRUE(files.decodeMp3(c.file, pcm)) << c.file;
    EXPECT_GE(pcm.seconds(), c.minSeconds) << c.file;
    EXPECT_LE(pcm.seconds(), c.maxSeconds) << c.file;
    const nlohmann::json* e = files.entry(c.file);
    // Stops on a null entry, which the next line would dereference.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ((*e)["loops"].get<bool>(), c.loops) << c.file;
}

TEST_P(SoundTest, IsQuietEnoughNotToStartleAndLoudEnoughToHear) {
    const SoundCase& c = GetParam();
    Pcm pcm;
    ASSERT_TRUE(files.decodeMp3(c.file, pcm)) << c.file;
    const double level = rms(pcm.samples, 0, pcm.samples.size());
    // Between -30 and -16 dBFS on average, peaks at least 4 dB below full scale.
    EXPECT_GT(level, 0.0316) << c.file;
    // Decibels become amplitudes by 10^(dB/20): -30 gives 0.0316, -16 gives 0.158 and -4 gives
    // 0.63.
    EXPECT_LT(level, 0.158) << c.file;
    EXPECT_LT(peak(pcm.samples), 0.63) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundTest, ::testing::ValuesIn(kSounds), [](const auto& p) {
    std::string n = p.param.file;
    // GoogleTest accepts letters, digits and underscores in these names, so "tap button.mp3"
    // becomes "tap_button_mp3". Two files must not end up with the same name after the
    // replacement.
    std::replace_if(
        n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return n;
});

const SoundCase kLoops[] = {kSounds[0], kSounds[4]};

class LoopTest : public ::testing::TestWithParam<SoundCase> {
protected:
    AssetFiles files;
};

TEST_P(LoopTest, JoinsEndToStartWithoutAClickOrAGap) {
    const SoundCase& c = GetParam();
    Pcm pcm;
    ASSERT_TRUE(files.decodeMp3(c.file, pcm)) << c.file;
    const std::vector<float>& s = pcm.samples;
    // Makes front() and back() valid and leaves room for the 50 ms spans below: at 44100 Hz a span
    // is 2205 samples.
    ASSERT_GT(s.size(), 4096u);
    double largestStep = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        largestStep =
            std::max(largestStep, std::fabs(static_cast<double>(s[i]) - static_cast<double>(s[i - 1])));
    }
    const double joinStep = std::fabs(static_cast<double>(s.front()) - static_cast<double>(s.back()));
    // The step over the join is judged against the sound's own steepest step: where that is 0.2,
    // the join may move by 0.1 at most.
    EXPECT_LE(joinStep, 0.5 * largestStep) << c.file << ": the loop jumps where it joins";
    EXPECT_LT(std::fabs(s.front()), 0.02f) << c.file;
    EXPECT_LT(std::fabs(s.back()), 0.02f) << c.file;
    // The sound goes on through the join: the 50 ms on each side are not silent.
    const std::size_t span = static_cast<std::size_t>(pcm.sampleRate / 20);
    const double whole = rms(s, 0, s.size());
    // A fifth of the whole level is about 14 dB below it, so a softer start or end passes and near
    // silence fails.
    EXPECT_GT(rms(s, 0, span), 0.2 * whole) << c.file << " starts with a gap";
    EXPECT_GT(rms(s, s.size() - span, s.size()), 0.2 * whole) << c.file << " ends with a gap";
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopTest, ::testing::ValuesIn(kLoops), [](const auto& p) {
    std::string n = p.param.file;
    std::replace_if(
        n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return n;
});
} // namespace
