#pragma once
// The fixture of a test that starts the built runner in a folder of its own: the test fails at
// once when the runner has not been built, and the folder goes away afterwards, made writable
// again first where the test took the right to write it away.

#include "e2e/runner/RunnerProcess.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace e2e {

class RunnerFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(RunnerProcess::binary())) {
            FAIL() << "no runner at " << RunnerProcess::binary() << ": build the lumirelle target first";
        }
        folder_ = RunnerProcess::makeTemporaryFolder();
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        if (!folder_.empty()) {
            std::filesystem::permissions(folder_ + "/data", std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    std::string folder_;
};

} // namespace e2e
