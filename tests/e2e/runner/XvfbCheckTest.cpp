// A windowed frame under a virtual X display matches the headless frame of the same moment:
// scripts/check-xvfb.sh plays one script both ways and compares the pictures, including what
// the X server itself shows in the window.
#include "RunnerProcess.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

bool onPath(const char* program) {
    const std::string probe = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

TEST(XvfbCheck, WindowedFrameMatchesTheHeadlessFrame) {
    if (!onPath("xvfb-run") || !onPath("Xvfb")) {
        GTEST_SKIP() << "no Xvfb on this machine";
    }
    const std::string command = std::string("bash '") + LUMI_SOURCE_DIR + "/scripts/check-xvfb.sh' '" +
                                e2e::RunnerProcess::binary() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "check-xvfb.sh lacks a tool it needs";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
