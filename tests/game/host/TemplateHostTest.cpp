// The skeleton of a new host, as it is, plays the game: from its start to the home screen on the
// fixed clock, driven by script lines, and answers each line as the other hosts do.
#include "platform/template/TemplateHost.hpp"

#include "engine/services/Log.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

class TemplateHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lumirelle-template-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    /// Turns of a 60 Hz loop until `count` answers are in, at most `turns` of them.
    static bool turnUntilAnswers(TemplateHost& host, std::size_t count, int turns) {
        for (int turn = 0; turn < turns && host.answers().size() < count; ++turn) {
            host.turn(1.0 / 60.0);
        }
        return host.answers().size() >= count;
    }

    std::string folder_;
};

TEST_F(TemplateHostTest, ReachesTheHomeScreen) {
    TemplateHost host({std::string(LUMI_BINARY_DIR) + "/resources", folder_ + "/data", 1});
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    // The splash, then the home screen once everything has slid in (as the demo's shot of it).
    host.command("wait 8");
    ASSERT_TRUE(turnUntilAnswers(host, 1, 600));
    EXPECT_EQ(host.answers()[0], "ok");
    host.command("dump -");
    ASSERT_TRUE(turnUntilAnswers(host, 2, 10));
    const std::string& dump = host.answers()[1];
    EXPECT_NE(dump.find("\"Main_Screen\""), std::string::npos) << dump.substr(0, 400);
    EXPECT_NE(dump.find("\"game\""), std::string::npos) << "no game section in the dump";

    host.command("no such command");
    ASSERT_TRUE(turnUntilAnswers(host, 3, 10));
    EXPECT_EQ(host.answers()[2].rfind("error: ", 0), 0u) << host.answers()[2];
    host.command("quit");
    ASSERT_TRUE(turnUntilAnswers(host, 4, 10));
    EXPECT_EQ(host.answers()[3], "ok");
    EXPECT_TRUE(host.quitAsked());
}

TEST_F(TemplateHostTest, TakesFourStepsAtMostAfterALongGap) {
    TemplateHost host({std::string(LUMI_BINARY_DIR) + "/resources", folder_ + "/data", 1});
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    // Ten frames of game time asked for, then one turn ten minutes long: four steps, not 36000.
    host.command("wait 0.1667");
    host.turn(600.0);
    EXPECT_TRUE(host.answers().empty()) << "the wait ended within one turn";
    ASSERT_TRUE(turnUntilAnswers(host, 1, 20));
}

} // namespace
