// A child's whole way through the game, played on the built `lumirelle --headless --script -`:
// the splash, the home screen and its music switch, the carousel, every activity and back both by
// the settings panel and by the back key, and a shared picture that lands in the pictures folder.
// Every tap aims at where the dump shows the thing on the screen, as a finger would.

#include "e2e/runner/RunnerFolderTest.hpp"
#include "e2e/runner/RunnerSession.hpp"
#include "fakes/WholePng.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using e2e::RunnerProcess;
using e2e::RunnerSession;
using json = RunnerSession::json;

class Navigation : public e2e::RunnerFolderTest {
protected:
    void SetUp() override {
        RunnerFolderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        pictures_ = folder_ + "/pictures";
        session_ = std::make_unique<RunnerSession>(RunnerSession::headless(folder_ + "/data"),
                                                   std::vector<std::string>{},
                                                   std::vector<std::string>{"XDG_PICTURES_DIR=" + pictures_});
        ASSERT_TRUE(session_->started()) << RunnerProcess::binary();
    }

    void TearDown() override {
        if (session_) {
            session_->quitCleanly();
        }
        RunnerFolderTest::TearDown();
    }

    void wait(double seconds) { session_->wait(seconds); }
    void back() { session_->ok("key back"); }
    const json* find(const std::string& name) { return session_->find(name); }
    bool showing(const std::string& layer) { return find(layer) != nullptr; }
    void tap(const std::string& name) { session_->tap(name); }

    /// Every second visit of the carousel brings the rating prompt over it; a parent answers
    /// "later", which keeps it away for the rest of the run.
    void answerRatingPromptIfShown() {
        if (find("ratingDialog") == nullptr) {
            return;
        }
        ++ratingPrompts_;
        tap("ratingLater");
        wait(0.2);
        EXPECT_EQ(find("ratingDialog"), nullptr);
    }

    std::string pictures_;
    std::unique_ptr<RunnerSession> session_;
    int ratingPrompts_ = 0;
};

TEST_F(Navigation, FromTheSplashToEveryActivityAndBackWithMusicAndAShare) {
    wait(0.5);
    EXPECT_TRUE(showing("SplashScreen")) << "automation tells the splash by its layer's name";
    wait(2.2);
    ASSERT_TRUE(showing("Main_Screen")) << "no home screen (Main_Screen) after the splash";
    json state = session_->lastDump();
    EXPECT_EQ(state["audio"]["music"], "bg_sound.mp3");

    // Home: everything slides in, then the music switch goes off and on again.
    wait(5.0);
    tap("soundButton");
    state = session_->dump();
    EXPECT_EQ(state["store"]["isMusicOn"], false);
    EXPECT_EQ(state["audio"]["musicVolume"], 0.0);
    EXPECT_EQ(RunnerSession::findIn(state["scene"], "soundButton")->value("picture", ""), "soundof.png");
    wait(1.0);
    tap("soundButton");
    state = session_->dump();
    EXPECT_EQ(state["store"]["isMusicOn"], true);
    EXPECT_EQ(state["audio"]["musicVolume"], 0.1);
    wait(1.0);

    // Play: 0.8 s, then a 1.0 s fade.
    tap("playButton");
    wait(2.0);
    ASSERT_TRUE(showing("Level_Screen"));
    EXPECT_TRUE(session_->lastDump()["transition"].is_null());
    wait(2.1);

    const double fades[] = {0.0, 1.0, 1.0, 0.5};
    for (int card = 1; card <= 3; ++card) {
        const std::string cardName = "levelCard[" + std::to_string(card) + "]";
        if (card > 1) {
            tap("nextArrow");
            wait(1.1);
        }
        for (const bool byPanel : {true, false}) {
            SCOPED_TRACE(cardName + (byPanel ? ", back by the panel" : ", back by the back key"));
            tap(cardName);
            wait(fades[card] + 0.1);
            ASSERT_FALSE(showing("Level_Screen"));
            ASSERT_NE(find("SettingPanel"), nullptr) << "every activity carries the settings panel";
            if (byPanel) {
                tap("settingItem[0]");
                wait(0.6);
                tap("settingItem[1]");
                wait(0.5 + 1.0 + 0.1);
            } else {
                wait(1.1);
                back();
                wait(0.8);
            }
            ASSERT_TRUE(showing("Level_Screen"));
            wait(2.1);
            answerRatingPromptIfShown();
            const json* middle = find(cardName);
            ASSERT_NE(middle, nullptr);
            EXPECT_EQ((*middle)["x"], 384.0) << "the carousel comes back on the card just left";
        }
    }

    // A build without a rating page never asks for a rating.
    const bool canRate = std::string(LUMI_RATING_URL).empty() ? false : true;
    EXPECT_EQ(ratingPrompts_, canRate ? 1 : 0)
        << "one prompt, on the second visit; \"later\" silenced it for the run";

    // Share from the dress-up activity: the picture lands in the pictures folder.
    tap("levelCard[3]");
    wait(0.6);
    tap("settingItem[0]");
    wait(0.6);
    tap("settingItem[3]");
    // The capture is taken and handed to the host in the frames right after the tap; the host's
    // copy into the pictures folder then runs on a thread of its own, in real time, and is over
    // when its callback has freed the share, however few frames that took.
    wait(0.1);
    EXPECT_TRUE(session_->waitInWallTime([](const json& now) {
        return !now["game"].value("isShareRunning", true) &&
               now["game"]["host"].value("sharesRunning", -1) == 0;
    })) << "the host never reported the share done:\n"
        << session_->logText();
    std::vector<std::string> pictures;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(pictures_, error)) {
        pictures.push_back(entry.path().string());
    }
    ASSERT_EQ(pictures.size(), 1u) << "one picture and nothing else in " << pictures_;
    EXPECT_EQ(std::filesystem::path(pictures[0]).extension(), ".png");
    EXPECT_EQ(WholePng::problemOfFile(pictures[0]), "");
    EXPECT_EQ(session_->countLog("host: share: picture saved to " + pictures[0]), 1) << session_->logText();
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/data/Saved_Image.png"));
    state = session_->dump();
    EXPECT_GT(session_->countLog(" screen shot"), 0);
    EXPECT_TRUE(RunnerSession::findIn(state["scene"], "SettingPanel")->value("visible", false));

    // And home from the carousel by the back key.
    back();
    wait(0.8);
    back();
    wait(0.8);
    EXPECT_TRUE(showing("Main_Screen"));

    for (const std::string& line : session_->log()) {
        EXPECT_EQ(line.find("missing asset"), std::string::npos) << line;
    }
}

} // namespace
