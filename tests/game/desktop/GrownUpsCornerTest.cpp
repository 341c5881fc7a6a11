// The grown-ups' corner on the desktop host: the still hold that leads to it (and every shorter
// hold, tap or drag that does not), its controls and the file they are kept in, stay in the game,
// the play time and its break card, and what erase leaves alone.

#include "DesktopFixture.hpp"
#include "app/GameState.hpp"
#include "platform/host/HostSettings.hpp"
#include "platform/host/MasterVolume.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Plays a grown-up's touches into the desktop host frame by frame, then checks the nodes on
// screen, the host's settings and the files left on disk. Most tests start from a fixture that
// holds one spot for three seconds, passes the gate and taps controls by their node names; the
// driver, host and game come from the base fixture. A test that needs a setting changed beforehand
// copies the host's values, alters one field and hands the whole set back. The last test needs no
// host and gives text straight to the settings parser.
constexpr engine::Vec2 kCorner{720.0f, 976.0f};

// Reads in binary so that two readings can be compared byte for byte. A file that cannot be opened
// gives the same empty string as an empty file.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CornerTest : public DesktopTest {
protected:
    std::string settingsPath() const { return driver.writableDirectory() + "/host-settings.json"; }

    /// Holds the corner still for three seconds and passes the gate: the corner is up.
    void openCorner() {
        // A fatal assertion in this helper ends the helper alone, and the calling test runs on, so
        // the first failure reported is the one to look at.
        hold(kCorner, 3.0);
        ASSERT_NE(driver.find("parentalGate"), nullptr) << "a three-second hold puts the gate up";
        passGate();
        driver.step(2);
        ASSERT_NE(driver.find("grownUpsCorner"), nullptr);
    }

    // The name is looked up before its centre is asked for, so a control that is not on the page
    // fails here under its own name.
    void tapControl(const std::string& name) {
        ASSERT_NE(driver.find(name), nullptr) << name;
        driver.tap(centreOf(name));
        // The page is drawn again on the next frame.
        driver.step(2);
    }
};

TEST_F(CornerTest, HoldsShorterThanThreeSecondsOpenNothingAndTheGameHearsEveryTouch) {
    struct Case {
        const char* what;
        double seconds;
        engine::Vec2 to; // where the finger moves to halfway (the start for a still one)
        bool opens;
    };
    // Each case but the last breaks one condition of the hold: its length, its stillness or its
    // place. The wandering finger ends about 41 points away, from 40 across and 10 down.
    const Case cases[] = {
        {"a tap", 0.1, kCorner, false},
        {"a hold of 2.9 s", 2.9, kCorner, false},
        {"a hold of 3 s that wanders 40 points", 3.0, {kCorner.x - 40.0f, kCorner.y - 10.0f}, false},
        {"a hold of 3 s out of the corner", 3.0, {600.0f, 900.0f}, false},
        {"a still hold of 3 s", 3.0, kCorner, true},
    };
    for (const Case& c : cases) {
        const std::size_t before = game->touches.size();
        const bool moves = c.to.x != kCorner.x || c.to.y != kCorner.y;
        driver.touchDown(kCorner);
        driver.advance(c.seconds / 2.0);
        if (moves) {
            driver.touchMove(c.to);
        }
        // The second half is one frame short, so the 3 s case advances 1.5 s and then 1.5 s less a
        // frame before the finger lifts. The step after the lift supplies the frame held back.
        driver.advance(c.seconds / 2.0 - engine::HeadlessDriver::kFrame);
        driver.touchUp(moves ? c.to : kCorner);
        driver.step();
        // The count rises by one in the opening case too: the hold watches the touch without
        // taking it from the game.
        EXPECT_EQ(game->touches.size(), before + 1) << c.what << ": the game hears the touch as before";
        EXPECT_EQ(driver.find("parentalGate") != nullptr, c.opens) << c.what;
        // A gate left up would still be found in any case added after this one, so it is closed by
        // its cross.
        if (c.opens) {
            endGate(GateEnd::Cross);
        }
    }
}

TEST_F(CornerTest, TheRingFillsWhileHeldAndGoesWithTheFinger) {
    driver.touchDown(kCorner);
    driver.advance(0.1);
    EXPECT_EQ(driver.find("grownUpsCornerRing"), nullptr) << "no ring for a tap";
    driver.advance(1.4);
    EXPECT_NE(driver.find("grownUpsCornerRing"), nullptr);
    // The two advances make 0.1 + 1.4 = 1.5 s. The tolerance of 0.02 s is a little more than one
    // frame at 60 frames a second.
    EXPECT_NEAR(host->cornerHold()->heldSeconds(), 1.5, 0.02);
    driver.touchUp(kCorner);
    driver.step();
    EXPECT_EQ(driver.find("grownUpsCornerRing"), nullptr);
}

