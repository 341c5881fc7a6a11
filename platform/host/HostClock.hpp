#pragma once
// Time for the plugins and the host, on the engine's fixed clock: run-once callbacks after a
// number of seconds of game time, and hooks run at the start of every frame. It rides the main-
// thread queue (a task that posts itself again each frame), so everything it calls runs on the
// main thread, and it stands still while the frame loop is stopped (the app in the background).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Director;
}

class HostClock {
public:
    HostClock();
    ~HostClock();
    HostClock(const HostClock&) = delete;
    HostClock& operator=(const HostClock&) = delete;

    /// Calls `callback` once, `seconds` of game time from now (at the start of a frame). Returns
    /// an id for cancel().
    std::uint64_t after(double seconds, std::function<void()> callback);
    void cancel(std::uint64_t id);
    /// Calls `hook` at the start of every frame while the clock lives.
    void everyFrame(std::function<void()> hook);
    /// Callbacks still waiting.
    std::size_t pending() const { return timers_.size(); }

private:
    struct Timer {
        std::uint64_t id;
        double remaining;
        std::function<void()> callback;
    };

    void arm();
    void tick();

    std::vector<Timer> timers_;
    std::vector<std::function<void()>> hooks_;
    std::uint64_t nextId_ = 1;
    // The posted task holds a weak reference: a clock that is gone is never touched.
    std::shared_ptr<HostClock*> self_;
    engine::Director* armedFor_ = nullptr;
};
