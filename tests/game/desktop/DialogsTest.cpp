// The rating dialog and the exit dialog: named buttons that answer, back as on a phone.

#include "DesktopFixture.hpp"
#include "app/SettingsKeys.hpp"
#include "bridge/plugins/RatingPromptPlugin.hpp"

#include <functional>
#include <ostream>

namespace {

// Checks the rating and exit dialogs on the headless desktop host, from the tap or back key to
// what is stored, logged, opened or quit. The two parameterised suites take their rows from the
// case tables: one covers each way to leave the rating dialog, the other each way the gate behind
// RATE can end. Those tests load the plugins and set the stored answer to 0 before asking for the
// prompt, so a later 1 or 2 can only come from the answer given. A dialog is looked up after the
// driver has stepped a frame, and the game screen underneath must see none of the input.
struct RatingCase {
    const char* name;
    const char* button; // nullptr: the back key
    // Expected setting once the dialog is gone; 0 is the value the test wrote itself, so it means
    // nothing was stored.
    int stored;
    // Checked through the parental gate coming up, not through a page being opened.
    bool opensStorePage;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const RatingCase& c, std::ostream* os) {
    *os << c.name;
}

class RatingDialog : public DesktopTest, public ::testing::WithParamInterface<RatingCase> {};

// Every row first checks that all three buttons exist and are at least 100 units high, then gives
// its one answer. The Later row, for example, taps ratingLater, finds the dialog gone, reads 2
// from the settings and sees no gate.
TEST_P(RatingDialog, EachAnswerReachesTheBridge) {
    CommanBridge::getInstance()->loadPlugins();
    driver.settings().setIntegerForKey(settingskey::kIsReviewCancle, 0);
    CommanBridge::getInstance()->showReviewPopUp();
    driver.step();
    ASSERT_NE(driver.find("ratingDialog"), nullptr);
    for (const char* name : {"ratingRate", "ratingLater", "ratingNever"}) {
        engine::Node* button = driver.find(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GE(engine::HeadlessDriver::screenBox(button).size.height, 100.0f)
            << "large enough for a child";
    }
    if (GetParam().button != nullptr) {
        driver.tap(centreOf(GetParam().button));
    } else {
        driver.pressKey(engine::KeyCode::Back);
    }
    driver.step();
    EXPECT_EQ(driver.find("ratingDialog"), nullptr);
    EXPECT_EQ(driver.settings().getIntegerForKey(settingskey::kIsReviewCancle), GetParam().stored);
    EXPECT_EQ(driver.find("parentalGate") != nullptr, GetParam().opensStorePage);
    // Reads the platform behind the gate, so it stays empty even in the Rate row, where the gate
    // is already up.
    EXPECT_TRUE(opened().empty()) << "nothing opens before the grown-up check";
    EXPECT_TRUE(game->touches.empty());
    EXPECT_EQ(game->backPresses, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RatingDialog,
    // RATE stores nothing yet: the answer waits for the parental gate (RatingThroughTheGate).
    ::testing::Values(RatingCase{"Rate", "ratingRate", 0, true}, RatingCase{"Later", "ratingLater", 2, false},
                      RatingCase{"Never", "ratingNever", 2, false}, RatingCase{"Back", nullptr, 2, false}),
    [](const ::testing::TestParamInfo<RatingCase>& param) { return std::string(param.param.name); });

// How the gate in front of the store page ends, and what the rating answer then is.
struct GateEndCase {
    const char* name;
    GateEnd end;
    int stored;
    // Full name of the newest screen entry expected in the analytics file.
    const char* screenLogged;
    std::size_t pagesOpened;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay in the same one
// as GateEndCase.
void PrintTo(const GateEndCase& c, std::ostream* os) {
    *os << c.name;
}

class RatingThroughTheGate : public DesktopTest, public ::testing::WithParamInterface<GateEndCase> {
protected:
    int stored() { return driver.settings().getIntegerForKey(settingskey::kIsReviewCancle); }
    // Searches for part of the name, so either answer counts whatever prefix is logged before it.
    bool answerLogged() {
        for (const std::string& screen : loggedScreens()) {
            if (screen.find("onRate") != std::string::npos ||
                screen.find("onRemindLater") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// RATE only raises the gate; the way the gate ends decides the answer. Passed stores 1, logs
// onRate and opens one page, while the other four ends store 2, log onRemindLater and open none.
TEST_P(RatingThroughTheGate, TheAnswerWaitsForTheGate) {
    CommanBridge::getInstance()->loadPlugins();
    driver.settings().setIntegerForKey(settingskey::kIsReviewCancle, 0);
    CommanBridge::getInstance()->showReviewPopUp();
    driver.step();
    driver.tap(centreOf("ratingRate"));
    driver.step();
    ASSERT_TRUE(host->gate().isShowing());
    EXPECT_EQ(host->gate().pendingUrl(), host->rating().storeUrl());
    // However long the grown-up takes to read, nothing is answered, stored or opened before the
    // gate is.
    driver.advance(30.0);
    EXPECT_EQ(stored(), 0);
    EXPECT_FALSE(answerLogged());
    EXPECT_TRUE(opened().empty());

    // The gate has already been up for the 30 seconds advanced above.
    endGate(GetParam().end, 30.0);
    driver.advance(0.5);
    EXPECT_FALSE(host->gate().isShowing());
    EXPECT_EQ(driver.find("ratingDialog"), nullptr) << "the dialog does not come back in this run";
    EXPECT_EQ(stored(), GetParam().stored);
    const std::vector<std::string> screens = loggedScreens();
    // Must stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back(), GetParam().screenLogged);
    EXPECT_EQ(opened().size(), GetParam().pagesOpened);
    if (GetParam().pagesOpened > 0) {
        EXPECT_EQ(opened().front(), host->rating().storeUrl());
    }
    EXPECT_TRUE(game->touches.empty());
    EXPECT_EQ(game->backPresses, 0);
}

INSTANTIATE_TEST_SUITE_P(
    GateEnds, RatingThroughTheGate,
    ::testing::Values(
        GateEndCase{"Passed", GateEnd::Passed, 1, "Lumirelle_Android_onRate", 1},
        GateEndCase{"Cross", GateEnd::Cross, 2, "Lumirelle_Android_onRemindLater", 0},
        GateEndCase{"Back", GateEnd::Back, 2, "Lumirelle_Android_onRemindLater", 0},
        GateEndCase{"WrongAnswer", GateEnd::WrongAnswer, 2, "Lumirelle_Android_onRemindLater", 0},
        GateEndCase{"TimedOut", GateEnd::NoAnswerForAMinute, 2, "Lumirelle_Android_onRemindLater", 0}),
    [](const ::testing::TestParamInfo<GateEndCase>& param) { return std::string(param.param.name); });

// The gate holds one address, so RATE cannot queue the store page behind the one already waiting.
// It is answered at once as remind later (2), and passing the gate afterwards opens the first
// address without turning that 2 into a 1.
TEST_F(DesktopTest, RateWhileAnotherGateIsUpAnswersRemindLater) {
    CommanBridge::getInstance()->loadPlugins();
    driver.settings().setIntegerForKey(settingskey::kIsReviewCancle, 0);
    driver.director().openURL("https://lumirelle.example/apps");
    CommanBridge::getInstance()->showReviewPopUp();
    driver.step();
    driver.tap(centreOf("ratingRate"));
    driver.advance(0.5);
    EXPECT_EQ(host->gate().pendingUrl(), "https://lumirelle.example/apps") << "one address at a time";
    EXPECT_EQ(driver.settings().getIntegerForKey(settingskey::kIsReviewCancle), 2) << "nothing was rated";
    passGate();
    driver.advance(0.5);
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://lumirelle.example/apps"}));
    EXPECT_EQ(driver.settings().getIntegerForKey(settingskey::kIsReviewCancle), 2)
        << "the other address's gate is no rating";
}

// The second unforced call follows the first prompt's answer and shows nothing; the forced call
// then shows the dialog in the same run.
TEST_F(DesktopTest, AnUnforcedPromptShowsOncePerRunAForcedOneAlways) {
    RatingPromptPlugin::show(false);
    driver.step();
    ASSERT_NE(driver.find("ratingDialog"), nullptr);
    driver.tap(centreOf("ratingLater"));
    RatingPromptPlugin::show(false);
    driver.step();
    EXPECT_EQ(driver.find("ratingDialog"), nullptr);
    RatingPromptPlugin::show(true);
    driver.step();
    EXPECT_NE(driver.find("ratingDialog"), nullptr);
}

// Calls the plugin directly with no dialog on screen, and must still meet the gate with the store
// address.
TEST_F(DesktopTest, RateOpensTheStorePageThroughTheGate) {
    RatingPromptPlugin::rate();
    driver.step();
    ASSERT_TRUE(host->gate().isShowing());
    EXPECT_EQ(host->gate().pendingUrl(), host->rating().storeUrl());
}

// Runs both answers in one game: staying leaves the quit count at 0, so the 1 at the end comes
// from exitQuit alone. The second request also shows that the dialog can open again after it was
// closed.
TEST_F(DesktopTest, ExitDialogStaysOrQuits) {
    CommanBridge::getInstance()->showExitDialog();
    driver.step();
    ASSERT_NE(driver.find("exitDialog"), nullptr);
    driver.tap({384.0f, 900.0f});
    EXPECT_TRUE(game->touches.empty()) << "the dialog takes every touch";
    driver.tap(centreOf("exitStay"));
    driver.step();
    EXPECT_EQ(driver.find("exitDialog"), nullptr);
    EXPECT_EQ(quitRequests, 0);

    CommanBridge::getInstance()->showExitDialog();
    driver.step();
    driver.tap(centreOf("exitQuit"));
    driver.step();
    EXPECT_EQ(driver.find("exitDialog"), nullptr);
    EXPECT_EQ(quitRequests, 1);
}

// Back counts as staying, and the key press must not reach the game screen as well.
TEST_F(DesktopTest, BackOnTheExitDialogStaysInTheGame) {
    CommanBridge::getInstance()->showExitDialog();
    driver.step();
    driver.pressKey(engine::KeyCode::Back);
    driver.step();
    EXPECT_EQ(driver.find("exitDialog"), nullptr);
    EXPECT_EQ(quitRequests, 0);
    EXPECT_EQ(game->backPresses, 0);
}

// Both requests come before a frame is stepped, so the second must be refused even though the
// first dialog has not yet been through a frame.
TEST_F(DesktopTest, ASecondExitRequestDoesNotStackASecondDialog) {
    CommanBridge::getInstance()->showExitDialog();
    CommanBridge::getInstance()->showExitDialog();
    driver.step();
    int dialogs = 0;
    // Counts the scene's direct children by name, since find returns a single node and could not
    // tell one dialog from two.
    for (const auto& child : scene->getChildren()) {
        dialogs += child->getName() == "exitDialog" ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1);
}

} // namespace
