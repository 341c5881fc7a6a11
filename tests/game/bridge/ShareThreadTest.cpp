// The host reports a finished share on a thread of its own while the main thread reads the flag.
// CI runs these under ThreadSanitizer ("Thread" in the names).

#include "BridgeFixture.hpp"
#include "bridge/SaveShareCallback.hpp"

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST_F(BridgeTest, ShareCallbackThreadClearsTheFlagWhileTheMainThreadReadsIt) {
    (void)bridge();
    for (int round = 0; round < 50; ++round) {
        isShareRunning.store(true);
        std::thread host([] { saveShareCallback(nullptr, nullptr); });
        // The main thread keeps running frames and reading the flag meanwhile.
        int reads = 0;
        while (isShareRunning.load() && reads < 1000000) {
            ++reads;
            if (reads % 64 == 0) {
                driver.step();
            }
        }
        host.join();
        EXPECT_FALSE(isShareRunning.load());
    }
}

TEST_F(BridgeTest, ShareCallbackThreadsManyAtOnce) {
    (void)bridge();
    isShareRunning.store(true);
    std::vector<std::thread> hosts;
    std::atomic<int> done{0};
    for (int i = 0; i < 8; ++i) {
        hosts.emplace_back([&done] {
            saveShareCallback(nullptr, nullptr);
            done.fetch_add(1);
        });
    }
    while (done.load() < 8) {
        (void)isShareRunning.load();
    }
    for (std::thread& t : hosts) {
        t.join();
    }
    EXPECT_FALSE(isShareRunning.load());
}

TEST(ShareCallbackThread, WithoutABridgeClearsTheFlagAndMakesNoBridge) {
    FreshGame fresh;
    isShareRunning.store(true);
    std::thread host([] { saveShareCallback(nullptr, nullptr); });
    host.join();
    EXPECT_FALSE(isShareRunning.load());
    EXPECT_EQ(CommanBridge::peekInstance(), nullptr) << "no layer is made off the main thread";
}

} // namespace
