#pragma once
// Runs one test case of the running test program again in a brand-new process, for what only a
// restart shows: the globals as a new process finds them, whatever this process did to them.
//
//   TEST(Counters, StartAtOne) {
//       if (FreshProcess::isChild()) { ...check the fresh state...; return; }
//       ...change things here...
//       EXPECT_EQ(FreshProcess::run("Counters.StartAtOne"), 0);
//   }
//
// The child is this program started anew (/proc/self/exe) with only that case selected and
// LUMI_FRESH_PROCESS=1 in its environment; its exit code is GoogleTest's (0 when the case passed).

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class FreshProcess {
public:
    static constexpr char kMarker[] = "LUMI_FRESH_PROCESS";

    /// True inside the child started by run().
    static bool isChild() {
        const char* value = std::getenv(kMarker);
        return value != nullptr && std::string(value) == "1";
    }

    /// Runs the case `testName` ("Suite.Case") in a new process; its exit code, or -1 when it
    /// could not be started or did not end normally.
    static int run(const std::string& testName) {
        std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=" + testName};
        std::vector<std::string> env;
        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
            const std::string line = *entry;
            if (line.rfind(std::string(kMarker) + "=", 0) != 0) {
                env.push_back(line);
            }
        }
        env.push_back(std::string(kMarker) + "=1");

        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);

        pid_t pid = -1;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) {
            return -1;
        }
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }
};
