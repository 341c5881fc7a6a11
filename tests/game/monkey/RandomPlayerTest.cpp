// A fault the random player reports names a seed and a step; that is only worth something if the
// same seed plays the same game again. And the player gets as far as sharing a picture.

#include "RandomPlayer.hpp"

#include "fakes/ScreenRig.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

RandomPlayer::Figures playOnce(std::uint64_t seed, double seconds, const std::string& tag) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("lumirelle-monkey-repeat-" + std::to_string(::getpid()) + "-" + tag);
    std::filesystem::remove_all(folder);
    RandomPlayer::Figures figures;
    {
        RandomPlayer player(seed, folder.string());
        figures = player.play(seconds);
    }
    std::filesystem::remove_all(folder);
    return figures;
}

TEST(RandomPlayerRepeat, TheSameSeedPlaysTheSameGameAndAnotherSeedAnotherOne) {
    if (!rig::assetsPresent()) {
        GTEST_SKIP() << "build the art first (target lumirelle_assets)";
    }
    const RandomPlayer::Figures first = playOnce(9, 40.0, "a");
    const RandomPlayer::Figures again = playOnce(9, 40.0, "b");
    const RandomPlayer::Figures other = playOnce(10, 40.0, "c");
    ASSERT_TRUE(first.failures.empty()) << first.failures.front();
    EXPECT_GT(first.steps, 20);
    EXPECT_GE(first.replacements, 1) << "40 s get past the splash";
    EXPECT_EQ(again.steps, first.steps);
    EXPECT_EQ(again.actions, first.actions);
    EXPECT_EQ(again.replacements, first.replacements);
    EXPECT_EQ(again.blemishFades, first.blemishFades);
    EXPECT_NE(other.actions, first.actions);
}

TEST(RandomPlayerShares, ReachTheShareAndEverySharedPictureIsWhole) {
    if (!rig::assetsPresent()) {
        GTEST_SKIP() << "build the art first (target lumirelle_assets)";
    }
    // Each picture the player finds in the pictures folder passed the strict PNG check; a fault
    // would be among the failures.
    int shared = 0;
    for (std::uint64_t seed = 1; seed <= 4 && shared == 0; ++seed) {
        const RandomPlayer::Figures figures = playOnce(seed, 120.0, "share-" + std::to_string(seed));
        ASSERT_TRUE(figures.failures.empty()) << "seed " << seed << ", " << figures.failures.front();
        shared += figures.picturesShared;
    }
    EXPECT_GT(shared, 0) << "two minutes of play with each of four seeds shared no picture";
}

} // namespace
