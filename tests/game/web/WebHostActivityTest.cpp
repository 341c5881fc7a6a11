// The browser host's activity with a recording page: a share waits for the parental gate, then for
// the page's card, and ends (the game's flag cleared, the spinner gone) however it ended; links
// reach the page only through the gate; the exit dialog's quit is the host's; a download is named
// after the local time.

#include "WebFixture.hpp"
#include "engine/services/HostMethods.hpp"
#include "platform/host/GameStateJson.hpp"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <unistd.h>

namespace {

// Drives the web host from the game's side through CommanBridge and the engine's platform, and
// from the page's side through pageFinishedShare, then checks what RecordingPage received. A share
// runs from share() to the parental gate, then to the page's card, and its end is acted on in a
// later driver step, so the tests step between an action and its checks. The shared state is the
// isShareRunning flag, the spinner, the picture file and the host's count of running shares, which
// must all be settled when a share ends. Later tests cover links, the exit dialog, host methods,
// the ads setting and download names.
class WebShare : public WebTest {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    // This member must stay above picture, whose initializer reads it.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumirelle-web-share-" + std::to_string(::getpid()));
    const std::string picture = (folder / "Saved_Image.png").string();

    WebShare() {
        // The capture as the game leaves it in its data folder: a real file, which the end of
        // the share must remove.
        std::filesystem::create_directories(folder);
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // a test starts. They are just the eight-byte PNG signature, not a whole image.
        std::ofstream(picture, std::ios::binary) << "\x89PNG\r\n\x1a\n";
    }
    ~WebShare() override {
        // The error_code overload reports a failure here instead of throwing from a destructor. By
        // now a finished share has usually removed the picture already.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Plays the game's part: raises the flag, shows the spinner, then asks for the share sheet.
    // The flag is set here by hand because the tests check that the host clears it. The step lets
    // the host act on the requests, after which the gate is up unless something else already holds
    // it.
    void share() {
        isShareRunning.store(true);
        CommanBridge::getInstance()->showLoadingBar();
        CommanBridge::getInstance()->openShareSheet(picture.c_str());
        driver.step();
    }
    bool spinnerShown() { return driver.find("loadingBar") != nullptr; }
};

// How the gate in front of a share ends, and then how the page's card ends (none: no card).
struct ShareCase {
    const char* name;
    GateEnd gate;
    // Empty when the gate is not passed, since no card can then be offered.
    std::optional<WebPage::ShareEnd> card;
    // The words expected between the brackets of the "host: share: over (...)" log line.
    const char* logged;
};

// gtest finds this overload by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const ShareCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface because WebShare is already a gtest fixture;
// TestWithParam would bring in a second Test base.
class ShareEnds : public WebShare, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareEnds, TheShareIsOverOnlyWhenTheGateOrTheCardSaysSo) {
    share();
    ASSERT_TRUE(host->gate().isShowing()) << "the picture leaves the game only through a grown-up";
    EXPECT_EQ(host->gate().pendingUrl(), picture);
    EXPECT_TRUE(spinnerShown());
    EXPECT_TRUE(page.shares.empty()) << "no card before the gate";
    EXPECT_TRUE(std::filesystem::exists(picture)) << "the capture stays while the share is under way";

    endGate(GetParam().gate);
    driver.step();
    EXPECT_FALSE(host->gate().isShowing());

