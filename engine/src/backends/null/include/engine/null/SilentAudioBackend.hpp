#pragma once

#include "engine/backends/AudioBackend.hpp"

namespace engine {

/// Plays nothing; used when there is no sound device and in headless runs.
class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override { return ++lastId_; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}

private:
    unsigned lastId_ = 0;
};

} // namespace engine
