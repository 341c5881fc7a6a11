#pragma once
// Puts the game back to how a new process finds it: every global at its start value, no bridge,
// no plugin listeners. Tests hold one for their whole case (it resets again when it goes), since
// one test program runs many cases in one process.

class FreshGame {
public:
    FreshGame();
    ~FreshGame();
    FreshGame(const FreshGame&) = delete;
    FreshGame& operator=(const FreshGame&) = delete;

    static void reset();
};
