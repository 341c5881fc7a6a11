#pragma once
// Runs a command line to its end for a test, with a wall-clock bound: its standard output and
// error are collected, and a command still running when the bound passes is killed, so a hung
// packaging tool or game fails the test instead of stalling the whole suite.

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

class BoundedProcess {
public:
    struct Result {
        bool started = false;
        bool killed = false; ///< the bound passed first
        int exitCode = -1;   ///< -1 unless it exited by itself
        std::string out;
        std::string err;
    };

    /// Runs `argv` (argv[0] is looked up on PATH when it holds no slash) in `workingFolder`.
    static Result run(const std::vector<std::string>& argv, const std::string& workingFolder,
                      std::chrono::seconds bound);
};

} // namespace e2e
