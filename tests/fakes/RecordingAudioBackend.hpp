#pragma once
// A sound device that plays nothing and writes down every call, in order, so a test can tell
// "all effects were stopped" from "nothing was stopped" (the audio engine itself keeps only the
// effects started and the loops still running).

#include "engine/backends/AudioBackend.hpp"

#include <memory>
#include <string>
#include <vector>

namespace fakes {

class RecordingAudioBackend : public engine::AudioBackend {
public:
    struct Call {
        enum class Kind {
            PlayMusic,
            StopMusic,
            PauseMusic,
            ResumeMusic,
            MusicVolume,
            PlayEffect,
            StopEffect,
            StopAllEffects,
            EffectsVolume
        };
        Kind kind;
        /// The full path for plays; empty otherwise.
        std::string path;
        bool loop = false;
        unsigned id = 0;
    };

    /// The log outlives the backend (the director owns and destroys it), so tests hold it apart.
    using Log = std::vector<Call>;

    explicit RecordingAudioBackend(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    const char* name() const override { return "recording"; }

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    /// How many calls of `kind` are in `log` from index `from` on.
    static int count(const Log& log, Call::Kind kind, std::size_t from = 0);

private:
    void record(Call call) { log_->push_back(std::move(call)); }

    std::shared_ptr<Log> log_;
    unsigned lastId_ = 0;
};

} // namespace fakes
