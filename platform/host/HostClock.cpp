/*
 * Counts game time from a task in the director's main-thread queue that runs tick() and posts
 * itself again. tick() runs the hooks, then takes one frame interval off each timer and calls
 * those that are due. `armedFor_` names the director that has the task, so arming again for the
 * same one adds no second task.
 */
#include "platform/host/HostClock.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/FixedStep.hpp"

#include <algorithm>

// Holds the clock's address, not the clock: when `self_` goes, the task's weak reference expires
// and the chain ends.
HostClock::HostClock() : self_(std::make_shared<HostClock*>(this)) {
    arm();
}

HostClock::~HostClock() = default;

void HostClock::arm() {
    engine::Director* director = engine::Director::peekInstance();
    if (director == nullptr || director == armedFor_) {
        return;
    }
    armedFor_ = director;
    std::weak_ptr<HostClock*> weak = self_;
    // Each run posts the next one; work posted while the queue drains waits for the next frame.
    struct Task {
        std::weak_ptr<HostClock*> clock;
        void operator()() const {
            const std::shared_ptr<HostClock*> alive = clock.lock();
            if (!alive) {
                return;
            }
            HostClock* self = *alive;
            self->tick();
            // If the tick led to another director, or to none, this chain stops instead of
            // following it.
            if (engine::Director* d = engine::Director::peekInstance();
                d != nullptr && d == self->armedFor_) {
                d->getMainThreadQueue().post(Task{clock});
            }
        }
    };
    director->getMainThreadQueue().post(Task{weak});
}

std::uint64_t HostClock::after(double seconds, std::function<void()> callback) {
    // A clock made before there was a director, or used after a change of director, gets its task
    // here.
    arm();
    // Ids start at 1, which leaves 0 free to mean no timer, as LoadingBar uses it.
    const std::uint64_t id = nextId_++;
    timers_.push_back({id, seconds, std::move(callback)});
    return id;
}

void HostClock::cancel(std::uint64_t id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

void HostClock::everyFrame(std::function<void()> hook) {
    arm();
    hooks_.push_back(std::move(hook));
}

void HostClock::tick() {
    engine::Director* director = engine::Director::peekInstance();
    if (director == nullptr) {
        return;
    }
    for (const auto& hook : hooks_) {
        hook();
    }
    // Hooks have already run by now; only the timers wait while the director is not animating.
    if (!director->isAnimating()) {
        return;
    }
    const double dt = director->getAnimationInterval();
    std::vector<Timer> due;
    for (Timer& timer : timers_) {
        timer.remaining -= dt;
    }
    // Sums of 1/60 drift by a few ulps; a callback due now must not wait a frame.
    const auto isDue = [](const Timer& t) { return t.remaining <= engine::kTimeTolerance; };
    std::copy_if(timers_.begin(), timers_.end(), std::back_inserter(due), isDue);
    // Due timers leave the list before any callback runs, so a callback may add or cancel timers
    // without upsetting the loop. Cancelling one already copied to `due` comes too late to stop
    // it.
    std::erase_if(timers_, isDue);
    for (Timer& timer : due) {
        timer.callback();
    }
}
