/*
 * Drives the director, its texture cache, captures, audio and start-up rules through a headless
 * driver that runs frames only when told to. Most tests put a small scene on, queue a change, run
 * frames with `step` (a count) or `advance` (seconds), then look at what the director, the cache,
 * the log or the writable folder holds. There is one director for the whole process, reached
 * through `peekInstance`, so the start-up tests at the end check that none exists before or after
 * they provoke an abort. Those aborts happen in child processes, which leaves the test's own
 * process without a director.
 */
#include "engine/backends/Platform.hpp"
#include "engine/null/HeadlessPlatform.hpp"
#include "engine/null/NullPictureCodec.hpp"
#include "engine/null/NullRenderer.hpp"
#include "engine/null/SilentAudioBackend.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/services/AtomicFile.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/testing/SmallDisk.hpp"
#include "engine/testing/TestPictures.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

// Google Test builds a new fixture for each test, so each one gets its own driver and director, on
// a surface of 768 by 1024.
class DirectorTest : public ::testing::Test {
protected:
    HeadlessDriver driver{HeadlessOptions::onSurface({768.0f, 1024.0f})};

    // Builds a scene holding one layer with `count` plain nodes under it. The name goes on the
    // layer, not on the scene, so `driver.find(name)` gives the layer and `getChildren()[0]` of
    // the scene is that same layer. None of these nodes has a picture, so such a scene adds no
    // quads to a draw list.
    Scene* sceneWithChildren(int count, const std::string& name) {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        layer->setName(name);
        scene->addChild(layer);
        for (int i = 0; i < count; ++i) {
            layer->addChild(Node::create());
        }
        return scene;
    }
};

TEST_F(DirectorTest, ReplacingASceneReleasesTheOldOne) {
    driver.runScene(sceneWithChildren(3, "first"));
    driver.step();
    // Taken with the first scene already running. Each scene here is 1 scene + 1 layer + 3
    // children = 5 nodes, so the count can only return to this figure if every replaced scene is
    // freed whole. Changing the child count in one of the two calls but not the other would break
    // the comparison.
    const auto baseline = Node::liveNodes();
    for (int i = 0; i < 100; ++i) {
        driver.director().replaceScene(sceneWithChildren(3, "next"));
        driver.step(2);
        EXPECT_EQ(Node::liveNodes(), baseline) << "replacement " << i;
    }
    EXPECT_NE(driver.find("next"), nullptr);
}

TEST_F(DirectorTest, FadeShowsTheOldSceneThenTheNewOneAndReleasesTheOldAtTheEnd) {
    driver.runScene(sceneWithChildren(0, "old"));
    driver.step();
    Scene* next = sceneWithChildren(0, "new");
    driver.director().replaceSceneWithFade(next, 1.0);
    driver.step();
    ASSERT_TRUE(driver.director().transition().has_value());
    // The new scene counts as the running one from the start of the fade, even while the old one
    // is still what is seen; the old one is reached through `getOutgoingScene` until the fade
    // ends.
    EXPECT_EQ(driver.director().getRunningScene(), next);
    ASSERT_NE(driver.director().getOutgoingScene(), nullptr);

    // First half: the old scene under a thickening veil; second half: the new one as it clears.
    driver.advance(0.25);
    // The veil is the last quad because it lies over everything else. It is fully opaque at the
    // middle of the fade: at 0.25 s of 1.0 s it is 0.25 / 0.5 = 0.5, and at 0.75 s it is back at
    // (1 - 0.75) / 0.5 = 0.5. One frame changes it by about 0.033, so the tolerance of 0.03 leaves
    // less than a frame of slack.
    auto veil = driver.director().buildDrawList().quads.back();
    EXPECT_EQ(veil.texture, nullptr);
    EXPECT_NEAR(veil.color.a, 0.5f, 0.03f);
    driver.advance(0.5);
    veil = driver.director().buildDrawList().quads.back();
    EXPECT_NEAR(veil.color.a, 0.5f, 0.03f);

    // Ends on the frame where the duration has passed (1 frame already + 59 more).
    driver.step(59 - 45);
    // The 45 stands for the two advances above, 0.75 s at 60 frames a second. With the first step
    // that makes 1 + 45 + 14 = 60 frames with the fade still on, and the next single frame ends
    // it.
    EXPECT_TRUE(driver.director().transition().has_value());
    driver.step();
    EXPECT_FALSE(driver.director().transition().has_value());
    EXPECT_EQ(driver.director().getOutgoingScene(), nullptr);
    // Neither scene draws a picture, so the veil was the only quad and an empty list shows it is
    // gone.
    EXPECT_TRUE(driver.director().buildDrawList().quads.empty());
}

