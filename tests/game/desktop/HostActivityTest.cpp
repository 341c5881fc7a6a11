// The desktop host activity's loading bar and photo sharing: a shared picture is whole in the
// pictures folder or not there at all, never over another picture, and the share ends either way.

#include "DesktopFixture.hpp"
#include "engine/scene/Texture.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/SmallDisk.hpp"
#include "engine/testing/TestPictures.hpp"
#include "fakes/WholePng.hpp"
#include "platform/desktop/host/PicturesFolder.hpp"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Checks the desktop host's loading bar and picture sharing through the bridge the game calls,
// then reads the scene, the log and the pictures folder. A share is copied on a worker, so a test
// raises the running flag, shows the bar, opens the share sheet, waits in finishShares and steps a
// frame before it looks for the bar. Failed copies run one body over a table of troubles, each of
// which must leave no picture and still clear the flag. The copying, the file names and the
// user-dirs parsing are also called directly, with fixed times and texts.
std::vector<fs::path> filesIn(const std::string& folder) {
    std::vector<fs::path> out;
    std::error_code ignored;
    // A path that is missing or is not a folder gives an empty list; the directory iterator would
    // throw on it.
    if (!fs::is_directory(folder, ignored)) {
        return out;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        out.push_back(entry.path());
    }
    // Directory iteration has no set order, so the list is sorted to make comparisons repeatable.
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
    // The length is compared first, because taking the suffix size from a shorter name would wrap
    // round. A plain .png name has 10 + 15 + 4 = 29 characters.
    if (name.size() != prefix.size() + 15 + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.substr(name.size() - suffix.size()) != suffix) {
        return false;
    }
    for (std::size_t i = 0; i < 15; ++i) {
        const char c = name[prefix.size() + i];
        // Place 8 of the fifteen is the underscore between day and time; the other fourteen must
        // be digits. The cast is needed because isdigit is undefined for a negative char.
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
        // The source picture lies outside the pictures folder, so whatever a test finds in that
        // folder was put there by the share.
        picture = driver.writableDirectory() + "/Saved_Image.png";
        engine::Image image;
        image.width = 4;
        image.height = 3;
        // Four bytes a pixel: 4 x 3 x 4 = 48 bytes.
        image.pixels.assign(4 * 3 * 4, 90);
        ASSERT_TRUE(engine::writePng(engine::testPictures(), image, picture));
    }
    void share() {
        // The flag and the bar go up before the sheet opens, since the worker may finish at once
        // and clear both.
        isShareRunning.store(true);
        CommanBridge::getInstance()->showLoadingBar();
        CommanBridge::getInstance()->openShareSheet(picture.c_str());
    }
};

TEST_F(Sharing, SharePhotoThreadCopiesThePictureAndReportsTheShareDone) {
    // The spinner is looked for before the copy starts: the worker may finish, and its callback
    // take the spinner away, before any step the test could take after starting it.
    isShareRunning.store(true);
    CommanBridge::getInstance()->showLoadingBar();
    driver.step();
    ASSERT_NE(driver.find("loadingBar"), nullptr);
    CommanBridge::getInstance()->openShareSheet(picture.c_str());
    host->activity().finishShares();
    // The flag is checked without a step in between, as the worker clears it, while the bar is
    // looked for only after a frame.
    EXPECT_FALSE(isShareRunning.load()) << "cleared by the worker's saveShareCallback";
    driver.step();
    EXPECT_EQ(driver.find("loadingBar"), nullptr) << "the spinner goes when the share is done";
    const auto files = filesIn(picturesFolder());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(isTimestampedName(files[0].filename().string())) << files[0];
    EXPECT_EQ(bytesOf(files[0]), bytesOf(picture));
    EXPECT_EQ(WholePng::problemOfFile(files[0].string()), "");
    EXPECT_TRUE(driver.logContains("host: share: picture saved to " + files[0].string()));
}

// Both shares start before either is waited for, so they normally fall in one second and want the
// same name. If the second does turn over between them, two files are still right.
TEST_F(Sharing, SharePhotoThreadTwiceInOneSecondKeepsBothPictures) {
    share();
    share();
    host->activity().finishShares();
    driver.step();
    EXPECT_EQ(filesIn(picturesFolder()).size(), 2u);
    EXPECT_FALSE(isShareRunning.load());
}

/// Why a copy into the pictures folder cannot be made.
enum class CopyTrouble { FullPicturesFolder, PicturesPathIsAFile, MissingPicture, EmptyPicture };

