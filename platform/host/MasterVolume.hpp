#pragma once
// The grown-up's volume over the whole game: a sound device in front of the host's own that
// scales every volume the game sets (its music at a tenth, its effects at full) by one level, so
// the game's own switches and levels stay as they are and the grown-up's choice still counts.
// A quiet spell (the break card) lowers it further for as long as it lasts. The level is the
// program's one, as there is one sound device; a change reaches the device at once.

#include "engine/backends/AudioBackend.hpp"

#include <memory>

class MasterVolume final : public engine::AudioBackend {
public:
    explicit MasterVolume(std::unique_ptr<engine::AudioBackend> inner);
    ~MasterVolume() override;
    MasterVolume(const MasterVolume&) = delete;
    MasterVolume& operator=(const MasterVolume&) = delete;

    /// 0 to 1, for every device in front of which a MasterVolume stands (1 at the start).
    static void setLevel(float level);
    static float level();
    /// A further factor while the game rests (1 when it does not).
    static void setQuiet(float factor);
    static float quiet();

    const char* name() const override { return inner_->name(); }
    void playMusic(const std::string& path, bool loop) override { inner_->playMusic(path, loop); }
    void stopMusic() override { inner_->stopMusic(); }
    void pauseMusic() override { inner_->pauseMusic(); }
    void resumeMusic() override { inner_->resumeMusic(); }
    void setMusicVolume(float volume) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        return inner_->playEffect(path, loop, pitch, pan, gain);
    }
    void stopEffect(unsigned id) override { inner_->stopEffect(id); }
    void stopAllEffects() override { inner_->stopAllEffects(); }
    void setEffectsVolume(float volume) override;

    engine::AudioBackend& inner() { return *inner_; }

private:
    void apply();

    std::unique_ptr<engine::AudioBackend> inner_;
    float music_ = 1.0f;
    float effects_ = 1.0f;
};
