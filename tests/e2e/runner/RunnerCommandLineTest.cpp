// The command line of `lumirelle`: help and version, bad options, a run without a display,
// script files (errors name their line, the run goes on), the log copy.
#include "RunnerProcess.hpp"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using e2e::RunnerProcess;

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RunnerCommandLine : public ::testing::Test {
protected:
    void SetUp() override { folder_ = RunnerProcess::makeTemporaryFolder(); }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string folder_;
};

TEST_F(RunnerCommandLine, HelpAndVersion) {
    const auto help = RunnerProcess::run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--data-dir", "--assets", "--script", "--log", "--scale",
                               "--fullscreen", "--seed", "drag X1 Y1 X2 Y2 S"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const auto version = RunnerProcess::run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("lumirelle ", 0), 0u) << version.out;
}

struct BadLine {
    std::vector<std::string> args;
    std::string message;
};

TEST_F(RunnerCommandLine, BadOptionsExitWithTwoAndSayWhy) {
    const std::vector<BadLine> cases = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--scale"}, "--scale needs a value"},
        {{"--scale", "zero"}, "--scale needs a number"},
        {{"--scale", "-1"}, "--scale needs a number"},
        {{"--seed", "-3"}, "--seed needs a whole number"},
        {{"--real-time", "--data-dir", folder_ + "/data"}, "--real-time is for --headless runs"},
        {{"--headless", "--script", "/no/such/script.txt"}, "cannot read script /no/such/script.txt"},
        // A folder opens for reading but has no lines to give.
        {{"--headless", "--script", folder_, "--data-dir", folder_ + "/data"},
         "cannot read script " + folder_ + ": it is a folder, not a file"},
        // Opens, then fails to read: the run stops and says so.
        {{"--headless", "--test-scene", "--script", "/proc/self/mem", "--data-dir", folder_ + "/data"},
         "cannot read script /proc/self/mem: Input/output error"},
    };
    for (const BadLine& c : cases) {
        const auto result = RunnerProcess::run(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST_F(RunnerCommandLine, WithoutADisplayItSuggestsHeadless) {
    const auto result = RunnerProcess::run({"--data-dir", folder_}, "", {"DISPLAY", "WAYLAND_DISPLAY"},
                                           {"SDL_VIDEODRIVER=x11"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--headless"), std::string::npos) << result.err;
}

TEST_F(RunnerCommandLine, ScriptFileRunsToItsEndAndReportsBadLinesByNumber) {
    const std::string script = folder_ + "/play.txt";
    const std::string shot = folder_ + "/end.png";
    {
        std::ofstream out(script);
        out << "# a short look\n"
            << "wait 0.5\n"
            << "tap 384 512\n"
            << "hop 1\n"
            << "shot " << shot << "\n"
            << "dump -\n";
    }
    const std::string log = folder_ + "/debug.log";
    const auto result = RunnerProcess::run(
        {"--headless", "--test-scene", "--script", script, "--data-dir", folder_ + "/data", "--log", log});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Only the dump goes to standard output with a script file; errors go to standard error.
    EXPECT_EQ(result.out.rfind("{\"time\":0.5333,\"frame\":32,", 0), 0u) << result.out.substr(0, 120);
    EXPECT_NE(result.err.find("play.txt line 4: error: unknown command 'hop'"), std::string::npos)
        << result.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
    const std::string copied = readText(log);
    EXPECT_NE(copied.find("test scene: touch began x=384,y=512"), std::string::npos) << copied;
    EXPECT_NE(copied.find("script: error: unknown command 'hop'"), std::string::npos);
}

TEST_F(RunnerCommandLine, EndOfStandardInputEndsAHeadlessRun) {
    const auto result =
        RunnerProcess::run({"--headless", "--script", "-", "--data-dir", folder_}, "wait 0.1\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "ok\n");
}

TEST_F(RunnerCommandLine, RealTimeHeadlessPlaysAScriptAtAWindowsPace) {
    // Two seconds of game, then the frame count: with --real-time they take at least two seconds
    // of wall time (a few hundredths of a second without it), and they are the same 120 frames.
    for (const bool realTime : {false, true}) {
        std::vector<std::string> args = {"--headless", "--test-scene", "--script",
                                         "-",          "--data-dir",   folder_ + "/data"};
        if (realTime) {
            args.emplace_back("--real-time");
        }
        RunnerProcess runner(args);
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.send("wait 0.1"));
        ASSERT_EQ(runner.readLine(), "ok");
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_TRUE(runner.send("wait 2"));
        ASSERT_EQ(runner.readLine(30000), "ok");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        if (realTime) {
            EXPECT_GE(seconds, 1.9) << "the frames came faster than a window shows them";
        }
        ASSERT_TRUE(runner.send("dump -"));
        const std::optional<std::string> dump = runner.readLine(30000);
        ASSERT_TRUE(dump.has_value());
        EXPECT_NE(dump->find("\"frame\":126"), std::string::npos)
            << "real time " << realTime << ": " << dump->substr(0, 200);
        ASSERT_TRUE(runner.send("quit"));
        EXPECT_EQ(runner.readLine(30000), "ok");
    }
}

TEST_F(RunnerCommandLine, DataFolderIsCreated) {
    const std::string data = folder_ + "/deep/er/data";
    const auto result = RunnerProcess::run({"--headless", "--script", "-", "--data-dir", data}, "quit\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_directory(data));
}

TEST_F(RunnerCommandLine, StopSignalEndsAHeadlessRunThatIsBusyBetweenLines) {
    // Three hundred shots, all sent at once: the runner reads them all and spends seconds drawing
    // and writing, never waiting for a line, when the signal comes. It must finish the shot under
    // way and end, not play on and then wait for a line for ever.
    RunnerProcess runner({"--headless", "--test-scene", "--script", "-", "--data-dir", folder_ + "/data"});
    ASSERT_TRUE(runner.started());
    std::string lines;
    for (int i = 0; i < 300; ++i) {
        lines += (i > 0 ? "\nshot " : "shot ") + folder_ + "/busy.png";
    }
    ASSERT_TRUE(runner.send(lines));
    ASSERT_EQ(runner.readLine(), "ok") << "the first shot";

    const auto signalled = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(runner.pid(), SIGTERM), 0);
    int answersAfter = 0;
    // Standard output closes when the program ends; a run that does not end gives up after 20 s.
    while (runner.readLine(20000)) {
        ++answersAfter;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    EXPECT_LT(seconds, 20.0) << "still running after the stop signal";
    EXPECT_LT(answersAfter, 150) << "it went on with the script after the stop signal";
    EXPECT_EQ(runner.finish().exitCode, 0);
}

} // namespace
