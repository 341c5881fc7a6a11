// The player's answer to the rating prompt: stored (and flushed) and reported.

#include "BridgeFixture.hpp"
#include "engine/services/SettingsStore.hpp"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One row of the table. `answer` fires a single callback on the fake prompt, `stored` is expected
// both in memory and on disk, and `reported` is the complete analytics log in order, so an empty
// list means nothing may be sent.
struct AnswerCase {
    const char* name;
    std::function<void(FakeRatingPrompt&)> answer;
    int stored;
    std::vector<std::string> reported;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class Answers : public BridgeTest, public ::testing::WithParamInterface<AnswerCase> {};

// The calls made while plugins load are cleared first, so the final comparison sees the answer's
// own calls alone. Starting from a stored 0 lets the Displayed row show that nothing was written.
TEST_P(Answers, AreStoredAndReportedOnTheMainThread) {
    bridge().loadPlugins();
    analytics.clearCalls();
    storeReview(0);
    GetParam().answer(rating);
    // The answer comes on the next frame, on the main thread.
    EXPECT_EQ(storedReview(), 0);
    EXPECT_TRUE(analytics.calls.empty());
    driver.step();
    EXPECT_EQ(storedReview(), GetParam().stored);
    // A second store opened on the same file can see only what has reached the disk.
    EXPECT_EQ(
        engine::SettingsStore(driver.settings().filePath()).getIntegerForKey(settingskey::kIsReviewCancle),
        GetParam().stored)
        << "flushed";
    EXPECT_EQ(analytics.calls, GetParam().reported);
}

// The case name becomes part of the test name, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Answers, Answers,
    ::testing::Values(AnswerCase{"Rate",
                                 [](FakeRatingPrompt& r) { r.rated(); },
                                 1,
                                 {"screen(Lumirelle_Android_onRate)", "dispatch()"}},
                      AnswerCase{"Decline",
                                 [](FakeRatingPrompt& r) { r.declined(); },
                                 2,
                                 {"screen(Lumirelle_Android_onDeclineToRate)", "dispatch()"}},
                      AnswerCase{"RemindLater",
                                 [](FakeRatingPrompt& r) { r.remindLater(); },
                                 2,
                                 {"screen(Lumirelle_Android_onRemindLater)", "dispatch()"}},
                      AnswerCase{"Displayed", [](FakeRatingPrompt& r) { r.displayed(); }, 0, {}}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

// `bridge()` is not called here, so nothing has subscribed when the answer arrives. The step gives
// a queued answer its chance to land.
TEST_F(BridgeTest, AnswersBeforeTheBridgeListensGoNowhere) {
    storeReview(0);
    rating.rated();
    driver.step();
    EXPECT_EQ(storedReview(), 0);
}

TEST_F(BridgeTest, ScreenNamesJoinProductPlatformAndEvent) {
    EXPECT_EQ(CommanBridge::screenName("onRate"), "Lumirelle_Android_onRate");
    EXPECT_EQ(CommanBridge::screenName(""), "Lumirelle_Android_");
}

} // namespace
