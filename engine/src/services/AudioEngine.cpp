/*
 * Forwards music and effect requests to an owned backend, resolving file names through the
 * platform when there is one. Two flags track the music state and decide whether a pause or resume
 * reaches the backend. Effect requests are also recorded in a list, which takeNewEffects reads
 * onward from where it last stopped.
 */
#include "engine/services/AudioEngine.hpp"

#include "engine/backends/Platform.hpp"

#include <algorithm>

namespace engine {

namespace {
float clampUnit(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
} // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend, const Platform* platform)
    : backend_(std::move(backend)), platform_(platform) {}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    musicFile_ = file;
    musicPlaying_ = true;
    musicPaused_ = false;
    // Sent before the play call, so the backend already has the stored volume when the track
    // starts.
    backend_->setMusicVolume(musicVolume_);
    backend_->playMusic(platform_ != nullptr ? platform_->fullPathForAsset(file) : file, loop);
}

void AudioEngine::stopBackgroundMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
    backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    // A second pause, or one without music, stops here.
    if (musicPlaying_ && !musicPaused_) {
        musicPaused_ = true;
        backend_->pauseMusic();
    }
}

void AudioEngine::resumeBackgroundMusic() {
    if (musicPlaying_ && musicPaused_) {
        musicPaused_ = false;
        backend_->resumeMusic();
    }
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume);
    backend_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const unsigned id = backend_->playEffect(platform_ != nullptr ? platform_->fullPathForAsset(file) : file,
                                             loop, pitch, pan, gain);
    effects_.push_back({file, loop, pitch, pan, gain, id});
    // One-shot effects are not tracked, nor is an id of 0.
    if (loop && id != 0) {
        looping_.push_back(id);
    }
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    std::erase(looping_, id);
    backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    looping_.clear();
    backend_->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampUnit(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

std::vector<AudioEngine::EffectCall> AudioEngine::takeNewEffects() {
    // With 5 calls recorded and 3 already taken, this returns the last 2 and line position 5
    // becomes the next start.
    std::vector<EffectCall> fresh(effects_.begin() + static_cast<std::ptrdiff_t>(effectsTaken_),
                                  effects_.end());
    effectsTaken_ = effects_.size();
    return fresh;
}

} // namespace engine
