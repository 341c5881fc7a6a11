#include "fakes/RecordingAudioBackend.hpp"

namespace fakes {

using Kind = RecordingAudioBackend::Call::Kind;

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    record({Kind::PlayMusic, path, loop, 0});
}

void RecordingAudioBackend::stopMusic() {
    record({Kind::StopMusic, {}, false, 0});
}

void RecordingAudioBackend::pauseMusic() {
    record({Kind::PauseMusic, {}, false, 0});
}

void RecordingAudioBackend::resumeMusic() {
    record({Kind::ResumeMusic, {}, false, 0});
}

void RecordingAudioBackend::setMusicVolume(float) {
    record({Kind::MusicVolume, {}, false, 0});
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop, float, float, float) {
    ++lastId_;
    record({Kind::PlayEffect, path, loop, lastId_});
    return lastId_;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    record({Kind::StopEffect, {}, false, id});
}

void RecordingAudioBackend::stopAllEffects() {
    record({Kind::StopAllEffects, {}, false, 0});
}

void RecordingAudioBackend::setEffectsVolume(float) {
    record({Kind::EffectsVolume, {}, false, 0});
}

int RecordingAudioBackend::count(const Log& log, Call::Kind kind, std::size_t from) {
    int n = 0;
    for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i].kind == kind) {
            ++n;
        }
    }
    return n;
}

} // namespace fakes
