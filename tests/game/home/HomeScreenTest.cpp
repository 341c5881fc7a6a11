// The home screen as a child meets it: music at once, pictures sliding in after two seconds, the
// title's jingle, the four touch targets with their locks and their order where they overlap,
// the more-apps page, the music switch and the back key's exit dialog.

#include "app/GameApp.hpp"
#include "app/GameState.hpp"
#include "app/SettingsKeys.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Sprite.hpp"
#include "fakes/ScreenRig.hpp"
#include "screens/Level_Screen.hpp"
#include "screens/Main_Screen.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// One fixed step of the engine. The tests write their margins in frames because time advances in
// whole steps; a tap alone takes two.
constexpr double kFrame = engine::kStepSeconds;

// Counts exact matches, so an effect that was not played gives 0.
int countOf(const std::vector<std::string>& items, const std::string& item) {
    return static_cast<int>(std::count(items.begin(), items.end(), item));
}

// Gives each test its own rig but leaves building to the test, which may first set the screen
// size, the card number or the rig's options. A test that replaces rig_ must build again before it
// uses home_.
class Home : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig::assetsPresent()) << "the generated art is missing from " << rig::assetDir()
                                          << ": build the lumirelle_assets target first";
        rig_ = std::make_unique<rig::ScreenRig>();
    }

    /// Builds the home screen with the music switch as start-up would have left it.
    void build(bool musicOn = true) {
        // Set before the scene is made, because the sound button takes its first picture from the
        // switch while it is being built.
        GameApp::setMusicStatus(musicOn ? 1.0f : 0.0f);
        rig_->show(Main_Screen::scene());
        home_ = rig_->screen<Main_Screen>("Main_Screen");
        ASSERT_NE(home_, nullptr);
    }

    /// Past the last slide-in (2.0 s to first_effect, 2.8 s of moves).
    void settle() { driver().advance(5.0); }

    engine::HeadlessDriver& driver() { return rig_->driver(); }
    // The centre is worked out at the moment of the call, so a target that is moving is hit where
    // it stands then.
    void tapOn(const engine::Node* node) { driver().tap(engine::HeadlessDriver::centreOf(node)); }

    std::unique_ptr<rig::ScreenRig> rig_;
    // Not owned: it points into the scene that rig_ shows, so it is stale after rig_.reset() or
    // once another screen has replaced this one.
    Main_Screen* home_ = nullptr;
};

// start is where the picture is built and rest is where the entrance leaves it. Both are for a 768
// by 1024 screen; rows with equal points do not move.
struct LayoutRow {
    const char* name;
    const char* picture;
    Vec2 start;
    Vec2 rest; ///< after first_effect's moves
};

// In drawing order; the sparkle sits between blinking pictures 0 and 2.
const std::vector<LayoutRow> kLayout = {
    {"background", "main_background.png", {384, 512}, {384, 512}},
    {"blinkingPicture[0]", "main_eye_bg.png", {-500, 383}, {170, 383}},
    {"blinkingPicture[2]", "main_eye_bg_2.png", {-500, 295}, {280, 295}},
    {"blinkingPicture[3]", "main_eye_bg_3.png", {1500, 395}, {585, 395}},
    {"blinkingPicture[1]", "main_eye_bg_1.png", {1500, 297}, {509, 297}},
    {"buttonPanel", "button_panle.png", {382, 43}, {382, 43}},
    {"moreAppsButton", "moreapp.png", {186, -530}, {186, 84}},
    {"soundButton", "sounodn.png", {555, -530}, {555, 96}},
    {"playButton", "play.png", {385, -530}, {385, 100}},
    {"title", "main_title.png", {377, 1925}, {377, 890}},
};