TEST_F(DirectorTest, BothScenesTickDuringAFade) {
    Scene* old = sceneWithChildren(0, "old");
    driver.runScene(old);
    int oldTicks = 0;
    int newTicks = 0;
    // Both delays of 0.2 s fall well inside the 0.5 s that is run, and that is half of the fade,
    // so the old scene's callback has to fire after it has stopped being the running scene. The
    // new scene's callback is scheduled before that scene is handed to the director and must still
    // count from there.
    old->getChildren()[0]->scheduleOnce([&] { ++oldTicks; }, 0.2, "a");
    Scene* next = sceneWithChildren(0, "new");
    next->getChildren()[0]->scheduleOnce([&] { ++newTicks; }, 0.2, "b");
    driver.director().replaceSceneWithFade(next, 1.0);
    driver.advance(0.5);
    EXPECT_EQ(oldTicks, 1);
    EXPECT_EQ(newTicks, 1);
}

TEST_F(DirectorTest, AStoppedLoopRunsNothingUntilRestarted) {
    driver.runScene(sceneWithChildren(0, "s"));
    int fired = 0;
    driver.find("s")->scheduleOnce([&] { ++fired; }, 0.1, "k");
    driver.director().stopAnimation();
    const auto frames = driver.director().getTotalFrames();
    // Ten times the callback's delay goes by here. Neither the callback nor the frame counter may
    // move, so asking the driver for frames does not get round a stopped director.
    driver.advance(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(driver.director().getTotalFrames(), frames);
    driver.director().startAnimation();
    driver.advance(0.1);
    EXPECT_EQ(fired, 1);
}

TEST_F(DirectorTest, WorkPostedFromOtherThreadsRunsOnTheMainThreadNextFrame) {
    driver.runScene(sceneWithChildren(0, "s"));
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> ranOnMain{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                // The posted work counts itself only when it runs on the test's thread, so 4
                // threads x 50 posts = 200 is reached only if no item is lost and none runs
                // elsewhere.
                driver.director().getMainThreadQueue().post([&] {
                    if (std::this_thread::get_id() == mainThread) {
                        ++ranOnMain;
                    }
                });
            }
        });
    }
    // Joining first means all 200 items are queued before the counter is read. The zero that
    // follows then shows that `post` only queues, and the single step after it that one frame
    // empties the whole queue.
    for (auto& t : posters) {
        t.join();
    }
    EXPECT_EQ(ranOnMain.load(), 0);
    driver.step();
    EXPECT_EQ(ranOnMain.load(), 200);
}

TEST_F(DirectorTest, CaptureWithoutPixelsReportsFailureOnTheMainThread) {
    driver.runScene(sceneWithChildren(0, "s"));
    int calls = 0;
    // Starts as true so that the false expected below can only have come from the callback. The
    // path is reported in full even for a capture that failed.
    bool succeeded = true;
    std::string path;
    driver.director().captureScreen(
        [&](bool ok, const std::string& p) {
            ++calls;
            succeeded = ok;
            path = p;
        },
        "Saved_Image.png");
    driver.step();
    EXPECT_EQ(calls, 0); // reported at the start of the next frame
    driver.step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(path, driver.writableDirectory() + "/Saved_Image.png");
}

