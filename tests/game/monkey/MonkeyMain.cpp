// The random player's program: one test per seed, registered from the command line
// (--monkey-minutes=N --monkey-seeds=a,b,c), beside the tests of its own checks.

#include "MonkeyOptions.hpp"
#include "RandomPlayer.hpp"
#include "activities/ActivityTable.hpp"
#include "engine/services/Log.hpp"
#include "fakes/ScreenRig.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Plays one seed from launch to shutdown in a data folder of its own, prints what was played, then
// turns the player's failure lines into test failures. It is a fixture with its own TestBody
// because the seeds are known only at run time, so main registers one instance for each seed
// instead of using a TEST macro.
class SeedRun : public ::testing::Test {
public:
    SeedRun(std::uint64_t seed, double minutes, bool draw) : seed_(seed), minutes_(minutes), draw_(draw) {}

    void TestBody() override {
        if (!rig::assetsPresent()) {
            GTEST_SKIP() << "build the art first (target lumirelle_assets)";
        }
        // Process id and seed together keep runs side by side, and seeds within one run, from
        // sharing settings or pictures.
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("lumirelle-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(seed_));
        // Leftovers of an earlier process with the same id would change what the first launch
        // finds. Launches within one play do share the folder on purpose.
        std::filesystem::remove_all(folder);
        const auto start = std::chrono::steady_clock::now();
        RandomPlayer::Figures figures;
        {
            // The inner block destroys the player, and with it the game, before the clock is read
            // and the folder deleted.
            RandomPlayer player(seed_, folder.string(), draw_);
            figures = player.play(minutes_ * 60.0);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::filesystem::remove_all(folder);

        std::string visits;
        for (const auto& [screen, n] : figures.screenVisits) {
            visits += " " + screen + "=" + std::to_string(n);
        }
        std::string seconds;
        for (const auto& [screen, played] : figures.screenSeconds) {
            seconds += " " + screen + "=" + engine::formatString("%.1f", played);
        }
        std::string actions;
        for (const auto& [kind, n] : figures.actions) {
            actions += " " + kind + "=" + std::to_string(n);
        }
        std::printf(
            "monkey seed %llu: %.2f game minutes, %ld steps, %d scene replacements, %d launches, "
            "%.2f s wall, %.1fx real time\n  most replacements in one launch: %d; frames of spa fading "
            "watched: %ld; pictures shared: %d\n  settled visits:%s\n  seconds played:%s\n  actions:%s\n",
            static_cast<unsigned long long>(seed_), figures.gameSeconds / 60.0, figures.steps,
            figures.replacements, figures.launches, wall, wall > 0.0 ? figures.gameSeconds / wall : 0.0,
            figures.mostReplacementsInOneLaunch, figures.blemishFades, figures.picturesShared, visits.c_str(),
            seconds.c_str(), actions.c_str());
        std::fflush(stdout);
        for (const std::string& failure : figures.failures) {
            ADD_FAILURE() << "seed " << seed_ << ", " << failure;
        }
        // A failure ends play early, so the totals below would only add noise; under a minute
        // there is too little time to reach every activity.
        if (figures.failures.empty() && minutes_ >= 1.0) {
            EXPECT_GE(figures.replacements, 2) << "a minute of play gets past the splash and the home screen";
            // Play stops on a whole frame, hence the second of slack: 3 minutes must give at least
            // 179 s.
            EXPECT_GE(figures.gameSeconds, minutes_ * 60.0 - 1.0);
            // Every activity is soaked on every seed, not only the one with the most to tap.
            for (const Activity& activity : ActivityTable::kAll) {
                const std::string layer(activity.layer);
                const auto it = figures.screenSeconds.find(layer);
                // A screen that was never shown has no entry and counts as 0 s, which fails the
                // check below.
                const double played = it != figures.screenSeconds.end() ? it->second : 0.0;
                // With 180 s played, each activity needs 18 s; the player's steering towards the
                // least played one is what makes this reachable.
                EXPECT_GE(played, 0.1 * figures.gameSeconds)
                    << "seed " << seed_ << ": " << activity.title << " played " << played << " s of "
                    << figures.gameSeconds;
            }
        }
    }

private:
    std::uint64_t seed_;
    double minutes_;
    bool draw_;
};

} // namespace

int main(int argc, char** argv) {
    std::string error;
    // Runs ahead of InitGoogleTest so that gtest sees only the arguments left over. A bad value
    // exits with 2, before any test is registered.
    if (!MonkeyOptions::current().parse(argc, argv, error)) {
        std::fprintf(stderr, "test_game_monkey: %s\n", error.c_str());
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    const MonkeyOptions& options = MonkeyOptions::current();
    for (std::uint64_t seed : options.seeds) {
        // Copied for the factory below, which captures by value because it is called only later,
        // inside RUN_ALL_TESTS; gtest deletes the test it returns.
        const double minutes = options.minutes;
        const bool draw = options.drawPixels;
        ::testing::RegisterTest(
            "RandomPlayer", ("Seed" + std::to_string(seed)).c_str(), nullptr, nullptr, __FILE__, __LINE__,
            [seed, minutes, draw]() -> ::testing::Test* { return new SeedRun(seed, minutes, draw); });
    }
    return RUN_ALL_TESTS();
}
