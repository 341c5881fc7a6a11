#pragma once
// The fixed-step loop's accounts, the same for every host: each turn of a host's loop (a window's
// pass, a page's animation frame) adds the wall time since the last one, and the game takes as
// many whole 1/60 s steps as that time holds, at most kMaxStepsPerTurn of them.
//
// One stall policy for every host: what is owed beyond those steps, and beyond one step after a
// turn, is let go. A tab that was hidden, a desktop that was suspended, a window being dragged or a
// debugger all come back after a long gap; the game then goes on from where it stood instead of
// running minutes of play in a burst that nobody sees, and a device too slow for sixty steps a
// second plays slower rather than jumping ahead. Four steps a turn still keep real time down to
// fifteen turns a second, and a 120 Hz display takes a step every other turn, not one every turn.

class StepClock {
public:
    static constexpr int kMaxStepsPerTurn = 4;

    /// A new turn, `seconds` of wall time after the last (a negative gap counts as none).
    void addTime(double seconds);
    /// The clock stands still (a script holds it between its commands): nothing is owed.
    void hold();
    /// Whether this turn has another whole step to take.
    bool stepDue() const;
    /// One step was taken.
    void stepTaken();
    /// The turn is over: time owed beyond one step is let go.
    void endTurn();
    /// Wall time owed, in seconds (less than a step after endTurn, unless a step is held back).
    double owed() const { return owed_; }

private:
    double owed_ = 0.0;
    int stepsThisTurn_ = 0;
};