/// A backend whose every frame is the same picture of noise, which PNG cannot shrink: its file
/// takes some 260 KB, more than a small disk holds.
class NoiseRenderer : public Renderer {
public:
    // The generator has a fixed seed, so two renderers of the same side hold the same picture.
    // Width and height are set before `byteCount()` is asked for, since the pixel buffer is sized
    // from them.
    explicit NoiseRenderer(int side) {
        picture_.width = picture_.height = side;
        picture_.pixels.resize(picture_.byteCount());
        std::mt19937 random(3);
        for (std::uint8_t& byte : picture_.pixels) {
            byte = static_cast<std::uint8_t>(random() & 0xff);
        }
    }
    void render(const FrameDrawList&) override {}
    // Hands out a copy of the stored picture whatever was drawn, so a test can read it again after
    // a capture and compare it with the decoded file.
    bool readPixels(Image& out) override {
        out = picture_;
        return true;
    }
    const Image& picture() const { return picture_; }

private:
    Image picture_;
};

// Directory iteration has no fixed order, so the names are sorted to compare equal to a literal
// list. A folder that does not exist makes this throw.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// What one capture reported, a frame after it was taken.
struct CaptureReport {
    int calls = 0;
    bool succeeded = false;
    std::string path;
};

// The first of the two frames takes the capture and the second reports it. The callback writes
// into a local through a reference, so it has to run before this function returns; with fewer
// frames the report would come back with `calls` at 0, which is why callers check that first.
CaptureReport captureOnce(HeadlessDriver& driver) {
    CaptureReport report;
    driver.director().captureScreen(
        [&report](bool ok, const std::string& p) {
            ++report.calls;
            report.succeeded = ok;
            report.path = p;
        },
        "Saved_Image.png");
    driver.step(2);
    return report;
}

// The picture is 256 x 256 x 4 = 262,144 bytes of noise. The options own their renderer through a
// `unique_ptr`, so each driver needs a set of its own, passed on by move.
HeadlessOptions noiseOptions(const std::string& folder) {
    HeadlessOptions options;
    options.designSize = {768.0f, 1024.0f};
    options.writableDirectory = folder;
    options.renderer = std::make_unique<NoiseRenderer>(256);
    return options;
}

TEST(DirectorCapture, AWrittenCaptureIsTheWholePictureAndLeavesNoTemporary) {
    HeadlessDriver driver(noiseOptions(""));
    driver.runScene(Scene::create());
    const CaptureReport report = captureOnce(driver);
    ASSERT_EQ(report.calls, 1);
    ASSERT_TRUE(report.succeeded);
    // Comparing the whole folder listing, not just the presence of the picture, is what catches a
    // temporary file left next to it.
    EXPECT_EQ(filesIn(driver.writableDirectory()), std::vector<std::string>{"Saved_Image.png"});
    std::ifstream file(report.path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    Image decoded;
    ASSERT_TRUE(decodeImage(engine::testPictures(), bytes.data(), bytes.size(), decoded));
    Image drawn;
    ASSERT_TRUE(driver.director().getRenderer().readPixels(drawn));
    EXPECT_EQ(decoded.width, 256);
    EXPECT_EQ(decoded.height, 256);
    EXPECT_TRUE(decoded.pixels == drawn.pixels) << "every pixel as drawn";
}

TEST(DirectorCapture, ACaptureOnAFullDiskIsReportedFailedLeavesNothingNewAndSaysWhy) {
    // 64 KB is about a quarter of what the noise picture needs, while the 4 x 4 picture written
    // first fits easily. The capture therefore fails during the write, over a file of the same
    // name that already exists.
    SmallDisk disk(64 * 1024);
    ASSERT_TRUE(disk.ready()) << disk.how();
    SCOPED_TRACE(disk.how());
    // The picture of an earlier share, small enough to fit.
    Image earlier;
    earlier.width = earlier.height = 4;
    earlier.pixels.assign(4 * 4 * 4, 80);
    const std::string path = disk.path() + "/Saved_Image.png";
    ASSERT_TRUE(writePng(engine::testPictures(), earlier, path));
    std::string before;
    ASSERT_EQ(AtomicFile::read(path, before, before), AtomicFile::ReadStatus::Ok);

    HeadlessDriver driver(noiseOptions(disk.path()));
    driver.runScene(Scene::create());
    const CaptureReport report = captureOnce(driver);
    ASSERT_EQ(report.calls, 1);
    EXPECT_FALSE(report.succeeded) << "a picture cut short is never reported taken";
    EXPECT_EQ(report.path, path);
    std::string after, error;
    ASSERT_EQ(AtomicFile::read(path, after, error), AtomicFile::ReadStatus::Ok) << error;
    EXPECT_TRUE(after == before) << "the earlier picture is kept whole";
    EXPECT_EQ(filesIn(disk.path()), std::vector<std::string>{"Saved_Image.png"}) << "no temporary is left";
    // The reason in the log depends on how the small disk was made: a mounted one runs out of
    // space, the other kind hits a limit on file size. The text is taken from the system category
    // so that it matches the system's own wording.
    const std::string why = std::system_category().message(disk.isMounted() ? ENOSPC : EFBIG);
    int said = 0;
    for (const std::string& line : driver.log()) {
        // `rfind(prefix, 0) == 0` means the line starts with the prefix. A line counts only if it
        // also contains the system's reason, and the total must be exactly one.
        said += line.rfind("engine: screen capture could not be written to " + path + ": ", 0) == 0 &&
                        line.find(why) != std::string::npos
                    ? 1
                    : 0;
    }
    EXPECT_EQ(said, 1) << "the log says why, once";
}

// One file lying in the data folder when the engine starts, and whether it should be cleared.
// `%pid` in `file` is replaced by a process number.
struct StartLeftover {
    const char* name;
    const char* file;
    // Chooses whose process number goes into the name: that of a process that has ended, or of one
    // still running. It has no effect when the name holds no `%pid`.
    bool deadWriter;
    int ageSeconds;
    bool removed;
};

// Google Test finds this by its name and parameter types and uses it to show the case in messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const StartLeftover& c, std::ostream* os) {
    *os << c.name;
}

