// Frame animations on sprites, run through the headless director.

#include "engine/Actions.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Texture.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/services/Log.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/testing/TestPictures.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

/// Pictures of different sizes, so the sprite's content size tells which one it shows.
struct PictureFolder {
    std::filesystem::path root;

    PictureFolder() {
        // The process id keeps test programs running at the same time out of each other's folders.
        root = std::filesystem::temp_directory_path() / ("lumirelle-animate-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        // No two sides are equal, so a content size of 5 x 5 can only mean f2.png.
        const std::vector<std::pair<std::string, int>> pictures{
            {"main_eye_bg.png", 4}, {"main_eye_close_bg.png", 6}, {"f0.png", 2},           {"f1.png", 3},
            {"f2.png", 5},          {"use_tool_10.png", 7},       {"use_tool_10_b.png", 8}};
        for (const auto& [name, side] : pictures) {
            Image image;
            image.width = side;
            image.height = side;
            // Four bytes a pixel, all of one value: the tests tell pictures apart by size and
            // name, never by colour.
            image.pixels.assign(static_cast<std::size_t>(side * side * 4), 200);
            writePng(engine::testPictures(), image, (root / name).string());
        }
    }
    ~PictureFolder() {
        // The error code overload reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
};

HeadlessOptions withAssets(const std::string& root) {
    HeadlessOptions options;
    options.designSize = {320.0f, 480.0f};
    options.assetRoot = root;
    return options;
}

// Gives each test its own picture folder, headless driver and running scene. Sprites made by
// addSprite() hang in that scene, so driver.step() advances their actions.
class AnimateTest : public ::testing::Test {
protected:
    // Declared before the driver because members are built in order and destroyed in reverse: the
    // folder exists before the driver gets its path and is removed only after the driver is gone.
    PictureFolder pictures;
    HeadlessDriver driver{withAssets(pictures.root.string())};
    Scene* scene = nullptr;

    void SetUp() override {
        scene = Scene::create();
        driver.runScene(scene);
    }

    Sprite* addSprite(const std::string& file) {
        Sprite* sprite = Sprite::create(file);
        scene->addChild(sprite);
        return sprite;
    }

    /// The picture shown after each of `frames` frames.
    static std::vector<std::string> filesOverFrames(HeadlessDriver& d, Sprite* sprite, int frames) {
        std::vector<std::string> files;
        for (int i = 0; i < frames; ++i) {
            // The step comes before the reading, so entry i holds the picture after frame i + 1;
            // the picture shown before the first step is not recorded.
            d.step();
            files.push_back(sprite->getFileName());
        }
        return files;
    }
};

// At 60 frames a second a delay of 0.1 s is 6 frames, so the picture changes on frames 6 and 12
// and the animation ends on 18. The test runs on to frame 24 to see that the last picture stays.
TEST_F(AnimateTest, FrameIShowsFromITimesTheDelay) {
    Sprite* sprite = addSprite("use_tool_10_b.png");
    auto* animation = Animation::create({"f0.png", "f1.png", "f2.png"}, 0.1);
    auto* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    EXPECT_DOUBLE_EQ(animate->getDuration(), 0.3);
    sprite->runAction(animate);
    // Frame 0 as soon as it starts, before any step.
    EXPECT_EQ(sprite->getFileName(), "f0.png");
    EXPECT_EQ(sprite->getContentSize(), Size(2.0f, 2.0f));
    const std::vector<std::string> files = filesOverFrames(driver, sprite, 24);
    for (int frame = 1; frame <= 24; ++frame) {
        // A change shows on the very frame that reaches its time: frame 5 still has f0.png, frame
        // 6 has f1.png.
        const char* expected = frame < 6 ? "f0.png" : frame < 12 ? "f1.png" : "f2.png";
        EXPECT_EQ(files[static_cast<std::size_t>(frame - 1)], expected) << "frame " << frame;
    }
    EXPECT_EQ(sprite->getContentSize(), Size(5.0f, 5.0f)); // the content size followed the pictures
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// The expected end is pictures times delay times 60: three of 0.1 s give 18 and two of 0.25 s give
// 30. With no delay the length is 0, yet one step is still needed, and that step has to land on
// the last picture.
TEST_F(AnimateTest, EndsOnTheFrameItsLengthSays) {
    struct Case {
        std::vector<std::string> frames;
        double delay;
        int endFrame;
    };
    const std::vector<Case> cases{{{"f0.png"}, 0.1, 6},
                                  {{"f0.png", "f1.png", "f2.png"}, 0.1, 18},
                                  {{"f0.png", "f1.png"}, 0.25, 30},
                                  {{"f0.png", "f1.png", "f2.png", "f0.png"}, 0.0, 1}};
    for (const auto& c : cases) {
        Sprite* sprite = addSprite("use_tool_10_b.png");
        sprite->runAction(Animate::create(Animation::create(c.frames, c.delay)));
        int frame = 0;
        // The limit turns an animation that never ends into a failed comparison instead of a
        // hanging test.
        while (sprite->getNumberOfRunningActions() > 0 && frame < 1000) {
            ++frame;
            driver.step();
        }
        EXPECT_EQ(frame, c.endFrame) << c.frames.size() << " frames of " << c.delay << " s";
        EXPECT_EQ(sprite->getFileName(), c.frames.back());
    }
}

TEST_F(AnimateTest, InASequenceTheFirstFrameComesWhenTheAnimationIsReached) {
    // The plucking tool: a 0.2 s pause, then the one-frame animation that brings its picture back.
    Sprite* sprite = addSprite("use_tool_10_b.png");
    sprite->runAction(Sequence::create(
        {DelayTime::create(0.2), Animate::create(Animation::create({"use_tool_10.png"}, 0.1))}));
    // 18 frames are the whole sequence: 12 for the pause of 0.2 s and 6 for the single picture of
    // 0.1 s.
    const std::vector<std::string> files = filesOverFrames(driver, sprite, 18);
    EXPECT_EQ(files[10], "use_tool_10_b.png"); // frame 11
    EXPECT_EQ(files[11], "use_tool_10.png");   // frame 12: 0.2 s have passed
    EXPECT_EQ(sprite->getContentSize(), Size(7.0f, 7.0f));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u); // done on frame 18
}

TEST_F(AnimateTest, ABlinkLoopClosesTheEyesOnTimeEveryRound) {
    Sprite* eye = addSprite("main_eye_bg.png");
    auto* blink = Animation::create({"main_eye_bg.png", "main_eye_close_bg.png", "main_eye_bg.png"}, 0.1);
    // forever: wait 0.2 s, the three frames, wait 2.0 s: a round of 2.5 s = 150 frames.
    eye->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.2), Animate::create(blink), DelayTime::create(2.0)})));
    // Twenty rounds, 3000 frames in all, so that a rounding error carried from one round to the
    // next would show up as a shifted frame.
    const std::vector<std::string> files = filesOverFrames(driver, eye, 150 * 20);
    std::vector<int> closedFrames;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Only the middle picture has this name, so the list holds just the frames with closed
        // eyes, counted from 1.
        if (files[i] == "main_eye_close_bg.png") {
            closedFrames.push_back(static_cast<int>(i + 1));
        }
    }
    std::vector<int> expected;
    for (int round = 0; round < 20; ++round) {
        // The pause of 0.2 s and the first open picture of 0.1 s take 18 frames, and the closed
        // one lasts 6. That gives frames 18 to 23 in the first round and 168 to 173 in the second.
        for (int f = 18; f < 24; ++f) { // 0.3 s to 0.4 s into the round
            expected.push_back(150 * round + f);
        }
    }
    EXPECT_EQ(closedFrames, expected);
    EXPECT_EQ(eye->getNumberOfRunningActions(), 1u);
}

