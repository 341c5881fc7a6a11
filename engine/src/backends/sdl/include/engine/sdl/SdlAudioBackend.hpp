#pragma once

#include "engine/backends/AudioBackend.hpp"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music; // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace engine::sdl {

/// Sound through SDL2_mixer: one music stream (MP3 and the other formats SDL_mixer reads) and
/// effects mixed on channels with their own gain and pan. Pitch is not supported by SDL_mixer and
/// is ignored. Owns SDL's audio subsystem and the mixer while it lives; make one at a time.
class SdlAudioBackend : public AudioBackend {
public:
    /// Opens the default sound device; nullptr with `error` set when there is none.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "sdl_mixer"; }

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    /// Mixer channel playing effect `id`, or -1 when it has finished or was stopped.
    int channelOf(unsigned id) const;
    /// Mixer volume (0 to 128) an effect with `gain` gets at the current effects volume.
    int effectMixerVolume(float gain) const;
    /// Left and right levels (0 to 255) for a pan of -1 (left) to 1 (right); centre is full on both.
    static void panLevels(float pan, int& left, int& right);

private:
    SdlAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& path);
    void reportMissing(const std::string& path);

    struct Voice {
        unsigned id = 0;
        float gain = 1.0f;
    };

    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Voice> voices_; ///< by channel
    std::set<std::string> reported_;
    float effectsVolume_ = 1.0f;
    unsigned lastId_ = 0;
    bool audioStarted_ = false;
    bool mixerOpen_ = false;
};

} // namespace engine::sdl
