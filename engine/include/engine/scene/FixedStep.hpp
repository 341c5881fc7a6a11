#pragma once
// The engine's clock: every frame advances the game by the same fixed step, on a window or in a
// headless run, so a run plays the same whatever the machine.

namespace engine {

/// Frames of game time per second.
inline constexpr int kStepsPerSecond = 60;

/// Length of one frame of game time, in seconds.
inline constexpr double kStepSeconds = 1.0 / kStepsPerSecond;

/// Sums of the fixed step drift by a few ulps (30 steps of 1/60 s add up to
/// 0.49999999999999994 s): two times closer than this are the same time, so something due "now"
/// never costs an extra frame.
inline constexpr double kTimeTolerance = 1e-9;

} // namespace engine
