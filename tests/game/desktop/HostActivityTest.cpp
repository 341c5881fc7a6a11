// The desktop host activity's loading bar and photo sharing.

#include "DesktopFixture.hpp"
#include "engine/Texture.hpp"
#include "engine/TextureCache.hpp"
#include "platform/desktop/host/PicturesFolder.hpp"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const std::string& folder) {
    std::vector<fs::path> out;
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored)) {
        return out;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// "Lumirelle_YYYYMMDD_HHMMSS" then `suffix`.
bool isTimestampedName(const std::string& name, const std::string& suffix = ".png") {
    const std::string prefix = "Lumirelle_";
    if (name.size() != prefix.size() + 15 + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.substr(name.size() - suffix.size()) != suffix) {
        return false;
    }
    for (std::size_t i = 0; i < 15; ++i) {
        const char c = name[prefix.size() + i];
        if (i == 8 ? c != '_' : !std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

class Sharing : public DesktopTest {
protected:
    std::string picture;
    void SetUp() override {
        DesktopTest::SetUp();
        picture = driver.writableDirectory() + "/Saved_Image.png";
        engine::Image image;
        image.width = 4;
        image.height = 3;
        image.pixels.assign(4 * 3 * 4, 90);
        ASSERT_TRUE(engine::writePng(image, picture));
    }
    void share() {
        isShareRunning.store(true);
        CommanBridge::getInstance()->showLoadingBar();
        CommanBridge::getInstance()->openShareSheet(picture.c_str());
    }
};

TEST_F(Sharing, SharePhotoThreadCopiesThePictureAndReportsTheShareDone) {
    share();
    driver.step();
    ASSERT_NE(driver.find("loadingBar"), nullptr);
    host->activity().finishShares();
    EXPECT_FALSE(isShareRunning.load()) << "cleared by the worker's saveShareCallback";
    driver.step();
    EXPECT_EQ(driver.find("loadingBar"), nullptr) << "the spinner goes when the share is done";
    const auto files = filesIn(picturesFolder());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(isTimestampedName(files[0].filename().string())) << files[0];
    EXPECT_EQ(bytesOf(files[0]), bytesOf(picture));
    EXPECT_TRUE(driver.logContains("host: share: picture saved to " + files[0].string()));
}

TEST_F(Sharing, SharePhotoThreadTwiceInOneSecondKeepsBothPictures) {
    share();
    share();
    host->activity().finishShares();
    driver.step();
    EXPECT_EQ(filesIn(picturesFolder()).size(), 2u);
    EXPECT_FALSE(isShareRunning.load());
}

TEST_F(Sharing, SharePhotoThreadWithAMissingPictureStillEndsTheShare) {
    fs::remove(picture);
    share();
    host->activity().finishShares();
    driver.step();
    EXPECT_FALSE(isShareRunning.load());
    EXPECT_EQ(driver.find("loadingBar"), nullptr);
    EXPECT_TRUE(filesIn(picturesFolder()).empty());
    EXPECT_TRUE(driver.logContains("host: share: could not copy"));
}

TEST_F(DesktopTest, TheLoadingBarTurnsAndLetsTouchesThrough) {
    CommanBridge::getInstance()->showLoadingBar();
    driver.step();
    engine::Node* spinner = driver.find("loadingSpinner");
    ASSERT_NE(spinner, nullptr);
    const float before = spinner->getRotation();
    driver.advance(0.25);
    EXPECT_NE(spinner->getRotation(), before);
    driver.tap({384.0f, 512.0f});
    EXPECT_EQ(game->touches.size(), 1u);
}

TEST_F(DesktopTest, ALoadingBarNoShareFollowsGoesAwayByItself) {
    CommanBridge::getInstance()->showLoadingBar();
    driver.advance(10.0 - 0.5); // it stays ten seconds
    EXPECT_NE(driver.find("loadingBar"), nullptr);
    driver.advance(1.0);
    EXPECT_EQ(driver.find("loadingBar"), nullptr);
}

TEST_F(DesktopTest, HideLoadingBarTakesItDown) {
    CommanBridge::getInstance()->showLoadingBar();
    driver.step();
    CommanBridge::getInstance()->hideLoadingBar();
    driver.step();
    EXPECT_EQ(driver.find("loadingBar"), nullptr);
}

struct UserDirsCase {
    const char* text;
    const char* expected;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const UserDirsCase& c, std::ostream* os) {
    *os << "expects \"" << c.expected << "\"";
}

class UserDirs : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(UserDirs, PicturesFolderLine) {
    EXPECT_EQ(PicturesFolder::fromUserDirs(GetParam().text, "/home/kid"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UserDirs,
    ::testing::Values(UserDirsCase{"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/kid/Pictures"},
                      UserDirsCase{"# XDG_PICTURES_DIR=\"$HOME/no\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"",
                                   "/home/kid/Bilder"},
                      UserDirsCase{"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", ""},
                      UserDirsCase{"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
                      UserDirsCase{"XDG_PICTURES_DIR=\"relative/photos\"", ""},
                      UserDirsCase{"  XDG_PICTURES_DIR=\"$HOME/Img\"  # trailing\n", "/home/kid/Img"},
                      UserDirsCase{"", ""}));

TEST(PicturesFolderNames, AreTimestampedAndNumberedAfterTheFirst) {
    const std::string first = PicturesFolder::timestampedName(1700000000, 1, ".png");
    const std::string third = PicturesFolder::timestampedName(1700000000, 3, ".png");
    EXPECT_TRUE(isTimestampedName(first)) << first;
    EXPECT_FALSE(isTimestampedName(third));
    EXPECT_TRUE(isTimestampedName(third, "_3.png")) << third;
    EXPECT_EQ(third, first.substr(0, first.size() - 4) + "_3.png");
    EXPECT_NE(PicturesFolder::timestampedName(1700000001, 1, ".png"), first);
}

} // namespace
