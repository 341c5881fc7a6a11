#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Work handed to the main thread from any thread; it runs at the start of the next frame.
class MainThreadQueue {
public:
    void post(std::function<void()> work);
    /// Runs what was posted before the call (work posted while draining waits for the next frame).
    void drain();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> work_;
};

} // namespace engine
