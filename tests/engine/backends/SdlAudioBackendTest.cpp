// SDL_mixer behind the engine's audio interface, on SDL's dummy sound device: music state,
// effects on their own channels with gain, pan and the effects volume, stopping one or all, and
// missing files reported once.
#include "engine/sdl/SdlAudioBackend.hpp"

#include "engine/services/Log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::sdl::SdlAudioBackend;

// A short tone is written as a WAV file and played through SdlAudioBackend, and SDL_mixer's own
// query functions then tell what happened to the music and the channels. The fixture opens the
// backend and writes the file anew for each of its tests, using little-endian helpers for the
// header and samples. Effects are followed by the ids playEffect() returns, which channelOf()
// turns into mixer channels, or -1 once stopped. Pan levels are plain arithmetic and are tested
// without a device.
void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Two seconds of a quiet 440 Hz tone as 16-bit mono PCM.
void writeTone(const std::string& path) {
    constexpr std::uint32_t kRate = 22050;
    constexpr std::uint32_t kSamples = kRate * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first eight bytes: 36 bytes of remaining header plus 44100
    // samples of two bytes make 88236.
    put32(out, 36 + kSamples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, kSamples * 2);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const double value = 3000.0 * std::sin(2.0 * M_PI * 440.0 * i / kRate);
        // Goes through int16_t first, because converting a negative double straight to an unsigned
        // type is undefined.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy device mixes like a real one and needs no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend_ = SdlAudioBackend::open(error);
        ASSERT_NE(backend_, nullptr) << error;
        // The process id keeps test processes that run side by side from sharing, and deleting,
        // one file.
        tone_ = (std::filesystem::temp_directory_path() /
                 ("lumirelle-tone-" + std::to_string(::getpid()) + ".wav"))
                    .string();
        writeTone(tone_);
    }
    void TearDown() override {
        // The backend goes first, so nothing can still be playing from the file when it is
        // removed.
        backend_.reset();
        std::filesystem::remove(tone_);
    }

    std::unique_ptr<SdlAudioBackend> backend_;
    std::string tone_;
};