    if (GetParam().card) {
        // Must stop the test on failure, since the next line indexes the list.
        ASSERT_EQ(page.shares.size(), 1u);
        EXPECT_EQ(page.shares[0].path, picture);
        EXPECT_TRUE(host->activity().isShareOffered());
        // However long the grown-up looks at the card, the share goes on, and so does the spinner
        // (past the ten seconds a spinner no share follows would stay).
        driver.advance(12.0);
        EXPECT_TRUE(isShareRunning.load());
        EXPECT_TRUE(spinnerShown());
        EXPECT_EQ(host->sharesRunning(), 1);
        // Stands for the page's answer when the grown-up is done with the card.
        host->activity().pageFinishedShare(*GetParam().card);
        EXPECT_TRUE(isShareRunning.load()) << "the end is heard on the main loop, at the next step";
        driver.step();
    } else {
        EXPECT_TRUE(page.shares.empty()) << "a gate not passed offers nothing";
    }
    EXPECT_FALSE(isShareRunning.load()) << "the share button is free again";
    EXPECT_FALSE(spinnerShown());
    EXPECT_EQ(host->sharesRunning(), 0);
    EXPECT_FALSE(host->activity().isShareOffered());
    EXPECT_TRUE(driver.logContains(std::string("host: share: over (") + GetParam().logged + ")"));
    EXPECT_FALSE(std::filesystem::exists(picture)) << "the capture goes once the share is over";
    // The page is told to forget the picture exactly once, even when the gate was not passed and
    // no card was ever offered.
    EXPECT_EQ(page.forgotten, std::vector<std::string>{picture}) << "and the page's stored copy with it";
    EXPECT_TRUE(game->touches.empty()) << "the gate's taps never reach the game";
    EXPECT_EQ(game->backPresses, 0);
    // Only a picture the page could not hand on tells the grown-up; the notice goes by itself.
    const bool failed = GetParam().card == WebPage::ShareEnd::Failed;
    EXPECT_EQ(driver.find("shareFailedNotice") != nullptr, failed);
    // The two waits bracket a notice of about four seconds: still up after 3.8, gone after 4.1. In
    // the other cases there is no notice at either point.
    driver.advance(3.8);
    EXPECT_EQ(driver.find("shareFailedNotice") != nullptr, failed);
    driver.advance(0.3);
    EXPECT_EQ(driver.find("shareFailedNotice"), nullptr);
}

// The last argument makes each case's name part of the test's name, so the names must be unique
// and hold letters and digits alone. The four ways of not passing the gate share one log text.
INSTANTIATE_TEST_SUITE_P(
    Ends, ShareEnds,
    ::testing::Values(
        ShareCase{"Shared", GateEnd::Passed, WebPage::ShareEnd::Shared, "shared"},
        ShareCase{"Saved", GateEnd::Passed, WebPage::ShareEnd::Saved, "saved"},
        ShareCase{"CardCancelled", GateEnd::Passed, WebPage::ShareEnd::Cancelled, "cancelled"},
        ShareCase{"CardFailed", GateEnd::Passed, WebPage::ShareEnd::Failed, "failed"},
        ShareCase{"GateCross", GateEnd::Cross, std::nullopt, "the grown-up check was not passed"},
        ShareCase{"GateBack", GateEnd::Back, std::nullopt, "the grown-up check was not passed"},
        ShareCase{"GateWrongAnswer", GateEnd::WrongAnswer, std::nullopt, "the grown-up check was not passed"},
        ShareCase{"GateTimedOut", GateEnd::NoAnswerForAMinute, std::nullopt,
                  "the grown-up check was not passed"}),
    [](const ::testing::TestParamInfo<ShareCase>& param) { return std::string(param.param.name); });

TEST_F(WebShare, TheCardNamesTheDownloadAfterTheLocalTimeOfTheShare) {
    const char* before = std::getenv("TZ");
    // Copied at once, because a later setenv may invalidate the pointer getenv returned. After
    // that, before is used just to tell an unset variable from a set one.
    const std::string saved = before != nullptr ? before : "";
    // Two hours east of Greenwich, where 22:13:20 UTC is already the next day.
    setenv("TZ", "EET-2", 1);
    // Makes the C library read TZ again; setting the variable alone may not change the zone in
    // use.
    tzset();
    share();
    passGate();
    driver.step();
    // The zone is put back before the checks below, because a failed ASSERT leaves the test at
    // once and would carry the changed zone into later tests.
    if (before != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    ASSERT_EQ(page.shares.size(), 1u);
    // kNow is 22:13:20 on the 14th in UTC; two hours more gives 00:13:20 on the 15th, so the date
    // moves as well as the hour.
    EXPECT_EQ(page.shares[0].name, "Lumirelle_20231115_001320.png");
}

TEST_F(WebShare, ASecondShareWhileOneIsOfferedIsRefusedAndTheFirstEndsBoth) {
    share();
    passGate();
    driver.step();
    ASSERT_EQ(page.shares.size(), 1u);
    // Calls the bridge directly and not share(), so the flag and the spinner seen below are still
    // those of the first share.
    CommanBridge::getInstance()->openShareSheet(picture.c_str());
    driver.step();
    EXPECT_FALSE(host->gate().isShowing()) << "no second gate";
    EXPECT_TRUE(std::filesystem::exists(picture)) << "a refused share leaves the first one's picture";
    EXPECT_EQ(page.shares.size(), 1u) << "no second card";
    EXPECT_TRUE(isShareRunning.load());
    host->activity().pageFinishedShare(WebPage::ShareEnd::Saved);
    driver.step();
    EXPECT_FALSE(isShareRunning.load());
    // One report brings the count to zero, so the refused share left nothing behind that waits for
    // its own end.
    EXPECT_EQ(host->sharesRunning(), 0);
}

TEST_F(WebShare, APageReportWithNoCardOfferedChangesNothing) {
    share();
    // The gate is still up: no card was offered, so a report (a stale page, a double tap) is not
    // the end of this share.
    host->activity().pageFinishedShare(WebPage::ShareEnd::Saved);
    driver.step();
    EXPECT_TRUE(isShareRunning.load());
    EXPECT_TRUE(host->gate().isShowing());
    EXPECT_TRUE(driver.logContains("the page reported a share (saved) none was offered for"));
    passGate();
    driver.step();
    host->activity().pageFinishedShare(WebPage::ShareEnd::Cancelled);
    host->activity().pageFinishedShare(WebPage::ShareEnd::Saved);
    driver.step();
    EXPECT_FALSE(isShareRunning.load());
    EXPECT_TRUE(driver.logContains("host: share: over (saved)")) << "the last report before the step counts";
}

TEST_F(WebShare, AShareWhileTheGateIsUpForALinkEndsAtOnce) {
    // The link takes the gate first, so the share that follows finds it in use.
    engine::Director::getInstance()->getPlatform().openUrl("https://lumirelle.example/apps");
    driver.step();
    ASSERT_TRUE(host->gate().isShowing());
    share();
    EXPECT_FALSE(isShareRunning.load()) << "the share cannot be offered, so it is over";
    EXPECT_FALSE(spinnerShown());
    // The gate still holds the link: the refused share has neither replaced nor closed it.
    EXPECT_EQ(host->gate().pendingUrl(), "https://lumirelle.example/apps");
    EXPECT_TRUE(driver.logContains("host: share: over (no grown-up check could be put up)"));
}

TEST_F(WebShare, ALoadingBarNoShareFollowsGoesAwayAfterTenSeconds) {
    CommanBridge::getInstance()->showLoadingBar();
    // No share is started here, just the spinner. It is checked at 9.5 and 10.5 seconds, half a
    // second to either side of the limit.
    driver.advance(10.0 - 0.5);
    EXPECT_TRUE(spinnerShown());
    driver.advance(1.0);
    EXPECT_FALSE(spinnerShown());
}

// How the gate in front of an outside address ends, and whether the page gets the link.
struct LinkCase {
    const char* name;
    bool pass;
    // How many links the page should have received by the end, 0 or 1.
    std::size_t links;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class Links : public WebTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(Links, ThePageGetsTheLinkOnlyAfterTheGate) {
    const std::string apps = "https://lumirelle.example/apps";
    engine::Director::getInstance()->getPlatform().openUrl(apps);
    driver.step();
    ASSERT_TRUE(host->gate().isShowing());
    // Time alone must not let the link through while the gate waits.
    driver.advance(5.0);
    EXPECT_TRUE(page.links.empty()) << "nothing reaches the page before the grown-up check";
    if (GetParam().pass) {
        passGate();
    } else {
        driver.tap(centreOf("gateCancel"));
    }
    driver.step();
    // Checks the count before the first link is read below.
    ASSERT_EQ(page.links.size(), GetParam().links);
    if (GetParam().links > 0) {
        EXPECT_EQ(page.links[0], apps);
    }
}

INSTANTIATE_TEST_SUITE_P(Gate, Links,
                         ::testing::Values(LinkCase{"Passed", true, 1}, LinkCase{"Cancelled", false, 0}),
                         [](const ::testing::TestParamInfo<LinkCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(WebTest, AnAddressThatIsNotAWebAddressNeverReachesThePage) {
    // The refusal comes at once, as the false return, and no gate goes up, so a grown-up is never
    // asked about such an address.
    EXPECT_FALSE(engine::Director::getInstance()->getPlatform().openUrl("javascript:alert(1)"));
    driver.step();
    EXPECT_FALSE(host->gate().isShowing());
    EXPECT_TRUE(page.links.empty());
}

TEST_F(WebTest, TheExitDialogsQuitIsTheHostsAndStayIsNot) {
    CommanBridge::getInstance()->showExitDialog();
    driver.step();
    ASSERT_NE(driver.find("exitDialog"), nullptr);
    driver.tap(centreOf("exitStay"));
    driver.step();
    EXPECT_EQ(driver.find("exitDialog"), nullptr);
    EXPECT_EQ(quitRequests, 0);
    CommanBridge::getInstance()->showExitDialog();
    driver.step();
    // The dialog takes the key itself: the game's count of back presses is still 0 at the end.
    driver.pressKey(engine::KeyCode::Back);
    driver.step();
    EXPECT_EQ(driver.find("exitDialog"), nullptr) << "back stays in the game";
    EXPECT_EQ(quitRequests, 0);
    // Asked for twice before a step, yet one tap on quit leaves no dialog and a single quit
    // request, so the second call must not stack another dialog.
    CommanBridge::getInstance()->showExitDialog();
    CommanBridge::getInstance()->showExitDialog();
    driver.step();
    driver.tap(centreOf("exitQuit"));
    driver.step();
    EXPECT_EQ(driver.find("exitDialog"), nullptr);
    EXPECT_EQ(quitRequests, 1);
    EXPECT_TRUE(game->touches.empty());
    EXPECT_EQ(game->backPresses, 0);
}

TEST_F(WebTest, TheHostMethodsAreUnderTheGamesClassPathUntilTheHostGoes) {
    engine::HostMethods& methods = engine::Director::getInstance()->getHostMethods();
    engine::HostMethodInfo info;
    // The signatures are JNI descriptors: "()V" takes nothing and returns nothing, and
    // "(Ljava/lang/String;)V" takes one string. Names and signatures are looked up as a pair, so
    // changing either side breaks the lookup.
    for (const auto& [name, signature] :
         std::vector<std::pair<std::string, std::string>>{{"showExitPop", "()V"},
                                                          {"showLoadingBar", "()V"},
                                                          {"hideLoadingBar", "()V"},
                                                          {"sharePhoto", "(Ljava/lang/String;)V"}}) {
        EXPECT_TRUE(methods.getStaticMethodInfo(info, AppActivityClassName, name, signature)) << name;
    }
    // Destroys the host while the engine lives on, so the methods reference stays usable and shows
    // that the entry went with its host.
    host.reset();
    EXPECT_FALSE(
        methods.getStaticMethodInfo(info, AppActivityClassName, "sharePhoto", "(Ljava/lang/String;)V"));
    EXPECT_EQ(GameHost::current(), nullptr);
}

// WebTest with house ads in place of none, so the two dump tests cover both values of the "ads"
// field.
class HouseAdsWebTest : public WebTest {
protected:
    GameHostOptions::Ads adsMode() const override { return GameHostOptions::Ads::House; }
};

TEST_F(WebTest, TheDumpSaysTheAdsAreOff) {
    EXPECT_EQ(gameStateJson()["host"]["ads"], "off");
}

TEST_F(HouseAdsWebTest, TheDumpSaysHouseAdsWhenAsked) {
    EXPECT_EQ(gameStateJson()["host"]["ads"], "house");
    EXPECT_EQ(WebGameHost::current(), host.get());
}

// Calendar figures as a person writes them, with the full year and months from 1.
struct NameCase {
    int year, month, day, hour, minute, second;
    const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.expected;
}

class DownloadNames : public ::testing::TestWithParam<NameCase> {};

// Passes a filled-in std::tm, so neither clock nor time zone plays a part and the format alone is
// tested. tm counts years from 1900 and months from 0: December 2026 is stored as 126 and 11.
// Single figures are padded, so 9:05:07 becomes 090507.
TEST_P(DownloadNames, AreTheLocalTimeInFigures) {
    std::tm local{};
    local.tm_year = GetParam().year - 1900;
    local.tm_mon = GetParam().month - 1;
    local.tm_mday = GetParam().day;
    local.tm_hour = GetParam().hour;
    local.tm_min = GetParam().minute;
    local.tm_sec = GetParam().second;
    EXPECT_EQ(WebHostActivity::downloadName(local), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Times, DownloadNames,
    ::testing::Values(NameCase{2026, 12, 25, 9, 5, 7, "Lumirelle_20261225_090507.png"},
                      NameCase{1999, 1, 1, 0, 0, 0, "Lumirelle_19990101_000000.png"},
                      NameCase{2030, 10, 31, 23, 59, 59, "Lumirelle_20301031_235959.png"},
                      NameCase{2024, 2, 29, 12, 30, 0, "Lumirelle_20240229_123000.png"}));

// The zone is a POSIX TZ string, whose number counts hours west of Greenwich: "EET-2" is two hours
// ahead of UTC and "EST5" five behind. The seconds count from the start of 1970 in UTC.
struct ZoneCase {
    const char* zone;
    long long seconds;
    const char* expected;
};

void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.zone << " " << c.seconds;
}

class DownloadNamesInZones : public ::testing::TestWithParam<ZoneCase> {
protected:
    // Stays empty when TZ was not set, so TearDown can unset it again instead of leaving an empty
    // value.
    std::optional<std::string> before_;
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            before_ = tz;
        }
        setenv("TZ", GetParam().zone, 1);
        tzset();
    }
    // gtest calls this even after a failed check in the test body, so the zone does not leak into
    // later tests of the same process.
    void TearDown() override {
        if (before_) {
            setenv("TZ", before_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
};

TEST_P(DownloadNamesInZones, FollowTheLocalClock) {
    // One instant gives different names by zone: 1700000000 is 22:13:20 in UTC0, 17:13:20 the same
    // day in EST5, and 00:13:20 the next day in EET-2.
    EXPECT_EQ(WebHostActivity::downloadNameAt(GetParam().seconds), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Zones, DownloadNamesInZones,
                         ::testing::Values(ZoneCase{"UTC0", 1700000000, "Lumirelle_20231114_221320.png"},
                                           ZoneCase{"EET-2", 1700000000, "Lumirelle_20231115_001320.png"},
                                           ZoneCase{"EST5", 1700000000, "Lumirelle_20231114_171320.png"},
                                           ZoneCase{"UTC0", 0, "Lumirelle_19700101_000000.png"}));

} // namespace
