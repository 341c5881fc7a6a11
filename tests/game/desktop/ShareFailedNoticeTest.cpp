// When a share cannot be kept (the pictures folder full, or a folder that cannot be made) the
// grown-up sees a small notice with a folder struck through, which needs no tap and goes by itself
// on game time; a share that worked shows none.

#include "DesktopFixture.hpp"
#include "engine/scene/Texture.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/SmallDisk.hpp"
#include "engine/testing/TestPictures.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace {

namespace fs = std::filesystem;

// Drives shares through the desktop host into folders that accept or refuse the copy, then reads
// the node tree, the log and the shared flag to see how each one ended. SetUp writes a source
// picture, shareEnding prepares the target folder, and share then sends the picture through the
// bridge. The folder has to be prepared before share is called, because share does not return
// until the copy is over. From there the tests move time on with driver.advance and compare the
// picture's opacity with the expected fade.
enum class Ending { Saved, FullPicturesFolder, PicturesPathIsAFile, FolderUnderAFile };

struct EndingCase {
    const char* name;
    Ending ending;
    bool notice;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class ShareFailedNotice : public DesktopTest {
protected:
    std::string picture;
    // Held by the fixture so the limited disk outlives the share and the checks after it; stays
    // null in the endings that need no limit.
    std::unique_ptr<engine::SmallDisk> disk;

    void SetUp() override {
        DesktopTest::SetUp();
        picture = driver.writableDirectory() + "/Saved_Image.png";
        writePicture(4);
    }
    // Random bytes barely compress, so the PNG stays about as large as its pixels: size 4 gives 64
    // bytes of pixel data, size 256 gives 262,144. The fixed seed makes the same picture on each
    // run.
    void writePicture(int size) {
        engine::Image image;
        image.width = image.height = size;
        image.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u);
        std::mt19937 random(3);
        for (std::uint8_t& byte : image.pixels) {
            byte = static_cast<std::uint8_t>(random() & 0xff);
        }
        ASSERT_TRUE(engine::writePng(engine::testPictures(), image, picture));
    }
    /// Makes the share end as `ending` says, then shares and waits for the copy to be over.
    void shareEnding(Ending ending) {
        switch (ending) {
        case Ending::Saved:
            break;
        case Ending::FullPicturesFolder:
            // A picture bigger than the folder can take.
            writePicture(256);
            // 64 * 1024 is 65,536 bytes, about a quarter of the 256-pixel picture's data, so the
            // copy cannot fit.
            disk = std::make_unique<engine::SmallDisk>(64 * 1024, picturesFolder());
            ASSERT_TRUE(disk->ready()) << disk->how();
            break;
        case Ending::PicturesPathIsAFile:
            // The temporary stream closes at the end of this statement, so the file is in place
            // before the share starts.
            std::ofstream(picturesFolder()) << "not a folder";
            break;
        case Ending::FolderUnderAFile:
            std::ofstream(driver.writableDirectory() + "/home") << "a file";
            // Destroys the old host before the new one is built; assigning alone would construct
            // the second while the first still existed.
            host.reset();
            {
                GameHostOptions options;
                options.picturesFolder = driver.writableDirectory() + "/home/Pictures";
                options.requestQuit = [] {};
                host = std::make_unique<DesktopHost>(options);
            }
            break;
        }
        share();
    }
    void share() {
        // The flag and the loading bar are set by hand so that the later checks, flag false and
        // bar gone, prove that the share's end cleared them.
        isShareRunning.store(true);
        CommanBridge::getInstance()->showLoadingBar();
        CommanBridge::getInstance()->openShareSheet(picture.c_str());
        host->activity().finishShares();
        driver.step();
    }
    engine::Node* notice() { return driver.find("shareFailedNotice"); }
    // Returns -1 for a missing picture, which cannot be confused with 0, a picture that is present
    // but fully transparent.
    int pictureOpacity() {
        engine::Node* node = driver.find("shareFailedPicture");
        return node != nullptr ? node->getOpacity() : -1;
    }
};

class ShareEndings : public ShareFailedNotice, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ShareEndings, OnlyAFailedShareShowsTheNoticeAndItGoesByItselfWithoutATap) {
    const EndingCase& c = GetParam();
    shareEnding(c.ending);
    EXPECT_FALSE(isShareRunning.load());
    EXPECT_EQ(driver.find("loadingBar"), nullptr);
    if (!c.notice) {
        EXPECT_EQ(notice(), nullptr);
        EXPECT_FALSE(host->activity().isShareFailedNoticeShowing());
        driver.advance(1.0);
        EXPECT_EQ(notice(), nullptr);
        return;
    }
    ASSERT_NE(notice(), nullptr) << "the notice is up the frame after the copy failed";
    EXPECT_TRUE(host->activity().isShareFailedNoticeShowing());
    EXPECT_NE(driver.find("shareFailedPicture"), nullptr);
    EXPECT_EQ(driver.find("shareFailedLine"), nullptr) << "no words until the host has localised text";
    EXPECT_TRUE(driver.logContains("host: share: failed; the grown-up sees the notice for 4 s"));

    // It fades in over 0.4 s, stands, and fades out before it goes.
    const int first = pictureOpacity();
    EXPECT_LT(first, 64);
    driver.advance(0.5);
    EXPECT_EQ(pictureOpacity(), 255);

    // A tap anywhere, on the notice too, is the child's and reaches the game.
    const std::size_t touches = game->touches.size();
    driver.tap({384.0f, 1024.0f - 110.0f});
    driver.tap({384.0f, 512.0f});
    EXPECT_EQ(game->touches.size(), touches + 2);
    EXPECT_NE(notice(), nullptr) << "a tap does not take it down; it goes only with time";

    // With 0.5 s already advanced, this brings the notice to roughly 3.8 s. The four frames taken
    // off leave room for time spent outside the advance calls, such as the step in share. The 0.4
    // s that follows then passes the four-second mark.
    driver.advance(4.0 - 0.5 - 0.2 - 4 * engine::HeadlessDriver::kFrame);
    ASSERT_NE(notice(), nullptr) << "still up 0.2 s before its four seconds are over";
    EXPECT_GT(pictureOpacity(), 0);
    EXPECT_LT(pictureOpacity(), 255) << "fading out";
    driver.advance(0.4);
    EXPECT_EQ(notice(), nullptr) << "gone by itself after four seconds of game time";
    EXPECT_FALSE(host->activity().isShareFailedNoticeShowing());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ShareEndings,
    ::testing::Values(EndingCase{"Saved", Ending::Saved, false},
                      EndingCase{"FullPicturesFolder", Ending::FullPicturesFolder, true},
                      EndingCase{"PicturesPathIsAFile", Ending::PicturesPathIsAFile, true},
                      EndingCase{"FolderThatCannotBeMade", Ending::FolderUnderAFile, true}),
    [](const ::testing::TestParamInfo<EndingCase>& param) { return std::string(param.param.name); });

TEST_F(ShareFailedNotice, ASecondFailureWhileItIsUpGivesItItsFourSecondsAgain) {
    std::ofstream(picturesFolder()) << "not a folder";
    share();
    ASSERT_NE(notice(), nullptr);
    driver.advance(3.0);
    share();
    // Six seconds after the first failure but three after the second: without a restart the notice
    // would have gone at four. Full opacity shows that its fade-out has not begun either, and 1.2
    // s more makes 4.2 s.
    driver.advance(3.0);
    EXPECT_NE(notice(), nullptr) << "three seconds after the second failure";
    EXPECT_EQ(pictureOpacity(), 255);
    driver.advance(1.2);
    EXPECT_EQ(notice(), nullptr);
}

} // namespace