class DirectorStart : public ::testing::TestWithParam<StartLeftover> {};

TEST_P(DirectorStart, ClearsTheDataFolderOfWhatAKilledRunLeft) {
    const StartLeftover& c = GetParam();
    // The process number and the case name keep test programs running side by side out of each
    // other's folders.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("lumirelle-start-" + std::to_string(::getpid()) + "-" + c.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string name = c.file;
    if (const std::size_t at = name.find("%pid"); at != std::string::npos) {
        // The parent process is running and is not this one, so it serves as the living writer of
        // another copy. For a dead writer a child is started that ends at once, and `waitpid`
        // collects it; until then it would linger as a zombie and its number would still be taken.
        pid_t writer = ::getppid();
        if (c.deadWriter) {
            writer = ::fork();
            // The child leaves through `_exit` so that it does not run the exit handlers or flush
            // the buffers it inherited from the test program.
            if (writer == 0) {
                ::_exit(0);
            }
            ::waitpid(writer, nullptr, 0);
        }
        name.replace(at, 4, std::to_string(writer));
    }
    const std::filesystem::path leftover = folder / name;
    // The stream is a temporary, closed at the end of this statement. The write time is set only
    // afterwards, because a later flush would put it back to now.
    std::ofstream(leftover) << "<settings><ha";
    std::filesystem::last_write_time(leftover, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(c.ageSeconds));
    {
        HeadlessOptions options;
        options.designSize = {320.0f, 480.0f};
        options.writableDirectory = folder.string();
        HeadlessDriver driver(std::move(options));
        // No scene is run and no frame stepped: building the driver is enough to clear the folder.
        // The block ends the driver before the folder under it is removed.
        EXPECT_EQ(std::filesystem::exists(leftover), !c.removed) << leftover;
    }
    std::filesystem::remove_all(folder);
}