TEST_F(Home, BuildingStartsTheMusicResetsTheCardAndLaysOutEveryRow) {
    // Any value other than 1 would do; it makes the reset visible.
    curr_level_no = 3; // the child last visited the dress-up activity
    const std::size_t soundMark = rig_->soundCalls->size();
    build();

    EXPECT_EQ(curr_level_no, 1);
    EXPECT_EQ(rig_->audio().getBackgroundMusicFile(), "bg_sound.mp3");
    EXPECT_TRUE(rig_->audio().isBackgroundMusicPlaying());
    bool loopedPlay = false;
    // Looks at calls made since the mark only. The result is assigned, not accumulated, so the
    // last request to play music is the one that counts.
    for (std::size_t i = soundMark; i < rig_->soundCalls->size(); ++i) {
        const auto& call = (*rig_->soundCalls)[i];
        if (call.kind == fakes::RecordingAudioBackend::Call::Kind::PlayMusic) {
            loopedPlay = call.loop && call.path.find("bg_sound.mp3") != std::string::npos;
        }
    }
    EXPECT_TRUE(loopedPlay) << "the music is started looping";

    // Drawing order: the layer's children as built.
    std::vector<std::string> order;
    for (engine::Node* child : home_->getSortedChildren()) {
        // A child without a name is listed by its type name, so it still has a place in the order.
        order.push_back(child->getName().empty() ? child->typeName() : child->getName());
    }
    const std::vector<std::string> expected = {
        "background",         "blinkingPicture[0]", "particles",   "blinkingPicture[2]",
        "blinkingPicture[3]", "blinkingPicture[1]", "buttonPanel", "moreAppsButton",
        "soundButton",        "playButton",         "title",       "eventParticle"};
    EXPECT_EQ(order, expected);

    for (const LayoutRow& row : kLayout) {
        SCOPED_TRACE(row.name);
        auto* sprite = driver().findAs<engine::Sprite>(row.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getFileName(), row.picture);
        EXPECT_FLOAT_EQ(sprite->getPositionX(), row.start.x);
        EXPECT_FLOAT_EQ(sprite->getPositionY(), row.start.y);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.0f);
        EXPECT_EQ(sprite->getLocalZOrder(), 0);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u) << "nothing moves before first_effect";
    }
    ASSERT_NE(home_->eventParticle, nullptr);
    // The burst is built after the title and also has local z 100, which puts it last in the
    // expected order.
    EXPECT_EQ(home_->eventParticle->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(home_->eventParticle->getGlobalZOrder(), 100.0f);
    EXPECT_FALSE(home_->eventParticle->isActive()) << "the burst waits for the play tap";
    // This is the point it is built at; the play tap moves it to the button.
    EXPECT_FLOAT_EQ(home_->eventParticle->getPositionX(), 365.0f);
    EXPECT_FLOAT_EQ(home_->eventParticle->getPositionY(), 555.0f);
    EXPECT_FALSE(home_->isTouchLocked);

    // The entrance is played out so that assets first needed while things move are counted as
    // well.
    settle();
    EXPECT_TRUE(rig_->missingAssets().empty()) << rig_->missingAssets().front();
}

TEST_F(Home, DesignPointsAndScalesFollowTheScreenSize) {
    // Has to be set before build(). With both ratios at 2, a start of -500, 383 becomes -1000,
    // 766; time is not advanced, so the start points are the ones compared.
    screenSize = engine::Size{1536.0f, 2048.0f};
    build();
    for (const LayoutRow& row : kLayout) {
        SCOPED_TRACE(row.name);
        auto* sprite = driver().findAs<engine::Sprite>(row.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getPositionX(), 2.0f * row.start.x);
        EXPECT_FLOAT_EQ(sprite->getPositionY(), 2.0f * row.start.y);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), 2.0f);
    }
    EXPECT_FLOAT_EQ(home_->eventParticle->getScale(), 2.0f);
}

