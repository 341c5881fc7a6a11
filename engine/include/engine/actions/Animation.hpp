#pragma once

#include "engine/scene/Ref.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// The data of a frame animation: picture file names in order and the seconds each one shows.
/// Shared, unchanged, by every Animate made from it.
class Animation : public Ref {
public:
    /// `delayPerUnit` in seconds; negative or NaN becomes 0.
    static Animation* create(std::vector<std::string> frameFiles, double delayPerUnit);
    Animation() = default;
    bool init(std::vector<std::string> frameFiles, double delayPerUnit);

    const std::vector<std::string>& getFrameFiles() const { return frames_; }
    std::size_t getFrameCount() const { return frames_.size(); }
    double getDelayPerUnit() const { return delay_; }
    /// frames x delay, in seconds.
    double getDuration() const { return static_cast<double>(frames_.size()) * delay_; }

private:
    std::vector<std::string> frames_;
    double delay_ = 0.0;
};

} // namespace engine