// For names with a process number the writer decides, not the age: a dead writer's file goes at 0
// seconds, a running one's stays at 3600. A `.partial` name carries no number, so its age decides:
// at 300 seconds it goes, at 0 it stays as it may still be being written. The case names become
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Leftovers, DirectorStart,
    ::testing::Values(
        StartLeftover{"SettingsTemporary", "settings.xml.tmp-%pid-4", true, 0, true},
        StartLeftover{"CaptureTemporary", "Saved_Image.png.tmp-%pid-0", true, 0, true},
        StartLeftover{"CaptureTemporaryOfARunningCopy", "Saved_Image.png.tmp-%pid-0", false, 3600, false},
        StartLeftover{"OlderCapturePartial", "Saved_Image.png.partial", true, 300, true},
        StartLeftover{"OlderCapturePartialBeingWritten", "Saved_Image.png.partial", true, 0, false}),
    [](const ::testing::TestParamInfo<StartLeftover>& param) { return std::string(param.param.name); });

TEST_F(DirectorTest, MissingPicturesBecomeOnePlaceholderAndOneLogLine) {
    Sprite* a = Sprite::create("nowhere.png");
    Sprite* b = Sprite::create("nowhere.png");
    // The same texture object, not merely two alike: the second sprite finds the first one's
    // placeholder, which is also why the log has one line for two requests.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_TRUE(a->getTexture()->isPlaceholder());
    EXPECT_EQ(a->getContentSize(), (Size{64, 64}));
    int lines = 0;
    for (const auto& line : driver.log()) {
        lines += line == "missing asset: nowhere.png" ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(DirectorTest, PicturesDecodeFromTheAssetFolderAndSwapByName) {
    Image image;
    image.width = 3;
    image.height = 2;
    image.pixels.assign(3 * 2 * 4, 200);
    const std::string dir = driver.writableDirectory();
    ASSERT_TRUE(writePng(engine::testPictures(), image, dir + "/three.png"));
    Sprite* sprite = Sprite::create(dir + "/three.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{3, 2}));
    EXPECT_FALSE(sprite->getTexture()->isPlaceholder());
    // There is no such picture, so the sprite takes the placeholder and its 64 x 64 size, yet
    // keeps the name it was asked for.
    sprite->setTexture("other.png");
    EXPECT_EQ(sprite->getFileName(), "other.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{64, 64}));

    const std::vector<std::uint8_t> garbage{1, 2, 3, 4, 5};
    // Bytes that do not decode give a null texture here, unlike a missing file, which gives a
    // placeholder.
    EXPECT_EQ(driver.director().getTextureCache().addImageFromMemory("g", garbage.data(), garbage.size()),
              nullptr);
}

TEST_F(DirectorTest, AGoneScenesPicturesAreLetGoKeptOnlyInTheRoomTheBusiestMomentNeeded) {
    const std::string dir = driver.writableDirectory();
    Image image;
    image.width = 2;
    image.height = 2;
    image.pixels.assign(2 * 2 * 4, 255);
    for (const char* name : {"/old.png", "/shared.png", "/new.png"}) {
        ASSERT_TRUE(writePng(engine::testPictures(), image, dir + name));
    }
    Image big = image;
    big.width = 4;
    big.height = 4;
    big.pixels.assign(4 * 4 * 4, 255);
    ASSERT_TRUE(writePng(engine::testPictures(), big, dir + "/big.png"));
    // Each sprite loads its picture as the scene is built, while the previous scene is still on
    // the screen. That is how old, shared and new come to be in use together before the switch,
    // which sets the room the cache keeps.
    const auto sceneOf = [&](std::initializer_list<const char*> names) {
        Scene* scene = Scene::create();
        for (const char* name : names) {
            scene->addChild(Sprite::create(dir + name));
        }
        return scene;
    };
    TextureCache& cache = driver.director().getTextureCache();
    // Carries the old picture's address from the plain replacement into the round with the fade,
    // where it must be found again unchanged. It stays valid only because the cache still holds
    // the texture.
    const Texture* kept = nullptr;
    for (const double fade : {0.0, 0.5}) {
        SCOPED_TRACE(fade);
        driver.runScene(sceneOf({"/old.png", "/shared.png"}));
        driver.step();
        const Texture* old = cache.getTextureForKey(dir + "/old.png");
        ASSERT_NE(old, nullptr);
        if (kept != nullptr) {
            // Coming back to the screen finds its picture still decoded: the very one kept.
            EXPECT_EQ(old, kept);
        }
        const Texture* shared = cache.getTextureForKey(dir + "/shared.png");
        Scene* next = sceneOf({"/shared.png", "/new.png"});
        if (fade > 0.0) {
            driver.director().replaceSceneWithFade(next, fade);
            driver.step();
            // Still on the screen under the veil.
            EXPECT_GT(old->getReferenceCount(), 1u);
            driver.advance(fade);
        } else {
            driver.director().replaceScene(next);
            driver.step();
        }
        // Nothing holds the gone screen's picture any more; the cache keeps it, as the three
        // pictures were all in use at once while the new screen was made.
        ASSERT_EQ(cache.getTextureForKey(dir + "/old.png"), old);
        // The one reference left is the cache's own; any more would mean that a sprite of the gone
        // scene is still alive.
        EXPECT_EQ(old->getReferenceCount(), 1u);
        EXPECT_EQ(cache.getTextureForKey(dir + "/shared.png"), shared);
        EXPECT_NE(cache.getTextureForKey(dir + "/new.png"), nullptr);
        kept = old;
    }
    // A screen with a larger picture than that room left: the kept one makes way for it.
    driver.director().replaceScene(sceneOf({"/big.png"}));
    driver.step();
    // The big picture has 4 x 4 x 4 = 64 bytes of pixels against 16 for each of the others. A
    // lookup by key gives null for a picture that was let go and does not load it again.
    EXPECT_EQ(cache.getTextureForKey(dir + "/old.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey(dir + "/big.png"), nullptr);
}

TEST(HostMethodsTest, LookupsFindOnlyWhatTheHostRegistered) {
    HostMethods methods;
    std::vector<std::string> calls;
    methods.registerStaticMethod(
        "org/example/Host", "sharePhoto", "(Ljava/lang/String;)V",
        [&](const std::optional<std::string>& arg) { calls.push_back(arg.value_or("-")); });
    HostMethodInfo info;
    // Class, method name and signature must all match: this lookup differs only in the signature
    // and the next only in the class.
    EXPECT_FALSE(methods.getStaticMethodInfo(info, "org/example/Host", "sharePhoto", "()V"));
    EXPECT_FALSE(
        methods.getStaticMethodInfo(info, "org/example/Other", "sharePhoto", "(Ljava/lang/String;)V"));
    ASSERT_TRUE(methods.getStaticMethodInfo(info, "org/example/Host", "sharePhoto", "(Ljava/lang/String;)V"));
    info.callStaticVoidMethod("/tmp/a b.png");
    // A call without an argument reaches the handler as an empty optional, recorded as "-". After
    // `releaseClass` a call does nothing, so the third text never shows up in `calls`.
    info.callStaticVoidMethod();
    info.releaseClass();
    info.callStaticVoidMethod("ignored after release");
    EXPECT_EQ(calls, (std::vector<std::string>{"/tmp/a b.png", "-"}));
}

TEST(AudioEngineTest, KeepsTheStateADumpReads) {
    AudioEngine audio(std::make_unique<engine::SilentAudioBackend>(), nullptr);
    audio.pauseBackgroundMusic(); // nothing playing: no state change
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    audio.playBackgroundMusic("bg_sound.mp3", true);
    audio.setBackgroundMusicVolume(0.1f);
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.1f);
    // Volumes above 1 are brought down to 1.
    audio.setEffectsVolume(3.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);

    const unsigned shower = audio.playEffect("Shower.mp3", true);
    audio.playEffect("tap button.mp3");
    EXPECT_EQ(audio.loopingEffects(), (std::vector<unsigned>{shower}));
    // Taking the new effects empties that list, so the second call finds nothing. The history is
    // separate: it still has both effects after they were taken and after all were stopped.
    EXPECT_EQ(audio.takeNewEffects().size(), 2u);
    EXPECT_TRUE(audio.takeNewEffects().empty());
    audio.stopAllEffects();
    EXPECT_TRUE(audio.loopingEffects().empty());
    EXPECT_EQ(audio.effectHistory().size(), 2u);
}

TEST(RandomSourceTest, SameSeedSameSequenceAndRanges) {
    RandomSource a(42);
    RandomSource b(42);
    RandomSource c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const auto x = a.nextU32();
        EXPECT_EQ(x, b.nextU32());
        differs = differs || x != c.nextU32();
        const float u = a.nextUnit();
        const float s = a.nextSigned();
        // `b` has to draw as many numbers as `a` in each round, or the two would fall out of step
        // and the equality above would fail in the next one.
        b.nextUnit();
        b.nextSigned();
        EXPECT_GE(u, 0.0f);
        EXPECT_LT(u, 1.0f);
        // The two ranges differ at the top: `nextUnit` never reaches 1, while `nextSigned` may
        // return either end.
        EXPECT_GE(s, -1.0f);
        EXPECT_LE(s, 1.0f);
    }
    EXPECT_TRUE(differs);
}

} // namespace

// Nothing starts an engine behind the caller's back: the services a host meant would be lost.
TEST(DirectorStart, GetInstanceBeforeTheEngineIsStartedAbortsAndSaysWhy) {
    Director::destroyInstance();
    ASSERT_EQ(Director::peekInstance(), nullptr);
    // In this style the child process starts the test program afresh and runs this test again up
    // to the death statement, so whatever comes before that statement must be fit to run twice.
    // The expected text is a regular expression, hence the escaped parentheses.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Director::getInstance(), "getInstance\\(\\) called before the engine was started");
    EXPECT_EQ(Director::peekInstance(), nullptr);
}

// The engine has no backends of its own: a host that forgets one hears which, instead of getting a
// director that quietly draws, plays or keeps nothing.
TEST(DirectorStart, AMissingBackendAbortsAndNamesIt) {
    struct Case {
        // Which services are handed over. Each row leaves out exactly one, so the message must
        // name that one.
        bool platform, renderer, audio, pictures;
        const char* named;
    };
    for (const Case& c :
         {Case{false, true, true, true, "no platform given"},
          Case{true, false, true, true, "no renderer given"}, Case{true, true, false, true, "no audio given"},
          Case{true, true, true, false, "no pictures given"}}) {
        SCOPED_TRACE(c.named);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The services are built inside the statement, so only the child makes them and calls
        // `start`. The statement has to end the child with the expected message, and the parent
        // still has no director afterwards.
        EXPECT_DEATH(
            {
                EngineServices services;
                if (c.platform) {
                    services.platform = std::make_unique<engine::HeadlessPlatform>(".", ".");
                }
                if (c.renderer) {
                    services.renderer = std::make_unique<engine::NullRenderer>();
                }
                if (c.audio) {
                    services.audio = std::make_unique<engine::SilentAudioBackend>();
                }
                if (c.pictures) {
                    services.pictures = std::make_unique<engine::NullPictureCodec>();
                }
                Director::start(std::move(services));
            },
            c.named);
    }
    EXPECT_EQ(Director::peekInstance(), nullptr);
}

// The engine names no surface of its own: a test that forgets to say which it draws on is told so,
// instead of getting a view of no size where every box and every touch sits at the origin.
TEST(HeadlessDriverStart, ADriverWithoutADesignSizeAbortsAndAsksForOne) {
    Director::destroyInstance();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both sides must be above zero: one that is zero or negative is enough for the abort, even
    // when the other is fine.
    for (const Size& size : {Size{}, Size{768.0f, 0.0f}, Size{0.0f, 1024.0f}, Size{-768.0f, 1024.0f}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        EXPECT_DEATH(HeadlessDriver driver(HeadlessOptions::onSurface(size)), "no design size given");
    }
    EXPECT_DEATH(HeadlessDriver driver(HeadlessOptions{}), "no design size given");
    // Checked before the real driver below is built, as that one starts a director in this
    // process.
    EXPECT_EQ(Director::peekInstance(), nullptr);
    // A driver whose view the code under test makes needs no size of its own.
    HeadlessOptions withoutView;
    withoutView.createView = false;
    HeadlessDriver driver(std::move(withoutView));
    EXPECT_EQ(driver.director().getOpenGLView(), nullptr);
}