struct CopyTroubleCase {
    const char* name;
    CopyTrouble trouble;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const CopyTroubleCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class FailedCopy : public Sharing, public ::testing::WithParamInterface<CopyTroubleCase> {};

TEST_P(FailedCopy, SharePhotoThreadLeavesNothingSaysWhyAndStillEndsTheShare) {
    // Declared outside the switch so that the small disk lasts through the share and the checks,
    // and goes when the test ends.
    std::unique_ptr<engine::SmallDisk> disk;
    std::string why;
    switch (GetParam().trouble) {
    case CopyTrouble::FullPicturesFolder: {
        // A picture bigger than the folder can take.
        engine::Image noise;
        // 256 x 256 x 4 is 262,144 bytes of noise, which hardly compresses, so the picture stays
        // well over the 64 KiB the folder gets. The fixed seed makes the same picture on each run.
        noise.width = noise.height = 256;
        noise.pixels.resize(256 * 256 * 4);
        std::mt19937 random(5);
        for (std::uint8_t& byte : noise.pixels) {
            byte = static_cast<std::uint8_t>(random() & 0xff);
        }
        ASSERT_TRUE(engine::writePng(engine::testPictures(), noise, picture));
        // The picture is written before the limit is set, so it is the copy that runs into the
        // limit and not the source.
        disk = std::make_unique<engine::SmallDisk>(64 * 1024, picturesFolder());
        ASSERT_TRUE(disk->ready()) << disk->how();
        // A full mounted disk reports no space left; without a mount the error expected is a file
        // too large. The wording comes from the system, so it matches the platform the test runs
        // on.
        why = std::system_category().message(disk->isMounted() ? ENOSPC : EFBIG);
        break;
    }
    case CopyTrouble::PicturesPathIsAFile:
        // A plain file takes the folder's path, and the temporary stream closes it before the
        // share starts.
        std::ofstream(picturesFolder()) << "not a folder";
        why = std::system_category().message(ENOTDIR);
        break;
    case CopyTrouble::MissingPicture:
        fs::remove(picture);
        why = std::system_category().message(ENOENT);
        break;
    case CopyTrouble::EmptyPicture:
        // Truncating leaves the picture there with no bytes. Opening and reading such a file is no
        // system error, so the reason looked for is the host's own phrase.
        std::ofstream(picture, std::ios::trunc).flush();
        why = "is empty";
        break;
    }
    SCOPED_TRACE(disk ? disk->how() : std::string("no small disk"));
    share();
    host->activity().finishShares();
    driver.step();
    EXPECT_FALSE(isShareRunning.load()) << "the share is over, so the share button is free again";
    EXPECT_EQ(driver.find("loadingBar"), nullptr);
    // Here the path is a file, for which the listing is empty whatever the copy did, so the file's
    // text is checked instead.
    if (GetParam().trouble == CopyTrouble::PicturesPathIsAFile) {
        EXPECT_EQ(bytesOf(picturesFolder()), "not a folder");
    } else {
        EXPECT_EQ(filesIn(picturesFolder()), std::vector<fs::path>{})
            << "not a cut picture, not an empty one";
    }
    int said = 0;
    for (const std::string& line : driver.log()) {
        // The line must begin with the full prefix and hold the reason somewhere in it. Counting
        // the matches, and not just looking for one, also catches a failure reported twice.
        said += line.rfind("host: share: could not copy " + picture + " into " + picturesFolder() + ": ",
                           0) == 0 &&
                        line.find(why) != std::string::npos
                    ? 1
                    : 0;
    }
    EXPECT_EQ(said, 1) << "the log says why the copy failed (" << why << "), once";
    EXPECT_FALSE(driver.logContains("picture saved"));
}

// The last argument names each test after its case; GoogleTest takes only letters, digits and
// underscores there, so case names cannot hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Troubles, FailedCopy,
    ::testing::Values(CopyTroubleCase{"FullPicturesFolder", CopyTrouble::FullPicturesFolder},
                      CopyTroubleCase{"PicturesPathIsAFile", CopyTrouble::PicturesPathIsAFile},
                      CopyTroubleCase{"MissingPicture", CopyTrouble::MissingPicture},
                      CopyTroubleCase{"EmptyPicture", CopyTrouble::EmptyPicture}),
    [](const ::testing::TestParamInfo<CopyTroubleCase>& param) { return std::string(param.param.name); });

