// showFullAd: the interstitial on odd calls when ready, the rating prompt on even ones while the
// player has not answered it.

#include "BridgeFixture.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace {

// One row: whether the interstitial is ready, the stored rating state (0 not answered, 1 rated, 2
// declined) and the expected outcome of each call. The length of the list sets how many calls are
// made.
struct PacingCase {
    const char* name;
    bool interstitialReady;
    int review;
    std::vector<std::string> outcomes; // per call: "ad", "prompt" or "nothing"
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << c.name;
}

class Pacing : public BridgeTest, public ::testing::WithParamInterface<PacingCase> {};

// Tells what a single call showed by comparing the fakes' counts before and after it. "both"
// stands in no row, so a call that showed an ad and a prompt fails the comparison.
std::string outcomeOf(int adsBefore, int adsAfter, int promptsBefore, int promptsAfter) {
    const bool ad = adsAfter > adsBefore;
    const bool prompt = promptsAfter > promptsBefore;
    if (ad && prompt) {
        return "both";
    }
    return ad ? "ad" : (prompt ? "prompt" : "nothing");
}

TEST_P(Pacing, ShowsByTheRule) {
    const PacingCase& c = GetParam();
    if (c.interstitialReady) {
        ads.available.insert("gameover");
    }
    storeReview(c.review);
    bridge().loadPlugins();
    // Loading leaves the count at 1, which is odd, so the first call is the interstitial's turn.
    ASSERT_EQ(bridge().getFullAdCount(), 1);
    std::vector<std::string> outcomes;
    std::vector<int> counts;
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
        const int adsBefore = ads.count("show(gameover)");
        const int promptsBefore = rating.count("show(forced)");
        bridge().showFullAd();
        outcomes.push_back(
            outcomeOf(adsBefore, ads.count("show(gameover)"), promptsBefore, rating.count("show(forced)")));
        counts.push_back(bridge().getFullAdCount());
    }
    EXPECT_EQ(outcomes, c.outcomes);
    // The count cycles 2, 1, 2, 1 whatever was shown.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Index 0 is the state after the first call: 1 has become 2. After the second call it is
        // back at 1.
        EXPECT_EQ(counts[i], i % 2 == 0 ? 2 : 1) << "after call " << i + 1;
    }
    EXPECT_EQ(rating.count("show(unforced)"), 0);
}

// Once the player has answered, the even calls go to the interstitial too, so a ready one shows
// each time. The reverse does not hold: an odd call without a ready ad shows nothing and does not
// bring the prompt forward.
INSTANTIATE_TEST_SUITE_P(
    Rules, Pacing,
    ::testing::Values(
        PacingCase{"ReadyNotAnswered", true, 0, {"ad", "prompt", "ad", "prompt", "ad", "prompt"}},
        PacingCase{"NeverReadyNotAnswered", false, 0, {"nothing", "prompt", "nothing", "prompt"}},
        PacingCase{"ReadyRated", true, 1, {"ad", "ad", "ad", "ad", "ad"}},
        PacingCase{"ReadyDeclinedThisRun", true, 2, {"ad", "ad", "ad", "ad"}},
        PacingCase{"NeverReadyRated", false, 1, {"nothing", "nothing", "nothing", "nothing"}}),
    [](const ::testing::TestParamInfo<PacingCase>& param) { return std::string(param.param.name); });

TEST_F(BridgeTest, ACallBeforeLoadingShowsNothingAndLeavesTheCountAtOne) {
    ads.available.insert("gameover");
    // Before loadPlugins the count is 0, outside the 1 and 2 it cycles through. The call only
    // moves it to 1, even though an ad is ready.
    EXPECT_EQ(bridge().getFullAdCount(), 0);
    bridge().showFullAd();
    EXPECT_EQ(ads.count("show(gameover)"), 0);
    EXPECT_EQ(rating.count("show(forced)"), 0);
    EXPECT_EQ(bridge().getFullAdCount(), 1);
}

TEST_F(BridgeTest, LoadPluginsRegistersCachesAndTurnsTrackingOnInOrder) {
    bridge().loadPlugins();
    // The cast gives the address of the listener base inside the bridge, which is the pointer the
    // plugin holds.
    EXPECT_EQ(AdPlugin::getListener(), static_cast<AdPluginListener*>(&bridge()));
    EXPECT_EQ(RatingPromptPlugin::getListener(), static_cast<RatingPromptListener*>(&bridge()));
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"cache(gameover)", "cache(home)"}));
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"advertisingTracking(true)"}));
    EXPECT_EQ(bridge().getFullAdCount(), 1);
    std::vector<std::string> pluginLines;
    for (const std::string& line : driver.log()) {
        // rfind with position 0 can only match at the start of the line, so this keeps the lines
        // that begin with the prefix.
        if (line.rfind("plugin: ", 0) == 0) {
            pluginLines.push_back(line);
        }
    }
    // The shared log shows the order across plugins, which the separate call lists of the fakes
    // cannot.
    EXPECT_EQ(pluginLines, (std::vector<std::string>{
                               "plugin: ads.setListener(bridge)",
                               "plugin: ads.cache(\"gameover\")",
                               "plugin: ads.cache(\"home\")",
                               "plugin: analytics.setAdvertisingTracking(true)",
                               "plugin: rating.setListener(bridge)",
                           }));
}

TEST_F(BridgeTest, ReviewPopUpIsForcedLoggedAndDispatched) {
    bridge().showReviewPopUp();
    EXPECT_EQ(rating.calls, (std::vector<std::string>{"show(forced)"}));
    EXPECT_EQ(analytics.calls,
              (std::vector<std::string>{"screen(Lumirelle_Android_showReviewPopUp)", "dispatch()"}));
}

TEST_F(BridgeTest, DecliningSilencesThePromptForTheRestOfTheRun) {
    ads.available.insert("gameover");
    bridge().loadPlugins();
    // The first call shows the ad and the second the prompt, which is then declined.
    bridge().showFullAd();
    bridge().showFullAd();
    ASSERT_EQ(rating.count("show(forced)"), 1);
    rating.declined();
    driver.step();
    ASSERT_EQ(storedReview(), 2);
    for (int i = 0; i < 4; ++i) {
        bridge().showFullAd();
    }
    EXPECT_EQ(rating.count("show(forced)"), 1);
    // One ad before the prompt plus one for each of the four calls after it: 1 + 4 = 5.
    EXPECT_EQ(ads.count("show(gameover)"), 5);
}

TEST_F(BridgeTest, CallRateOpensTheRatingPageAtOnce) {
    bridge().callRate();
    // The exact list shows that the page opens without the prompt coming first.
    EXPECT_EQ(rating.calls, (std::vector<std::string>{"rate()"}));
}

} // namespace