TEST_F(SdlAudio, MusicLoopsPausesResumesAndFollowsItsVolume) {
    backend_->playMusic(tone_, true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    backend_->pauseMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    backend_->resumeMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    backend_->setMusicVolume(0.5f);
    // Passing -1 asks for the volume without changing it. The scale ends at 128: 0.5 gives 64, and
    // 0.1 gives 12.8, which is rounded to 13.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    backend_->setMusicVolume(0.1f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 13);
    backend_->setMusicVolume(7.0f); // out of range stays at full
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    backend_->stopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlAudio, EffectsPlayOnTheirOwnChannelsWithGainUnderTheEffectsVolume) {
    const unsigned first = backend_->playEffect(tone_, true, 1.0f, -1.0f, 0.5f);
    const unsigned second = backend_->playEffect(tone_, true, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    const int firstChannel = backend_->channelOf(first);
    const int secondChannel = backend_->channelOf(second);
    // Mix_Volume() takes -1 to mean all channels, so the test stops here if either effect has
    // none.
    ASSERT_GE(firstChannel, 0);
    ASSERT_GE(secondChannel, 0);
    EXPECT_NE(firstChannel, secondChannel);
    EXPECT_EQ(Mix_Volume(firstChannel, -1), 64);
    EXPECT_EQ(Mix_Volume(secondChannel, -1), MIX_MAX_VOLUME);

    // The effects volume scales every effect's own gain, including ones already playing.
    backend_->setEffectsVolume(0.5f);
    // Own gain times effects volume: 0.5 * 0.5 * 128 = 32 for the first, 1.0 * 0.5 * 128 = 64 for
    // the second.
    EXPECT_EQ(Mix_Volume(firstChannel, -1), 32);
    EXPECT_EQ(Mix_Volume(secondChannel, -1), 64);
    backend_->setEffectsVolume(0.0f);
    EXPECT_EQ(Mix_Volume(secondChannel, -1), 0);
    // Started while the effects volume is zero, so a new effect has to take on the current volume
    // too.
    const unsigned third = backend_->playEffect(tone_, false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(Mix_Volume(backend_->channelOf(third), -1), 0);

    backend_->stopEffect(first);
    EXPECT_EQ(backend_->channelOf(first), -1);
    EXPECT_EQ(Mix_Playing(secondChannel), 1);
    backend_->stopEffect(first); // stopping twice is harmless and leaves the others alone
    EXPECT_EQ(Mix_Playing(secondChannel), 1);

    backend_->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(backend_->channelOf(second), -1);
}

TEST_F(SdlAudio, AStoppedEffectsChannelReusedByAnotherIsNotStoppedByTheOldId) {
    const unsigned old = backend_->playEffect(tone_, false, 1.0f, 0.0f, 1.0f);
    const int channel = backend_->channelOf(old);
    Mix_HaltChannel(channel); // it ends by itself, as a short sound does
    const unsigned fresh = backend_->playEffect(tone_, true, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(backend_->channelOf(fresh), channel); // the mixer hands out the free channel again
    // The old id must no longer lead to this channel, although the channel number is the same, or
    // the looping new effect would be cut off.
    backend_->stopEffect(old);
    EXPECT_EQ(Mix_Playing(channel), 1);
}

TEST_F(SdlAudio, MissingFilesAreReportedOnceAndStillGetIds) {
    // Marks the end of the log so far, so lines from earlier tests aren't counted.
    const std::size_t before = engine::Log::lineCount();
    const unsigned a = backend_->playEffect("/no/such/sound.mp3", false, 1.0f, 0.0f, 1.0f);
    const unsigned b = backend_->playEffect("/no/such/sound.mp3", false, 1.0f, 0.0f, 1.0f);
    backend_->playMusic("/no/such/music.mp3", true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, a);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    int effectLines = 0;
    int musicLines = 0;
    for (const std::string& line : engine::Log::linesFrom(before)) {
        effectLines += line.find("missing asset: /no/such/sound.mp3") != std::string::npos ? 1 : 0;
        musicLines += line.find("missing asset: /no/such/music.mp3") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(effectLines, 1);
    EXPECT_EQ(musicLines, 1);
}

TEST_F(SdlAudio, TheGamesMp3SoundsCanBeDecoded) {
    // SDL_mixer keeps separate decoder lists for music and for chunks, so MP3 is looked up in
    // both.
    EXPECT_EQ(Mix_HasMusicDecoder("MP3"), SDL_TRUE);
    EXPECT_EQ(Mix_HasChunkDecoder("MP3"), SDL_TRUE);
}

struct PanCase {
    float pan;
    int left;
    int right;
};

TEST(SdlAudioPan, PanSplitsBetweenTheSpeakersWithTheCentreFullOnBoth) {
    // The side the sound leans to stays at 255 and the other fades: -0.5 leaves the right at 255 *
    // 0.5 = 127.5, rounded to 128. Values past -1 or 1 act as the ends, and NaN acts as the
    // centre.
    const PanCase cases[] = {{-1.0f, 255, 0}, {-0.5f, 255, 128}, {0.0f, 255, 255}, {0.5f, 128, 255},
                             {1.0f, 0, 255},  {-3.0f, 255, 0},   {3.0f, 0, 255},   {std::nanf(""), 255, 255}};
    for (const PanCase& c : cases) {
        // Starts outside 0 to 255, so a level that panLevels() left unset would fail the check.
        int left = -1;
        int right = -1;
        SdlAudioBackend::panLevels(c.pan, left, right);
        EXPECT_EQ(left, c.left) << "pan " << c.pan;
        EXPECT_EQ(right, c.right) << "pan " << c.pan;
    }
}

} // namespace