TEST_F(Home, FirstEffectStartsFifteenActionsTwoSecondsInAndEverythingComesToRest) {
    build();
    const std::vector<engine::Node*> moving = {home_->title,
                                               home_->blinkingPicture[0],
                                               home_->blinkingPicture[1],
                                               home_->blinkingPicture[2],
                                               home_->blinkingPicture[3],
                                               home_->playButton,
                                               home_->moreAppsButton,
                                               home_->soundButton};
    // Adds up the actions anew on each call, so the same check serves before, during and after the
    // entrance.
    const auto running = [&] {
        std::size_t total = 0;
        for (engine::Node* node : moving) {
            total += node->getNumberOfRunningActions();
        }
        return total;
    };
    // Stops three frames short of 2.0 s; the four frames that follow end one frame past it. The
    // margin allows for frame rounding on both sides.
    driver().advance(2.0 - 3 * kFrame);
    EXPECT_EQ(running(), 0u);
    driver().advance(4 * kFrame);
    // The title has 3, the play button 2 and the sound button 1, which leaves 9 for the other five
    // nodes. When the entrance is over, one move has ended on each of the eight nodes, and 15 - 8
    // gives the 7 expected at the end.
    EXPECT_EQ(running(), 15u);
    EXPECT_EQ(home_->title->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(home_->playButton->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(home_->soundButton->getNumberOfRunningActions(), 1u);

    // Mid-way: the sound button still climbs (it waits 2.0 s, then takes 0.8 s).
    driver().advance(2.4);
    // The clock stands at about 4.4 s. The climb runs from 4.0 s to 4.8 s, so the button is
    // between its start and its rest.
    EXPECT_GT(home_->soundButton->getPositionY(), -530.0f);
    EXPECT_LT(home_->soundButton->getPositionY(), 96.0f);

    // Brings the clock to about 4.9 s, just past the end of the last move at 4.8 s.
    driver().advance(0.5);
    for (const LayoutRow& row : kLayout) {
        SCOPED_TRACE(row.name);
        const engine::Node* node = driver().find(row.name);
        EXPECT_NEAR(node->getPositionX(), row.rest.x, 0.01);
        // The title's x is settled like the others, but its height keeps changing and is therefore
        // checked as a range.
        if (std::string(row.name) == "title") {
            // The title bobs between 890 and 900 from here on.
            EXPECT_GE(node->getPositionY(), 889.99f);
            EXPECT_LE(node->getPositionY(), 900.01f);
        } else {
            EXPECT_NEAR(node->getPositionY(), row.rest.y, 0.01);
        }
    }
    // The moves are done; what runs on is the blinking, the title's frames and bob, and the play
    // button's rocking.
    EXPECT_EQ(running(), 7u);
}

TEST_F(Home, TheJinglePlaysOneSecondIntoTheEntrance) {
    build();
    // Marked after building, so effects played earlier do not count.
    const std::size_t mark = rig_->effectMark();
    // The entrance starts at 2.0 s, so the jingle is due at 3.0 s. The checks fall three frames
    // before that and one frame after.
    driver().advance(3.0 - 3 * kFrame);
    EXPECT_EQ(countOf(rig_->effectsSince(mark), "title.mp3"), 0);
    driver().advance(4 * kFrame);
    EXPECT_EQ(countOf(rig_->effectsSince(mark), "title.mp3"), 1);
    driver().advance(3.0);
    EXPECT_EQ(countOf(rig_->effectsSince(mark), "title.mp3"), 1) << "the jingle plays once";
}

// One starting state of the switch, with what the button must show before and after a single tap
// and what must then be stored and heard.
struct SwitchCase {
    bool musicOnAtBuild;
    const char* pictureAtBuild;
    const char* pictureAfterTap;
    bool storedAfterTap;
    float volumeAfterTap;
};

TEST_F(Home, TheSoundButtonShowsTheSwitchAndATapFlipsAndStoresIt) {
    const std::vector<SwitchCase> cases = {
        {true, "sounodn.png", "soundof.png", false, 0.0f},
        {false, "soundof.png", "sounodn.png", true, 0.1f},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.musicOnAtBuild ? "built with music on" : "built with music off");
        // The old rig is destroyed before the next one is made. Assigning directly would construct
        // the new one while the old one was still alive.
        rig_.reset();
        rig_ = std::make_unique<rig::ScreenRig>();
        build(c.musicOnAtBuild);
        EXPECT_EQ(home_->soundButton->getFileName(), c.pictureAtBuild);
        // The music plays at 0.1 when it is switched on, not at full volume.
        EXPECT_FLOAT_EQ(rig_->audio().getBackgroundMusicVolume(), c.musicOnAtBuild ? 0.1f : 0.0f);
        settle();

        const std::size_t mark = rig_->effectMark();
        tapOn(home_->soundButton);
        EXPECT_EQ(home_->soundButton->getFileName(), c.pictureAfterTap);
        // The switch lives in two places, the isMusicOn global and the stored setting, and a tap
        // has to change both.
        EXPECT_EQ(isMusicOn, c.storedAfterTap);
        EXPECT_EQ(driver().settings().getBoolForKey(settingskey::kIsMusicOn), c.storedAfterTap);
        EXPECT_FLOAT_EQ(rig_->audio().getBackgroundMusicVolume(), c.volumeAfterTap);
        EXPECT_TRUE(rig_->audio().isBackgroundMusicPlaying()) << "switching off only turns the volume down";
        // Compares the whole list, so a second sound would fail as well as a missing one.
        EXPECT_EQ(rig_->effectsSince(mark), std::vector<std::string>{"tap button.mp3"});
    }
}

TEST_F(Home, TheMusicSwitchSurvivesARestart) {
    // Both runs keep their settings in one folder, as one installed game does.
    rig::RigOptions keep;
    // The path is taken from the current rig, so it has to be read before that rig is reset two
    // lines further down.
    keep.writableDirectory = driver().writableDirectory() + "-kept";
    std::filesystem::create_directories(keep.writableDirectory);
    rig_.reset();

    rig_ = std::make_unique<rig::ScreenRig>(keep);
    {
        // Lives in its own block, so this application object is gone before the screen is built
        // and used.
        GameApp firstRun; // the first launch of the installed game
        firstRun.applicationDidFinishLaunching();
    }
    build();
    settle();
    // The tap stores the switch in the kept folder; resetting the rig right after it stands for
    // closing the game.
    tapOn(home_->soundButton); // off
    rig_.reset();

    // The same options, so this rig finds the settings the first run left in the folder.
    rig_ = std::make_unique<rig::ScreenRig>(keep);
    EXPECT_TRUE(isMusicOn) << "a new process starts with the switch on until start-up reads it";
    GameApp app;
    // Start-up reads the stored switch and changes isMusicOn from true to false.
    app.applicationDidFinishLaunching();
    EXPECT_FALSE(isMusicOn);
    // Shown directly instead of through build(), which would call setMusicStatus and overwrite the
    // value that start-up has just read.
    rig_->show(Main_Screen::scene());
    home_ = rig_->screen<Main_Screen>("Main_Screen");
    ASSERT_NE(home_, nullptr);
    EXPECT_EQ(home_->soundButton->getFileName(), "soundof.png");
    EXPECT_FLOAT_EQ(rig_->audio().getBackgroundMusicVolume(), 0.0f);
    // The rig uses the folder, so it goes first and the folder is deleted after it.
    rig_.reset();
    std::filesystem::remove_all(keep.writableDirectory);
}

TEST_F(Home, ThePressPulseDipsToNineTenthsAndBack) {
    build();
    settle();
    tapOn(home_->soundButton);
    // The tap took two frames; the pulse is 0.2 s down and 0.2 s up.
    driver().advance(0.2 - 2 * kFrame);
    // The tolerance covers a frame that falls slightly beside the lowest point of the pulse.
    EXPECT_NEAR(home_->soundButton->getScaleX(), 0.9f, 0.002f);
    EXPECT_NEAR(home_->soundButton->getScaleY(), 0.9f, 0.002f);
    // About 0.45 s after the touch, past the 0.4 s the whole pulse takes, so the scale is exactly
    // 1 again.
    driver().advance(0.25);
    EXPECT_FLOAT_EQ(home_->soundButton->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(home_->soundButton->getScaleY(), 1.0f);
}

// The effect name tells whether a tap was taken, which works the same way for all three targets.
struct LockCase {
    const char* target;
    const char* response; ///< the effect a tap that is taken plays
    double lock;          ///< seconds until the next tap is taken
};

// The play button is not among the cases because its lock is not lifted again; the test of the
// play tap covers it.
TEST_F(Home, EachTapLocksTheTargetsForItsTime) {
    const std::vector<LockCase> cases = {
        {"soundButton", "tap button.mp3", 0.8},
        {"moreAppsButton", "tap button.mp3", 1.0},
        {"title", "title.mp3", 1.0},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.target);
        rig_.reset();
        rig_ = std::make_unique<rig::ScreenRig>();
        build();
        settle();
        // The title bobs; hold it still so every tap lands on it.
        home_->title->stopAllActions();
        const engine::Node* target = driver().find(c.target);

        std::size_t mark = rig_->effectMark();
        tapOn(target);
        EXPECT_TRUE(home_->isTouchLocked);
        EXPECT_EQ(countOf(rig_->effectsSince(mark), c.response), 1);
        // False after a tap on the sound button and true for the other two targets; the locked
        // taps below must leave it as it is.
        const bool musicAfterFirst = isMusicOn;

        // Just inside the lock, which began on the touch one frame ago: two taps of two frames
        // each, the last lifting two frames before the lock ends, do nothing, on any target.
        driver().advance(c.lock - kFrame - 6 * kFrame);
        // A new mark, so the effect of the first tap does not count against the locked ones.
        mark = rig_->effectMark();
        tapOn(target);
        // The title is tapped as well, to show that the lock holds for the other targets and not
        // just for the one that set it.
        tapOn(home_->title);
        EXPECT_TRUE(rig_->effectsSince(mark).empty());
        EXPECT_EQ(isMusicOn, musicAfterFirst) << "a locked tap does not switch the music";

        // At its end: taken again.
        driver().advance(2 * kFrame);
        EXPECT_FALSE(home_->isTouchLocked);
        mark = rig_->effectMark();
        tapOn(target);
        EXPECT_EQ(countOf(rig_->effectsSince(mark), c.response), 1);
    }
}

TEST_F(Home, TwoQuickTapsOnTheSoundButtonSwitchOnce) {
    build();
    settle();
    tapOn(home_->soundButton);
    // 0.3 s is well inside the sound button's lock of 0.8 s. If both taps counted, the second
    // would switch the music on again and bring back the first picture.
    driver().advance(0.3);
    tapOn(home_->soundButton);
    EXPECT_FALSE(isMusicOn);
    EXPECT_EQ(home_->soundButton->getFileName(), "soundof.png");
}

TEST_F(Home, PlayBurstsLeavesTheLockOnAndFadesToTheCarousel) {
    build();
    settle();
    const std::size_t mark = rig_->effectMark();
    tapOn(home_->playButton);
    // The play tap answers with the sparkle sound alone; the button sound used by the other two
    // buttons is not played.
    EXPECT_EQ(rig_->effectsSince(mark), std::vector<std::string>{"particle_sparkle.mp3"});
    EXPECT_TRUE(home_->eventParticle->isActive());
    // The burst was built at 365, 555 and has been moved to the button, which rests at 385, 100.
    EXPECT_FLOAT_EQ(home_->eventParticle->getPositionX(), home_->playButton->getPositionX());
    EXPECT_FLOAT_EQ(home_->eventParticle->getPositionY(), home_->playButton->getPositionY());

    // A tap on the sound button before the scene changes does nothing more.
    driver().advance(0.3);
    tapOn(home_->soundButton);
    EXPECT_TRUE(isMusicOn);
    // Still the one sparkle since the mark, so the locked tap made no sound.
    EXPECT_EQ(rig_->effectsSince(mark).size(), 1u);

    // The play tap's lift, the wait and the sound tap's two frames have passed: still here two
    // frames before 0.8 s, leaving at it.
    const double elapsed = kFrame + 0.3 + 2 * kFrame;
    // elapsed is the time since the play touch, which leaves the clock two frames before 0.8 s.
    driver().advance(0.8 - 2 * kFrame - elapsed);
    EXPECT_FALSE(rig_->director().transition().has_value());
    EXPECT_TRUE(home_->isTouchLocked) << "nothing lifts the lock after play";
    driver().advance(2 * kFrame);
    // An ASSERT, because the next line reads the transition's duration and needs one to be there.
    ASSERT_TRUE(rig_->director().transition().has_value());
    EXPECT_DOUBLE_EQ(rig_->director().transition()->duration, 1.0);
    // Runs the fade to its end. The home screen is then replaced, so home_ is not used after this.
    rig_->finishFade();
    EXPECT_NE(rig_->screen<Level_Screen>("Level_Screen"), nullptr);
}

TEST_F(Home, MoreAppsOpensTheMakersPageThroughTheEngine) {
    build();
    settle();
    tapOn(home_->moreAppsButton);
    // The tap's lift was one frame ago: nothing two frames before 0.4 s, the page at 0.4 s.
    driver().advance(0.4 - kFrame - 2 * kFrame);
    EXPECT_TRUE(rig_->openedUrls().empty());
    driver().advance(2 * kFrame);
    EXPECT_EQ(rig_->openedUrls(), std::vector<std::string>{Main_Screen::moreAppsUrl()});
    // A build with the maker's page has a web address; one without hands the host an empty one
    // (which shows the grown-ups' corner's About page instead).
    const std::string url = Main_Screen::moreAppsUrl();
    EXPECT_TRUE(url.empty() || url.rfind("https://", 0) == 0u) << url;
}

// What each target does when it wins a tap, told apart by what it leaves behind.
enum class Target { Sound, Play, MoreApps, Title };

// Each case drops the previous winner from the pile, so the four together fix the full order:
// sound, play, more apps, title.
struct PriorityCase {
    std::vector<Target> stacked; ///< the targets put on one spot
    Target winner;
};

TEST_F(Home, WhereTargetsOverlapTheSoundButtonThenPlayThenMoreAppsWin) {
    const std::vector<PriorityCase> cases = {
        {{Target::Title, Target::MoreApps, Target::Play, Target::Sound}, Target::Sound},
        {{Target::Title, Target::MoreApps, Target::Play}, Target::Play},
        {{Target::Title, Target::MoreApps}, Target::MoreApps},
        {{Target::Title}, Target::Title},
    };
    for (const PriorityCase& c : cases) {
        rig_.reset();
        rig_ = std::make_unique<rig::ScreenRig>();
        build();
        settle();
        // Reads the members of the screen that was just built, since each case has a new home_.
        const auto sprite = [this](Target t) -> engine::Sprite* {
            switch (t) {
            case Target::Sound:
                return home_->soundButton;
            case Target::Play:
                return home_->playButton;
            case Target::MoreApps:
                return home_->moreAppsButton;
            case Target::Title:
                return home_->title;
            }
            // Not reached for the four enumerators; it gives the lambda a return value on the path
            // after the switch.
            return nullptr;
        };
        // Everything still; the stacked ones on one spot, the others well away from it.
        for (Target t : {Target::Sound, Target::Play, Target::MoreApps, Target::Title}) {
            // Stopping matters for the title's bob and the play button's rocking. The rocking may
            // stop at an angle, so the rotation is cleared as well to give an upright box.
            sprite(t)->stopAllActions();
            sprite(t)->setRotation(0.0f);
            const bool stacked = std::find(c.stacked.begin(), c.stacked.end(), t) != c.stacked.end();
            // The targets left out go to y = -900, far below the screen and the tapped point.
            sprite(t)->setPosition(stacked ? Vec2{384.0f, 600.0f} : Vec2{384.0f, -900.0f});
        }
        const std::size_t mark = rig_->effectMark();
        driver().tap({384.0f, 600.0f});
        const auto effects = rig_->effectsSince(mark);
        SCOPED_TRACE(testing::PrintToString(effects));
        // The music starts switched on, so being off now means the sound button took the tap. Play
        // and more apps are known by the call they have scheduled, and the title by its jingle.
        EXPECT_EQ(!isMusicOn, c.winner == Target::Sound);
        EXPECT_EQ(home_->isScheduled("home_Effect"), c.winner == Target::Play);
        EXPECT_EQ(home_->isScheduled("openLink"), c.winner == Target::MoreApps);
        EXPECT_EQ(countOf(effects, "title.mp3"), c.winner == Target::Title ? 1 : 0);
        // A target underneath that also reacted would add its own sound and make this 2.
        EXPECT_EQ(effects.size(), 1u) << "one target acts";
    }
}

TEST_F(Home, TheTitleIsTestedWhereItHasBobbedTo) {
    build();
    settle();
    // The title is placed by its centre, so its top edge is half its height above its position.
    const float halfHeight = home_->title->getContentSize().height / 2.0f;
    // Steps one frame at a time until the height satisfies the condition, and gives up after 240
    // frames. It tests before stepping, so the title is still at the height that was accepted when
    // this returns.
    const auto waitForTitle = [this](auto reached) {
        for (int frame = 0; frame < 240; ++frame) {
            if (reached(home_->title->getPositionY())) {
                return true;
            }
            driver().step();
        }
        return false;
    };
    // Down near 890: a point 2 above its top edge is outside it...
    ASSERT_TRUE(waitForTitle([](float y) { return y <= 891.0f; }));
    // With the title at 890.5 the point is at 892.5 plus half the height. Once the title is at
    // 899.9 its top edge lies 7.4 above the point, so the same point is inside.
    const Vec2 aboveTop{377.0f, home_->title->getPositionY() + halfHeight + 2.0f};
    std::size_t mark = rig_->effectMark();
    driver().tap(aboveTop);
    EXPECT_TRUE(rig_->effectsSince(mark).empty()) << "the title is down; the point is above it";

    // ...and inside it once the title is back up at 900.
    ASSERT_TRUE(waitForTitle([](float y) { return y >= 899.9f; }));
    mark = rig_->effectMark();
    driver().tap(aboveTop);
    EXPECT_EQ(rig_->effectsSince(mark), std::vector<std::string>{"title.mp3"});
}

TEST_F(Home, ThePlayButtonsBoxFollowsItsRocking) {
    build();
    settle();
    // The play button rocks to -10 degrees and back every 2 s; its box widens as it turns.
    for (int frame = 0; frame < 240 && home_->playButton->getRotation() > -9.9f; ++frame) {
        driver().step();
    }
    ASSERT_LE(home_->playButton->getRotation(), -9.9f);
    const engine::Rect turned = home_->playButton->getBoundingBox();
    const engine::Size size = home_->playButton->getContentSize();
    // Where the right edge would be without any rotation. The turned box must reach at least 2
    // further, so that there is room for a point between the two edges.
    const float upright = home_->playButton->getPositionX() + size.width / 2.0f;
    ASSERT_GT(turned.getMaxX(), upright + 2.0f);
    // Halfway between the upright and the turned edge, at mid-height: inside the box as turned,
    // outside it when upright.
    const Vec2 corner{(turned.getMaxX() + upright) / 2.0f, turned.getMidY()};
    // The sound button wins where it overlaps play, so a point inside its box would not test play
    // at all.
    ASSERT_FALSE(home_->soundButton->getBoundingBox().containsPoint(corner))
        << "the point must be play's alone";
    driver().tap(corner);
    // The scheduled call shows that play took the tap.
    EXPECT_TRUE(home_->isScheduled("home_Effect"));
}

// gaps lists the waits before the second and later presses; dialogs is how many of all the presses
// must reach the host.
struct BackCase {
    const char* what;
    double firstPressAt;      ///< seconds after building
    std::vector<double> gaps; ///< between the later presses
    int dialogs;
};

TEST_F(Home, TheBackKeyAsksForTheExitDialogAndPausesForASecond) {
    // The first case presses at 0.1 s and 0.4 s, while no pause applies yet. The last presses at
    // 1.5, 2.0 and 2.6 s: the second is lost, and the third is heard because it comes 1.1 s after
    // the first, so a lost press does not start the pause again.
    const std::vector<BackCase> cases = {
        {"two presses in the first second are both heard", 0.1, {0.3}, 2},
        {"later, a second press within 1.0 s is not", 1.5, {0.5}, 1},
        {"later, a second press just inside 1.0 s is not", 1.5, {0.95}, 1},
        {"later, presses just over 1.0 s apart are both heard", 1.5, {1.0}, 2},
        {"later, presses 1.1 s apart are both heard", 1.5, {1.1}, 2},
        {"three presses: the middle one is lost", 1.5, {0.5, 0.6}, 2},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.what);
        rig_.reset();
        // A new rig also gives a new host, so the count below starts from 0 for each case.
        rig_ = std::make_unique<rig::ScreenRig>();
        build();
        driver().advance(c.firstPressAt);
        driver().pressKey(engine::KeyCode::Back);
        for (double gap : c.gaps) {
            driver().advance(gap);
            driver().pressKey(engine::KeyCode::Back);
        }
        // Each press that is heard makes one call to the host's dialog method, so counting calls
        // counts heard presses.
        EXPECT_EQ(rig_->host->count("showExitPop()"), c.dialogs);
        EXPECT_NE(rig_->screen<Main_Screen>("Main_Screen"), nullptr) << "the game stays on the home screen";
    }
}