TEST_F(CornerTest, EachControlChangesItsSettingAndTheFileKeepsIt) {
    openCorner();
    struct Step {
        const char* control;
        std::function<void()> check;
    };
    // The steps share one open page and run in this order, one tap each, so each check sees the
    // first value after the starting one: volume goes from 100 to 25 and play time from 0 to 15
    // minutes.
    const Step steps[] = {
        {"cornerMusic", [] { EXPECT_FALSE(isMusicOn); }},
        {"cornerSounds", [] { EXPECT_FALSE(isSoundOn); }},
        {"cornerVolume",
         [this] {
             EXPECT_EQ(host->settings().values().volumePercent, 25) << "from 100 it starts again at 25";
             EXPECT_FLOAT_EQ(MasterVolume::level(), 0.25f);
         }},
        {"cornerStay", [this] { EXPECT_TRUE(host->settings().values().stayInGame); }},
        {"cornerPlayTime", [this] { EXPECT_EQ(host->settings().values().playMinutes, 15); }},
        {"cornerLanguage", [this] { EXPECT_EQ(host->settings().values().language, "en"); }},
    };
    for (const Step& step : steps) {
        tapControl(step.control);
        step.check();
    }
    // The file is parsed into fresh values, so these checks cover what reached the disk and not
    // what the host holds in memory.
    HostSettings::Values stored;
    std::string problem;
    ASSERT_TRUE(HostSettings::fromText(readAll(settingsPath()), stored, problem)) << problem;
    EXPECT_EQ(stored.volumePercent, 25);
    EXPECT_TRUE(stored.stayInGame);
    EXPECT_EQ(stored.playMinutes, 15);
    EXPECT_EQ(stored.language, "en");
    // The game's own switches stay in the game's own settings, under its own keys.
    EXPECT_EQ(readAll(settingsPath()).find("isMusicOn"), std::string::npos);
    // The fallback passed here is true, so false can only come from a stored value; a missing key
    // would fail the check.
    EXPECT_FALSE(driver.director().getSettings().getBoolForKey("isMusicOn", true));
}

TEST_F(CornerTest, TheCornerClosesAfterAMinuteWithoutATouch) {
    openCorner();
    // A touch on the panel's title, and a tap on a control, each count as a touch.
    driver.advance(30.0);
    // The first touch comes 30 s after opening and the corner is still up 59 s later, 89 s in all,
    // which holds only if the touch restarted the minute. The word "title" just picks the branch
    // and labels a failure; that tap goes to a fixed point.
    for (const char* where : {"title", "cornerVolume"}) {
        if (std::string(where) == "title") {
            driver.tap({384.0f, 960.0f});
        } else {
            tapControl(where);
        }
        driver.advance(59.0);
        EXPECT_NE(driver.find("grownUpsCorner"), nullptr) << "59 s after a touch on the " << where;
    }
    // With the 59 s already passed in the loop, this brings the time since the last tap to just
    // over 60 s.
    driver.advance(1.1);
    EXPECT_EQ(driver.find("grownUpsCorner"), nullptr);
}

TEST_F(CornerTest, StayInTheGameAsksTheGateBeforeQuit) {
    HostSettings::Values values = host->settings().values();
    values.stayInGame = true;
    host->changeSettings(values);
    // The cross comes first on purpose: the zero checked at the second gate then also shows that
    // leaving the first one did not quit.
    for (const GateEnd end : {GateEnd::Cross, GateEnd::Passed}) {
        host->activity().showExitPop();
        driver.step();
        driver.tap(centreOf("exitQuit"));
        driver.step();
        ASSERT_NE(driver.find("parentalGate"), nullptr);
        EXPECT_EQ(quitRequests, 0);
        endGate(end);
        driver.step();
    }
    EXPECT_EQ(quitRequests, 1) << "only the passed gate quits";
}

