/*
 * Collects work posted under a lock and runs it, in posting order, on whichever thread calls
 * drain.
 */
#include "engine/services/MainThreadQueue.hpp"

namespace engine {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Running outside the lock lets work post more without deadlock; that waits for the next
        // drain.
        batch.swap(work_);
    }
    for (auto& work : batch) {
        work();
    }
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

} // namespace engine
