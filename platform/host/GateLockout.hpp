#pragma once
// How long the parental gate stays shut after a wrong answer: 10 s after the first, then 30 s,
// a minute, two minutes, and five minutes after every one from the fifth on, counted in frames of
// game time from the frame the answer was wrong. A right answer forgets the wrong ones.
//
// A grown-up who slips waits ten seconds; a child trying numbers at random meets a five-minute
// wait after a handful of tries, so mashing costs hours of tapping for every answer it gets right.
// The count lives as long as the host (the whole run): closing the gate and opening it again, or
// leaving for another screen, starts no new count, but a new launch does, since game time itself
// starts again with it.

#include <cstdint>

class GateLockout {
public:
    /// Seconds shut after `wrongInARow` wrong answers with no right one since (0 for none).
    static int waitSeconds(int wrongInARow);

    /// A wrong answer on `frame`: shut for the next wait of the schedule.
    void wrong(std::uint64_t frame);
    /// A right answer: open at once, the schedule starts from its first wait again.
    void passed();

    int wrongInARow() const { return wrongInARow_; }
    /// Frames still to wait at `frame` (0 once open).
    std::uint64_t framesLeft(std::uint64_t frame) const;
    /// Whole seconds still to wait at `frame`, a part second counting as one (0 once open).
    int secondsLeft(std::uint64_t frame) const;
    bool isShut(std::uint64_t frame) const { return framesLeft(frame) > 0; }

private:
    int wrongInARow_ = 0;
    std::uint64_t openFrame_ = 0; // the first frame the gate is open again
};
