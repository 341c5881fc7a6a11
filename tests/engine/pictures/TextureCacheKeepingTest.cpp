// Pictures of a screen that is gone stay decoded in the room the busiest moment so far needed,
// so coming back to a screen does not decode them again, and keeping them never raises the most
// the pictures weigh at once.
#include "PictureBytes.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

/// A folder of one-colour pictures, removed afterwards.
class Pictures {
public:
    Pictures()
        : root_(std::filesystem::temp_directory_path() /
                ("lumirelle-keeping-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_);
    }
    ~Pictures() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    void write(const std::string& name, int width, int height) {
        picturebytes::Png png{width, height, 8, 6, false, {}, {}, {}};
        for (int i = 0; i < width * height; ++i) {
            png.samples.insert(png.samples.end(), {200, 100, 50, 255});
        }
        std::ofstream(root_ / name, std::ios::binary) << png.bytes();
    }
    engine::HeadlessOptions options() const {
        engine::HeadlessOptions options;
        options.designSize = {768.0f, 1024.0f};
        options.assetRoot = root_.string();
        return options;
    }

private:
    std::filesystem::path root_;
};

/// Whether the cache still holds `name` decoded (asking through addImage would load it again).
bool held(const engine::TextureCache& cache, const std::string& name) {
    return cache.getTextureForKey(name) != nullptr;
}

void endFrame() {
    engine::AutoreleasePool::instance().drain();
}

TEST(TextureCacheKeeping, KeepsGoneScreensPicturesInTheRoomTheBusiestMomentNeeded) {
    Pictures files;
    for (const char* name : {"a.png", "b.png", "d.png", "e.png"}) {
        files.write(name, 100, 100); // 40,000 bytes decoded
    }
    files.write("c.png", 50, 100); // 20,000 bytes
    engine::HeadlessDriver driver(files.options());
    engine::TextureCache& cache = driver.director().getTextureCache();
    cache.removeAllTextures();

    // A screen shows a and b, then goes away: nothing holds them, and they fit the 80,000 bytes
    // that were in use at once, so both stay.
    {
        engine::RefPtr<engine::Texture> a = cache.addImage("a.png");
        engine::RefPtr<engine::Texture> b = cache.addImage("b.png");
        endFrame();
        EXPECT_EQ(cache.bytesInUse(), 80000u);
    }
    cache.keepUnusedWithinBusiest();
    EXPECT_TRUE(held(cache, "a.png"));
    EXPECT_TRUE(held(cache, "b.png"));
    EXPECT_EQ(cache.bytesInUse(), 0u);
    EXPECT_EQ(cache.bytesHeld(), 80000u);

    // The next screen loads d: 120,000 bytes would be held, so the picture unused longest (a)
    // makes way and b stays.
    engine::RefPtr<engine::Texture> d = cache.addImage("d.png");
    EXPECT_FALSE(held(cache, "a.png"));
    EXPECT_TRUE(held(cache, "b.png"));
    EXPECT_EQ(cache.bytesHeld(), 80000u);

    // b asked for again is the very picture kept, not decoded anew.
    const engine::Texture* keptB = cache.getTextureForKey("b.png");
    engine::RefPtr<engine::Texture> b = cache.addImage("b.png");
    EXPECT_EQ(b.get(), keptB);
    // In use again, it is no screen's leftover: c loading with d and b in use (100,000 bytes,
    // the busiest yet) takes nothing away.
    engine::RefPtr<engine::Texture> c = cache.addImage("c.png");
    endFrame();
    EXPECT_EQ(cache.bytesInUse(), 100000u);
    EXPECT_TRUE(held(cache, "b.png"));

    // A picture the screen on show lets go of stays though the room is full: it may be shown
    // again any moment.
    d.reset();
    endFrame();
    engine::RefPtr<engine::Texture> e = cache.addImage("e.png");
    endFrame();
    EXPECT_TRUE(held(cache, "d.png"));
    EXPECT_EQ(cache.bytesHeld(), 140000u);

    // Only when the screen goes does what it let go of count as kept, and then only as much as
    // fits the busiest moment (b, c and e in use at once, 100,000): d, unused longest, goes.
    b.reset();
    c.reset();
    e.reset();
    endFrame();
    cache.keepUnusedWithinBusiest();
    EXPECT_EQ(cache.bytesHeld(), 100000u);
    EXPECT_FALSE(held(cache, "d.png"));
    EXPECT_TRUE(held(cache, "b.png"));
    EXPECT_TRUE(held(cache, "c.png"));
    EXPECT_TRUE(held(cache, "e.png"));
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.bytesHeld(), 0u);
}

TEST(TextureCacheKeeping, AKeptPictureAskedForIsNotTakenAwayBeforeTheFrameEnds) {
    Pictures files;
    for (const char* name : {"a.png", "b.png", "d.png", "e.png"}) {
        files.write(name, 100, 100);
    }
    engine::HeadlessDriver driver(files.options());
    engine::TextureCache& cache = driver.director().getTextureCache();
    cache.removeAllTextures();
    {
        engine::RefPtr<engine::Texture> a = cache.addImage("a.png");
        engine::RefPtr<engine::Texture> b = cache.addImage("b.png");
        endFrame();
    }
    cache.keepUnusedWithinBusiest();
    // Asked for and not held yet (a sprite takes it a moment later): the loads that follow must
    // not take it, though only 80,000 bytes were ever in use and d and e are in use now.
    engine::Texture* a = cache.addImage("a.png");
    cache.addImage("d.png");
    EXPECT_FALSE(held(cache, "b.png"));
    cache.addImage("e.png");
    EXPECT_TRUE(held(cache, "a.png"));
    EXPECT_EQ(a->getPixelsWide(), 100);
    EXPECT_EQ(cache.bytesHeld(), 120000u);
    endFrame();
}

} // namespace