// The animation has no sprite to show its pictures on, but it must still last its 0.2 s, so that
// whatever runs it keeps its timing.
TEST_F(AnimateTest, OnANodeThatIsNoSpriteItLogsOnceAndTakesItsTime) {
    Node* plain = Node::create();
    plain->setName("notASprite");
    scene->addChild(plain);
    auto* animate = Animate::create(Animation::create({"f0.png", "f1.png"}, 0.1));
    plain->runAction(RepeatForever::create(animate));
    // One round is two pictures of 6 frames, so 12 frames.
    driver.step(36); // three rounds, each restarting the animation
    const auto lines = driver.log();
    // A line counts only if it names both the problem and the node, which leaves other log output
    // out of the total.
    const auto count = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("frame animation") != std::string::npos &&
               line.find("notASprite") != std::string::npos;
    });
    EXPECT_EQ(count, 1);
    // -1 stands for no picture shown, even after several rounds.
    EXPECT_EQ(animate->getCurrentFrameIndex(), -1);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, StoppedMidwayTheSpriteKeepsItsPicture) {
    Sprite* sprite = addSprite("use_tool_10_b.png");
    sprite->runAction(Animate::create(Animation::create({"f0.png", "f1.png", "f2.png"}, 0.1)));
    // Frame 8 lies in the second picture's span, frames 6 to 11.
    driver.step(8);
    sprite->stopAllActions();
    // Twenty more frames would have carried a running animation past its end on frame 18 and left
    // f2.png showing.
    driver.step(20);
    EXPECT_EQ(sprite->getFileName(), "f1.png");
}

// Covers two kinds of nothing: a null animation gives no action at all, while one with an empty
// list gives an action that is over after a single step and leaves the picture alone.
TEST_F(AnimateTest, AnimationsOfNothingAreHarmless) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    Sprite* sprite = addSprite("f1.png");
    sprite->runAction(Animate::create(Animation::create({}, 0.1)));
    driver.step();
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getFileName(), "f1.png");
    // With no frames there is no file name to look up, so the log may not mention a missing
    // picture.
    EXPECT_FALSE(driver.logContains("missing asset"));
}

} // namespace
