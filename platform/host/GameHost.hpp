#pragma once
// What every host of the game (the desktop's, the browser's) stands around it with, as the pieces
// both share see it: the parental gate in front of outside addresses, the ad plugin's mode and the
// shares in flight, for the automation dump. One host is alive at a time: a host makes itself
// current once it is whole and stops being current before it is taken apart, so current() never
// hands out a host half made.

class HouseAdPlugin;
class ParentalGate;

class GameHost {
public:
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// The host alive now, or nullptr.
    static GameHost* current();

    virtual ParentalGate& gate() = 0;
    virtual HouseAdPlugin& ads() = 0;
    /// Shares handed to the host whose picture has not gone where it goes yet.
    virtual int sharesRunning() const = 0;

protected:
    GameHost() = default;
    virtual ~GameHost();
    /// Called at the end of the derived host's constructor.
    void becomeCurrent();
    /// Called at the start of the derived host's destructor (the base's destructor also does).
    void stopBeingCurrent();
};