TEST_F(Sharing, SharePhotoThreadNeverWritesOverAPictureAlreadyThere) {
    // 2023-11-14 22:13:20 UTC; whatever the local time, the names of this second.
    const long long now = 1700000000;
    fs::create_directories(picturesFolder());
    // Takes the first two names of this second, so the copy has to go on to the third.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        std::ofstream(fs::path(picturesFolder()) / PicturesFolder::timestampedName(now, attempt, ".png"))
            << "someone's picture " << attempt;
    }
    std::string error;
    // Called directly so that the time can be fixed; a share through the bridge takes no time from
    // the test.
    const std::string made = DesktopHostActivity::copyIntoFolder(picture, picturesFolder(), now, error);
    EXPECT_EQ(made, (fs::path(picturesFolder()) / PicturesFolder::timestampedName(now, 3, ".png")).string())
        << error;
    EXPECT_EQ(WholePng::problemOfFile(made), "");
    EXPECT_EQ(bytesOf(made), bytesOf(picture));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_EQ(bytesOf(fs::path(picturesFolder()) / PicturesFolder::timestampedName(now, attempt, ".png")),
                  "someone's picture " + std::to_string(attempt));
    }
    // The two pictures placed first and the new copy make three; a temporary left behind would
    // make four.
    EXPECT_EQ(filesIn(picturesFolder()).size(), 3u) << "no temporary is left";
}

TEST_F(DesktopTest, AStartClearsCopiesACrashCutOffButNotOnesStillBeingWritten) {
    const fs::path pictures = picturesFolder();
    fs::create_directories(pictures);
    const fs::path abandoned = pictures / ".Lumirelle_20261224_100000.png.tmp-4242-0";
    const fs::path beingWritten = pictures / ".Lumirelle_20261224_100130.png.tmp-4343-0";
    const fs::path usersOwn = pictures / ".Lumirelle_notes.txt";
    for (const fs::path& file : {abandoned, beingWritten, usersOwn}) {
        std::ofstream(file) << "half a picture";
        // The time is set after the stream has closed, since a later write would bring it forward
        // again.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(30));
    }
    // Age alone now separates the two temporaries, 2 minutes against 30 seconds, while the text
    // file is the oldest of all and can be spared only for its name.
    fs::last_write_time(abandoned, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    fs::last_write_time(usersOwn, fs::file_time_type::clock::now() - std::chrono::hours(24));

    // The old host goes first; assigning the new one directly would build it while the old one
    // still existed.
    host.reset();
    GameHostOptions options;
    options.picturesFolder = picturesFolder();
    options.requestQuit = [] {};
    // The clearing happens while the host is being built, so the checks need no step.
    host = std::make_unique<DesktopHost>(options);
    EXPECT_FALSE(fs::exists(abandoned)) << "two minutes old: the copy that wrote it is gone";
    EXPECT_TRUE(fs::exists(beingWritten)) << "half a minute old: another copy of the game may be writing it";
    EXPECT_TRUE(fs::exists(usersOwn)) << "not a copy's temporary";
}

TEST_F(DesktopTest, TheLoadingBarTurnsAndLetsTouchesThrough) {
    CommanBridge::getInstance()->showLoadingBar();
    driver.step();
    engine::Node* spinner = driver.find("loadingSpinner");
    ASSERT_NE(spinner, nullptr);
    // The angle is only required to change within a quarter of a second, so the speed and
    // direction of the turn can be altered freely.
    const float before = spinner->getRotation();
    driver.advance(0.25);
    EXPECT_NE(spinner->getRotation(), before);
    driver.tap({384.0f, 512.0f});
    EXPECT_EQ(game->touches.size(), 1u);
}

TEST_F(DesktopTest, ALoadingBarNoShareFollowsGoesAwayByItself) {
    CommanBridge::getInstance()->showLoadingBar();
    // The bar is still up at 9.5 s and gone at 10.5 s, half a second either side of its limit. No
    // share is started, so nothing else could take it down.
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
    // The home folder is passed in, so the result does not depend on who runs the test.
    EXPECT_EQ(PicturesFolder::fromUserDirs(GetParam().text, "/home/kid"), GetParam().expected);
}

// The cases cover a commented line skipped in favour of the real one, spaces before the key, a
// comment after the value and a last line with no newline. An absolute path is taken as it stands,
// and a relative one is refused.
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
    // The number adds two characters, so the third name fails the plain check on its length and
    // passes once "_3.png" is given as the suffix.
    EXPECT_FALSE(isTimestampedName(third));
    EXPECT_TRUE(isTimestampedName(third, "_3.png")) << third;
    // Dropping the four characters of ".png" leaves the shared stem, so the number goes before the
    // extension and the file remains a .png.
    EXPECT_EQ(third, first.substr(0, first.size() - 4) + "_3.png");
    // One second more must change the name, so pictures from different seconds need no number.
    EXPECT_NE(PicturesFolder::timestampedName(1700000001, 1, ".png"), first);
}

} // namespace
