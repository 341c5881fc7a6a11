// The host activity's static methods, looked up by class path, name and signature.

#include "BridgeFixture.hpp"
#include "bridge/SaveShareCallback.hpp"

#include <string>
#include <vector>

namespace {

TEST_F(BridgeTest, ExitDialogAndLoadingBarCallTheHostWithoutArguments) {
    FakeHost host;
    bridge().showExitDialog();
    bridge().showLoadingBar();
    bridge().hideLoadingBar();
    // The fake records the method name with its argument in parentheses, so empty ones show that
    // none was passed.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"showExitPop()", "showLoadingBar()", "hideLoadingBar()"}));
    EXPECT_TRUE(driver.logContains("host: org/lumirelle/desktop/HostActivity.showExitPop()"));
}

TEST_F(BridgeTest, ShareSheetLogsTheEventThenHandsThePathToTheHost) {
    FakeHost host;
    // Set by hand, as it must be while a share is running; openShareSheet leaves it set when the
    // host takes the path.
    isShareRunning.store(true);
    bridge().openShareSheet("/data/Saved_Image.png");
    EXPECT_EQ(analytics.calls,
              (std::vector<std::string>{"event(Lumirelle,/data/Saved_Image.png,openShareSheet,1)"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"sharePhoto(/data/Saved_Image.png)"}));
    EXPECT_TRUE(isShareRunning.load()) << "until the host reports the share done";
    // The host's report that the share is over. Clearing the flag needs neither argument, so both
    // may be null.
    saveShareCallback(nullptr, nullptr);
    EXPECT_FALSE(isShareRunning.load());
}

TEST_F(BridgeTest, MissingHostMethodsAreSkippedSilently) {
    // An empty set of names gives a host that offers none of the methods.
    FakeHost host(std::set<std::string>{});
    const std::size_t lines = driver.log().size();
    bridge().showExitDialog();
    bridge().showLoadingBar();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(driver.log().size(), lines) << "no message";
}

TEST_F(BridgeTest, WithoutASharingHostTheShareIsOverAtOnce) {
    // Offers two methods but not sharePhoto, so the path has nowhere to go.
    FakeHost host(std::set<std::string>{"showExitPop", "showLoadingBar"});
    isShareRunning.store(true);
    bridge().openShareSheet("/data/Saved_Image.png");
    EXPECT_EQ(analytics.count("event(Lumirelle,/data/Saved_Image.png,openShareSheet,1)"), 1)
        << "still logged";
    EXPECT_TRUE(host.calls.empty());
    // Nobody would ever report this share finished; a set flag would refuse every later share.
    EXPECT_FALSE(isShareRunning.load());
}

TEST_F(BridgeTest, MethodsUnderAnotherClassOrSignatureAreNotFound) {
    FakeHost host(std::set<std::string>{});
    std::vector<std::string> calls;
    engine::HostMethods& methods = driver.director().getHostMethods();
    // Two near misses: the right name and signature under another class, then the right class and
    // name taking an int, (I)V, where the bridge looks for ()V. Class, name and signature must all
    // match.
    methods.registerStaticMethod("org/other/Activity", "showExitPop", "()V",
                                 [&](const std::optional<std::string>&) { calls.push_back("other class"); });
    methods.registerStaticMethod(
        AppActivityClassName, "showExitPop", "(I)V",
        [&](const std::optional<std::string>&) { calls.push_back("other signature"); });
    bridge().showExitDialog();
    EXPECT_TRUE(calls.empty());
}

TEST_F(BridgeTest, ShareDoneClearsTheFlag) {
    isShareRunning.store(true);
    bridge().shareDone();
    EXPECT_FALSE(isShareRunning.load());
}

} // namespace
