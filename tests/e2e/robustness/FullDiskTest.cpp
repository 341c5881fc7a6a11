// A share on a disk that is full, or into a pictures folder that is not a folder, played on the
// built runner: nothing cut short or empty is left anywhere, the log says why the picture was not
// made or not copied and never that it was saved, and the share ends with the panel back and the
// share button free. The full disk is engine::SmallDisk: a 64 KiB tmpfs where the test may mount,
// else the runner's file size limit lowered to 64 KiB.

#include "FileBytes.hpp"
#include "PanelJourney.hpp"
#include "e2e/runner/RunnerFolderTest.hpp"
#include "e2e/runner/RunnerSession.hpp"
#include "engine/testing/SmallDisk.hpp"
#include "fakes/WholePng.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::FileBytes;
using e2e::PanelJourney;
using e2e::RunnerSession;

enum class Trouble { DataFolderFull, PicturesFolderFull, PicturesPathIsAFile };

struct TroubleCase {
    const char* name;
    Trouble trouble;
};

void PrintTo(const TroubleCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (fs::directory_iterator it(folder, ignored), end; !ignored && it != end; it.increment(ignored)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// The log lines that begin with `prefix` and hold `why`.
int linesSaying(const RunnerSession& session, const std::string& prefix, const std::string& why) {
    int count = 0;
    for (const std::string& line : session.log()) {
        count += line.rfind(prefix, 0) == 0 && line.find(why) != std::string::npos ? 1 : 0;
    }
    return count;
}

class FullDisk : public e2e::RunnerFolderTest {
protected:
    void TearDown() override {
        // The small disk is let go first: its mount stands inside the folder.
        disk_.reset();
        RunnerFolderTest::TearDown();
    }

    std::unique_ptr<engine::SmallDisk> disk_;
};

class ShareTrouble : public FullDisk, public ::testing::WithParamInterface<TroubleCase> {};

TEST_P(ShareTrouble, LeavesNothingHalfMadeSaysWhyAndEndsTheShare) {
    const std::string data = folder_ + "/data";
    const std::string pictures = folder_ + "/pictures";
    std::string why;
    switch (GetParam().trouble) {
    case Trouble::DataFolderFull:
        disk_ = std::make_unique<engine::SmallDisk>(64 * 1024, data);
        break;
    case Trouble::PicturesFolderFull:
        disk_ = std::make_unique<engine::SmallDisk>(64 * 1024, pictures);
        if (disk_->ready() && !disk_->isMounted()) {
            // A file size limit would stop the capture first; the copy into a full folder under
            // a limit is HostActivityTest's FailedCopy/FullPicturesFolder.
            GTEST_SKIP() << "a full pictures folder beside a data folder with room needs a mount: "
                         << disk_->how();
        }
        break;
    case Trouble::PicturesPathIsAFile:
        ASSERT_TRUE(FileBytes::write(pictures, "not a folder"));
        why = std::system_category().message(ENOTDIR);
        break;
    }
    if (disk_) {
        ASSERT_TRUE(disk_->ready()) << disk_->how();
        why = std::system_category().message(disk_->isMounted() ? ENOSPC : EFBIG);
    }
    SCOPED_TRACE(disk_ ? disk_->how() : std::string("no small disk"));

    RunnerSession session(RunnerSession::headless(data), {},
                          {"HOME=" + folder_, "XDG_PICTURES_DIR=" + pictures});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(PanelJourney::toCarousel(session)) << session.logText();
    ASSERT_TRUE(PanelJourney::openPanelInTheSpa(session)) << session.logText();
    ASSERT_TRUE(PanelJourney::tapShare(session)) << session.logText();
    EXPECT_TRUE(PanelJourney::waitForShareEnd(session))
        << "the share did not end with the panel back and the share button free:\n"
        << session.logText();

    const std::string capture = data + "/Saved_Image.png";
    const std::string captureFailed = "engine: screen capture could not be written to " + capture + ": ";
    const std::string copyFailed = "host: share: could not copy " + capture + " into " + pictures + ": ";
    EXPECT_EQ(session.countLog("picture saved"), 0) << session.logText();
    if (GetParam().trouble == Trouble::DataFolderFull) {
        EXPECT_EQ(linesSaying(session, captureFailed, why), 1) << "the log says why (" << why << ")\n"
                                                               << session.logText();
        EXPECT_EQ(session.countLog("host: share:"), 0) << "nothing is handed to the host\n"
                                                       << session.logText();
        const std::vector<std::string> left = namesIn(data);
        for (const std::string& name : left) {
            EXPECT_TRUE(name == "settings.xml" || name == "analytics.jsonl")
                << name << " left in the data folder";
        }
        EXPECT_EQ(namesIn(pictures), std::vector<std::string>{});
    } else {
        EXPECT_EQ(session.countLog(captureFailed), 0) << session.logText();
        EXPECT_EQ(WholePng::problemOfFile(capture), "");
        EXPECT_EQ(linesSaying(session, copyFailed, why), 1) << "the log says why (" << why << ")\n"
                                                            << session.logText();
        if (GetParam().trouble == Trouble::PicturesPathIsAFile) {
            EXPECT_EQ(FileBytes::read(pictures).value_or(""), "not a folder");
        } else {
            EXPECT_EQ(namesIn(pictures), std::vector<std::string>{}) << "not a cut picture, not an empty one";
        }
    }
    session.quitCleanly();
}

TEST_F(FullDisk, TheRunnersDumpAndShotAnswerWhyAndKeepTheOldFile) {
    const std::string out = folder_ + "/out";
    disk_ = std::make_unique<engine::SmallDisk>(4096, out);
    ASSERT_TRUE(disk_->ready()) << disk_->how();
    SCOPED_TRACE(disk_->how());
    // What an earlier dump left: all the room there is.
    ASSERT_TRUE(FileBytes::write(out + "/state.json", "{}\n"));
    const std::string why = std::system_category().message(disk_->isMounted() ? ENOSPC : EFBIG);

    RunnerSession session(RunnerSession::headless(folder_ + "/data"), {},
                          {"HOME=" + folder_, "XDG_PICTURES_DIR=" + folder_ + "/pictures"});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.reachHome()) << session.logText();
    for (const std::string& command : {"dump " + out + "/state.json", "shot " + out + "/shot.png"}) {
        const std::string file = command.substr(command.find(' ') + 1);
        const std::string answer = session.ask(command);
        EXPECT_EQ(answer.rfind("error: cannot write " + file + ": ", 0), 0u) << answer;
        EXPECT_NE(answer.find(why), std::string::npos) << answer;
    }
    EXPECT_EQ(FileBytes::read(out + "/state.json").value_or(""), "{}\n") << "the earlier dump is kept whole";
    EXPECT_EQ(namesIn(out), std::vector<std::string>{"state.json"}) << "no cut shot, no temporary";
    session.quitCleanly();
}

INSTANTIATE_TEST_SUITE_P(Shares, ShareTrouble,
                         ::testing::Values(TroubleCase{"DataFolderFull", Trouble::DataFolderFull},
                                           TroubleCase{"PicturesFolderFull", Trouble::PicturesFolderFull},
                                           TroubleCase{"PicturesPathIsAFile", Trouble::PicturesPathIsAFile}),
                         [](const ::testing::TestParamInfo<TroubleCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
