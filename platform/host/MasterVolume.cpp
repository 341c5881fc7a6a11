/*
 * Multiplies the volumes the game last asked for by two program-wide factors and hands the
 * products to the wrapped device; changing either factor sends both products again through the
 * device registered last.
 */
#include "platform/host/MasterVolume.hpp"

#include <algorithm>

namespace {

float gLevel = 1.0f;
float gQuiet = 1.0f;
// The one device in front of which the level stands now (the engine has one sound device).
MasterVolume* gCurrent = nullptr;

} // namespace

MasterVolume::MasterVolume(std::unique_ptr<engine::AudioBackend> inner) : inner_(std::move(inner)) {
    gCurrent = this;
}

MasterVolume::~MasterVolume() {
    // A newer device may have registered itself before this one goes; then its registration must
    // stay.
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

void MasterVolume::setLevel(float level) {
    gLevel = std::clamp(level, 0.0f, 1.0f);
    if (gCurrent != nullptr) {
        gCurrent->apply();
    }
}

float MasterVolume::level() {
    return gLevel;
}

void MasterVolume::setQuiet(float factor) {
    gQuiet = std::clamp(factor, 0.0f, 1.0f);
    if (gCurrent != nullptr) {
        gCurrent->apply();
    }
}

float MasterVolume::quiet() {
    return gQuiet;
}

void MasterVolume::setMusicVolume(float volume) {
    // Kept unscaled, so later changes start from it: 0.1 at level 0.5 sends 0.05, and at level 1
    // sends 0.1 again.
    music_ = volume;
    inner_->setMusicVolume(music_ * gLevel * gQuiet);
}

void MasterVolume::setEffectsVolume(float volume) {
    effects_ = volume;
    inner_->setEffectsVolume(effects_ * gLevel * gQuiet);
}

void MasterVolume::apply() {
    inner_->setMusicVolume(music_ * gLevel * gQuiet);
    inner_->setEffectsVolume(effects_ * gLevel * gQuiet);
}
