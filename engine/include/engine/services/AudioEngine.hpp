#pragma once

#include "engine/backends/AudioBackend.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Platform;

/// The game's audio: one looping background track and fire-and-forget effects. It keeps the
/// state a test or a dump reads back, whatever the backend underneath plays.
class AudioEngine {
public:
    struct EffectCall {
        std::string file;
        bool loop;
        float pitch;
        float pan;
        float gain;
        unsigned id;
    };

    /// `backend` is never null (the director checks what a host hands it).
    AudioEngine(std::unique_ptr<AudioBackend> backend, const Platform* platform);
    AudioBackend& backend() { return *backend_; }

    /// `file` is an asset name. Starting the track that already plays restarts it.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    bool isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    bool isBackgroundMusicPaused() const { return musicPaused_; }
    const std::string& getBackgroundMusicFile() const { return musicFile_; }

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    /// Every effect started, in order (tests read it; the dump takes the new ones).
    const std::vector<EffectCall>& effectHistory() const { return effects_; }
    /// Effects started since the last call.
    std::vector<EffectCall> takeNewEffects();
    /// Looping effects started and not stopped.
    std::vector<unsigned> loopingEffects() const { return looping_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    const Platform* platform_;
    std::string musicFile_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<EffectCall> effects_;
    std::size_t effectsTaken_ = 0;
    std::vector<unsigned> looping_;
};

} // namespace engine