TEST_F(Home, OtherKeysDoNothing) {
    build();
    settle();
    for (engine::KeyCode key : {engine::KeyCode::Enter, engine::KeyCode::Space, engine::KeyCode::Other}) {
        driver().pressKey(key);
    }
    EXPECT_EQ(rig_->host->count("showExitPop()"), 0);
    // A key that is not the back key does not start the pause either, so the keypad stays on.
    EXPECT_TRUE(home_->isKeypadEnabled());
}

TEST_F(Home, WithoutAnExitDialogTheBackKeyOnlyPauses) {
    rig::RigOptions noDialog;
    // Lists the host's methods without showExitPop, so there is no dialog for the screen to call.
    noDialog.hostMethods = {"showLoadingBar", "hideLoadingBar", "sharePhoto"};
    rig_.reset();
    rig_ = std::make_unique<rig::ScreenRig>(noDialog);
    build();
    settle();
    driver().pressKey(engine::KeyCode::Back);
    // The pause is the keypad being switched off, and it starts even though no dialog could be
    // shown.
    EXPECT_FALSE(home_->isKeypadEnabled());
    EXPECT_TRUE(rig_->host->calls.empty());
    // Just past the pause of 1.0 s, after which the keypad is on again.
    driver().advance(1.1);
    EXPECT_TRUE(home_->isKeypadEnabled());
}

TEST_F(Home, WithTwoFingersTheLastOneCounts) {
    build();
    settle();
    // Read after settle(), so the button is at rest and the same point serves for both pairs of
    // touches.
    const Vec2 sound = engine::HeadlessDriver::centreOf(home_->soundButton);
    const Vec2 nowhere{700.0f, 600.0f};
    // The sound button is under the first finger only: nothing.
    driver().touches(engine::TouchPhase::Began, {{0, sound}, {1, nowhere}});
    driver().touches(engine::TouchPhase::Ended, {{0, sound}, {1, nowhere}});
    // Had the first finger counted, the switch would be off by now.
    EXPECT_TRUE(isMusicOn);
    // Under the last one: switched.
    driver().touches(engine::TouchPhase::Began, {{2, nowhere}, {3, sound}});
    // The same two points in the opposite order, with new finger ids; now the last finger in the
    // list is on the button.
    driver().touches(engine::TouchPhase::Ended, {{2, nowhere}, {3, sound}});
    EXPECT_FALSE(isMusicOn);
}

} // namespace
