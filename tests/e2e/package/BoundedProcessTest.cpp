// The helper the package test runs cpack, dpkg-deb and the game through: what it hands back of a
// finished command, and that neither a hung command nor a helper left running holds a test up.

#include "BoundedProcess.hpp"

#include <gtest/gtest.h>

namespace {

using e2e::BoundedProcess;
using namespace std::chrono_literals;

struct FinishedCase {
    const char* name;
    const char* shellLine;
    int exitCode;
    const char* out;
    const char* err;
};

void PrintTo(const FinishedCase& c, std::ostream* out) {
    *out << c.name;
}

class BoundedProcessFinished : public ::testing::TestWithParam<FinishedCase> {};

TEST_P(BoundedProcessFinished, HandsBackItsExitCodeAndBothStreams) {
    const FinishedCase& c = GetParam();
    const auto result = BoundedProcess::run({"sh", "-c", c.shellLine}, "/", 60s);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.killed);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BoundedProcessFinished,
    ::testing::Values(FinishedCase{"succeeds", "echo out; echo err >&2", 0, "out\n", "err\n"},
                      FinishedCase{"fails", "echo half; exit 3", 3, "half\n", ""},
                      FinishedCase{"runsInTheFolderItIsGiven", "pwd", 0, "/\n", ""},
                      FinishedCase{"readsNothingOnStandardInput", "cat; echo end", 0, "end\n", ""}),
    [](const ::testing::TestParamInfo<FinishedCase>& param) { return std::string(param.param.name); });

// Each stream far more than a pipe holds, error first: a helper that read standard output to its
// end before it looked at standard error would leave the command stuck on a full pipe.
TEST(BoundedProcess, CollectsFloodsOnBothStreamsWhole) {
    const auto result = BoundedProcess::run(
        {"sh", "-c", "head -c 300000 /dev/zero | tr '\\0' e >&2; head -c 300000 /dev/zero | tr '\\0' o"}, "/",
        60s);
    EXPECT_FALSE(result.killed);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, std::string(300000, 'o'));
    EXPECT_EQ(result.err, std::string(300000, 'e'));
}

TEST(BoundedProcess, KillsACommandStillRunningWhenTheBoundPasses) {
    const auto begun = std::chrono::steady_clock::now();
    const auto result = BoundedProcess::run({"sleep", "20"}, "/", 1s);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.killed);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 15s);
}

TEST(BoundedProcess, DoesNotWaitForAHelperTheCommandLeftHoldingItsOutput) {
    const auto begun = std::chrono::steady_clock::now();
    const auto result = BoundedProcess::run({"sh", "-c", "sleep 20 & echo left"}, "/", 60s);
    EXPECT_FALSE(result.killed);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "left\n");
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 15s);
}

TEST(BoundedProcess, ReportsAProgramThatIsNotThere) {
    const auto result = BoundedProcess::run({"/nonexistent/lumirelle-no-such-program"}, "/", 60s);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.exitCode, -1);
}

} // namespace
