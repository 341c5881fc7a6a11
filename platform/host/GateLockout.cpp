/*
 * Turns the number of wrong answers in a row into the frame at which the gate opens again; callers
 * pass in the current frame, so no clock is read here.
 */
#include "platform/host/GateLockout.hpp"

#include "engine/scene/FixedStep.hpp"

#include <array>

namespace {

constexpr std::array<int, 5> kWaits{10, 30, 60, 120, 300};

} // namespace

int GateLockout::waitSeconds(int wrongInARow) {
    if (wrongInARow <= 0) {
        return 0;
    }
    // The first wrong answer takes index 0; a sixth gives 5, past the table, and stays at 300.
    const auto step = static_cast<std::size_t>(wrongInARow - 1);
    return step < kWaits.size() ? kWaits[step] : kWaits.back();
}

void GateLockout::wrong(std::uint64_t frame) {
    ++wrongInARow_;
    openFrame_ = frame + static_cast<std::uint64_t>(waitSeconds(wrongInARow_)) * engine::kStepsPerSecond;
}

void GateLockout::passed() {
    wrongInARow_ = 0;
    openFrame_ = 0;
}

std::uint64_t GateLockout::framesLeft(std::uint64_t frame) const {
    return frame < openFrame_ ? openFrame_ - frame : 0;
}

int GateLockout::secondsLeft(std::uint64_t frame) const {
    const std::uint64_t frames = framesLeft(frame);
    const auto perSecond = static_cast<std::uint64_t>(engine::kStepsPerSecond);
    // Rounds up: at 60 steps a second, 61 frames give 120 / 60 = 2.
    return static_cast<int>((frames + perSecond - 1) / perSecond);
}