TEST_F(CornerTest, PlayTimeEndsInABreakCardOnlyTheGateLeads) {
    HostSettings::Values values = host->settings().values();
    values.playMinutes = 15;
    host->changeSettings(values);
    driver.advance(14.0 * 60.0);
    // In the background the time stands still.
    driver.director().stopAnimation();
    // Play stands at 14 minutes. Were these ten counted, the total would be 24 and the card would
    // already be up at the next check.
    driver.advance(10.0 * 60.0);
    driver.director().startAnimation();
    EXPECT_EQ(driver.find("breakCard"), nullptr);
    // The last minute takes play from 14 to 15 minutes, and the extra 0.1 s carries it past the
    // limit.
    driver.advance(60.0 + 0.1);
    ASSERT_NE(driver.find("breakCard"), nullptr) << "after 15 minutes of play";
    EXPECT_FLOAT_EQ(MasterVolume::quiet(), 0.3f);
    // The count is taken once the card is up, so only a touch that gets through the card can
    // change it.
    const std::size_t touches = game->touches.size();
    driver.tap({384.0f, 512.0f});
    driver.pressKey(engine::KeyCode::Back);
    driver.step();
    EXPECT_EQ(game->touches.size(), touches) << "taps do nothing on the card";
    EXPECT_NE(driver.find("breakCard"), nullptr);
    hold(kCorner, 3.0);
    ASSERT_NE(driver.find("parentalGate"), nullptr);
    passGate();
    driver.step();
    // Passing the gate does not take the card away by itself; it brings up the choice that does.
    ASSERT_NE(driver.find("breakMore"), nullptr);
    driver.tap(centreOf("breakMore"));
    driver.step();
    EXPECT_EQ(driver.find("breakCard"), nullptr);
    EXPECT_FLOAT_EQ(MasterVolume::quiet(), 1.0f);
    // The played time starts again from zero. Had it run on from 15 minutes, it would be about 900
    // s here.
    EXPECT_LT(host->playedSeconds(), 1.0) << "another full period";
}

TEST_F(CornerTest, EraseTakesOnlyTheFilesTheGameMade) {
    const std::string folder = picturesFolder();
    std::filesystem::create_directories(folder);
    const std::string mine = folder + "/Lumirelle-1.png";
    const std::string theirs = folder + "/holiday.png";
    std::ofstream(mine) << "picture";
    std::ofstream(theirs) << "someone else's";
    // Both pictures lie in the same folder and only this one is recorded, so the record decides
    // what goes and not the folder.
    host->kept().recordShared(mine);
    // A path the record names but that is not the game's file now: a folder.
    std::filesystem::create_directories(folder + "/not-a-picture");
    // The folder is empty, and std::filesystem::remove would delete an empty folder as readily as
    // a file, so it survives only if the erase looks at what the path is.
    host->kept().recordShared(folder + "/not-a-picture");
    driver.director().getSettings().setBoolForKey("isMusicOn", false);
    // The changed switch is flushed before the file is read, so the text compared at the end
    // includes it.
    driver.director().getSettings().flush();
    const std::string settingsBefore = readAll(driver.writableDirectory() + "/settings.xml");
    // The temporary stream closes at the end of the statement, so the line is on disk before the
    // erase begins.
    std::ofstream(host->analytics().filePath(), std::ios::app) << "{\"call\":\"screen\"}\n";

    openCorner();
    // The order matters: the kept page leads to the erase controls, and each erase waits for its
    // own yes.
    tapControl("cornerKept");
    tapControl("cornerErasePictures");
    tapControl("cornerEraseYes");
    tapControl("cornerEraseNotes");
    tapControl("cornerEraseYes");

    EXPECT_FALSE(std::filesystem::exists(mine));
    EXPECT_EQ(readAll(theirs), "someone else's");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/not-a-picture"));
    EXPECT_EQ(readAll(host->analytics().filePath()), "");
    EXPECT_EQ(readAll(driver.writableDirectory() + "/settings.xml"), settingsBefore);
}

TEST(HostSettingsFile, BadValuesReadAsTheirDefaultsAndKeepTheRest) {
    // The flag is what the parser returns, true only when nothing in the text was refused; the
    // expected values are checked in either case.
    struct Case {
        const char* text;
        bool whole;
        HostSettings::Values expected;
    };
    // 4294967321 is 2 to the 32nd plus 25, so a reader that cut it to 32 bits before checking its
    // range would accept a volume of 25. The 30 minutes beside it are kept, while 20 minutes, a
    // number too, is refused and reads as 0.
    const Case cases[] = {
        {R"({"language":"fr","volumePercent":50,"stayInGame":true,"playMinutes":30})",
         true,
         {"fr", 50, true, 30}},
        {R"({"volumePercent":4294967321,"playMinutes":30})", false, {"", 100, false, 30}},
        {R"({"volumePercent":-25,"stayInGame":"yes"})", false, {"", 100, false, 0}},
        {R"({"language":"../../etc","playMinutes":20})", false, {"", 100, false, 0}},
        {"[1,2,3]", false, {"", 100, false, 0}},
        {"{\"language\":\"de\",", false, {"", 100, false, 0}},
        {"", false, {"", 100, false, 0}},
    };
    for (const Case& c : cases) {
        HostSettings::Values values;
        std::string problem;
        EXPECT_EQ(HostSettings::fromText(c.text, values, problem), c.whole) << c.text;
        EXPECT_EQ(values, c.expected) << c.text;
    }
}

} // namespace
