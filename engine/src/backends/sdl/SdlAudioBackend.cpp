/*
 * Plays one piece of music and many overlapping effects through SDL_mixer. An effect's file is
 * loaded once and kept by path, and each started effect gets an id, recorded with its gain in the
 * voice slot whose index is the mixer channel. Later calls turn the id back into a channel, so an
 * id whose effect ended or never started does nothing. Channel volume is the voice's gain times
 * the shared effects volume.
 */
#include "engine/sdl/SdlAudioBackend.hpp"

#include "engine/services/Log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// Effects overlap in busy scenes (a sparkle over a rub loop over a tap); 32 voices never run out
// in practice and cost nothing while silent.
constexpr int kChannels = 32;

int mixerVolume(float unit) {
    return static_cast<int>(std::lround(std::clamp(unit, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    // The object exists before the first step, so an early return destroys it and the destructor
    // closes only what audioStarted_ and mixerOpen_ say was opened.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    backend->audioStarted_ = true;
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        // Other formats still play; the game's MP3s would not, so say so once.
        log("audio: no MP3 decoder in SDL_mixer: %s", Mix_GetError());
    }
    // Stereo at 44100 Hz; a buffer of 1024 sample frames lasts about 23 ms, which bounds how
    // promptly an effect is heard.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        return nullptr;
    }
    backend->mixerOpen_ = true;
    const int channels = Mix_AllocateChannels(kChannels);
    // One slot for each channel the mixer really allocated, so a channel number indexes voices_
    // directly.
    backend->voices_.assign(static_cast<std::size_t>(std::max(channels, 0)), Voice{});
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (mixerOpen_) {
        // Playback halts before the music and chunks it reads are freed, and both are freed while
        // the mixer is still open.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
    }
    for (auto& [path, chunk] : chunks_) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    if (mixerOpen_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::reportMissing(const std::string& path) {
    if (reported_.insert(path).second) {
        log("missing asset: %s (%s)", path.c_str(), Mix_GetError());
    }
}

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    // The old music goes first, so a path that fails to load leaves silence and a null music_.
    stopMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (music_ == nullptr) {
        reportMissing(path);
        return;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
    }
}

void SdlAudioBackend::stopMusic() {
    Mix_HaltMusic();
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

// The returned chunk belongs to chunks_ and lives until the destructor, so a playing channel never
// outlasts its samples. Null means the load failed, now or earlier.
Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path) {
    const auto it = chunks_.find(path);
    if (it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        reportMissing(path);
    }
    chunks_[path] = chunk; // a missing file is tried once
    return chunk;
}

// Only the side away from the pan is lowered: 0 gives 255 and 255, 0.5 gives 128 on the left and
// 255 on the right. A pan that is not finite counts as centred.
void SdlAudioBackend::panLevels(float pan, int& left, int& right) {
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    left = static_cast<int>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    right = static_cast<int>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
}

int SdlAudioBackend::effectMixerVolume(float gain) const {
    return mixerVolume(gain * effectsVolume_);
}

unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                                     float gain) {
    // Zero is skipped when the counter wraps, because a voice with id 0 is a stopped one.
    const unsigned id = ++lastId_ == 0 ? ++lastId_ : lastId_;
    Mix_Chunk* chunk = chunkFor(path);
    if (chunk == nullptr) {
        return id;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= voices_.size()) {
        return id; // every voice busy: this effect is dropped, the game goes on
    }
    const float safeGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    voices_[static_cast<std::size_t>(channel)] = {id, safeGain};
    Mix_Volume(channel, effectMixerVolume(safeGain));
    int left = 255;
    int right = 255;
    panLevels(pan, left, right);
    Mix_SetPanning(channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
    return id;
}

// A voice keeps its id after its effect ends by itself, so the id must match and the channel must
// still be playing.
int SdlAudioBackend::channelOf(unsigned id) const {
    for (std::size_t channel = 0; channel < voices_.size(); ++channel) {
        if (voices_[channel].id == id && Mix_Playing(static_cast<int>(channel)) != 0) {
            return static_cast<int>(channel);
        }
    }
    return -1;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    // A channel is reused once its effect ends; only halt it while it still plays this effect.
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        voices_[static_cast<std::size_t>(channel)].id = 0;
    }
}

void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    for (Voice& voice : voices_) {
        voice.id = 0;
    }
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    // Gains are stored without the effects volume, so every channel can be rescaled from its own
    // gain: 0.5 at volume 0.5 gives 32 of the mixer's 128.
    for (std::size_t channel = 0; channel < voices_.size(); ++channel) {
        Mix_Volume(static_cast<int>(channel), effectMixerVolume(voices_[channel].gain));
    }
}

} // namespace engine::sdl
